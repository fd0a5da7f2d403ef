#include "app/editor/exporting/export_open_photo.hpp"

#include "app/editor/edits/catalog_reports.hpp"
#include "app/editor/is_idle.hpp"
#include "app/editor/render_worker/render_worker.hpp"
#include "app/editor/when_idle.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/threads.hpp"
#include "app/library/model/library.hpp"
#include "app/platform/platform.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "base/log.hpp"
#include "base/unicode.hpp"
#include "core/look/stage_parameters.hpp"
#include "core/photo/export/photo_export.hpp"
#include "core/photo/graphic_codecs.hpp"
#include "io/export/destination.hpp"
#include "io/export/encode.hpp"
#include "io/export/naming.hpp"
#include "io/export/output_format.hpp"

#include <fmt/format.h>

#include <thread>
#include <utility>
#include <vector>

namespace vantrel::editor::exporting {
namespace {

using Clock = std::chrono::steady_clock;

std::string lossy(const std::filesystem::path& path) { return base::lossy_utf8(path.native()); }

std::chrono::nanoseconds since(Clock::time_point start) {
    return std::max(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start),
                    std::chrono::nanoseconds(0));
}

// The file name's bytes; empty for none, "." or "..".
std::string name_bytes(const std::filesystem::path& path) {
    const auto name = path.filename();
    if (name.empty() || name == "." || name == "..") return {};
    return name.native();
}

}  // namespace

std::string suggested_stem(const std::optional<std::filesystem::path>& photo) {
    if (!photo) return "export";
    const std::string name = name_bytes(*photo);
    const auto dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    return stem.empty() ? std::string("export") : base::lossy_utf8(stem);
}

std::string offered_stem(const std::optional<std::filesystem::path>& photo, std::string_view extension) {
    std::string stem = suggested_stem(photo);
    if (!photo) return stem;
    const auto folder = photo->parent_path();
    // Accepting the photo's own name would end in a refusal: the name offered is one that's free.
    if (vantrel_io::export_::check_destination(folder / fmt::format("{}.{}", stem, extension), photo)) return stem;
    return base::lossy_utf8(vantrel_io::export_::output_path(folder, stem, extension, {}).stem().native());
}

std::string elapsed_text(std::chrono::nanoseconds elapsed) {
    const double ns = static_cast<double>(elapsed.count());
    if (ns >= 1e9) return fmt::format("{}s", ns / 1e9);
    if (ns >= 1e6) return fmt::format("{}ms", ns / 1e6);
    if (ns >= 1e3) return fmt::format("{}µs", ns / 1e3);
    return fmt::format("{}ns", elapsed.count());
}

namespace {

// A destination was chosen: the export window, left under the chooser, goes. The photos of a
// batch are taken now, so that a cancelled chooser leaves the window as it was.
std::vector<std::filesystem::path> close_export_window(const std::shared_ptr<EditorCell>& cell) {
    auto editor = cell->borrow_mut();
    if (editor->window)
        ui::globals::UiGlobals::of(*editor->window).get<ui::globals::DialogsState>().set_export_dialog_open(false);
    return std::exchange(editor->export_list, {});
}

}  // namespace

void start_export(const std::shared_ptr<EditorCell>& cell, const platform::Platform& platform,
                  batch_export::WorkerServices batch) {
    auto editor = cell->borrow_mut();
    if (std::this_thread::get_id() != editor->ui_thread || !editor->window) return;
    auto& window = *editor->window;
    auto& dialogs = ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>();
    if (dialogs.export_batch()) {
        if (editor->export_list.empty()) return;
        if (editor->batch_export) {
            dialogs.set_export_dialog_open(false);
            editor->export_list.clear();
            show_status(window, QStringLiteral("An export is still running"));
            return;
        }
        // It starts where the last export went, else in the photos' folder.
        auto start = editor->last_export_folder;
        if (!start && editor->library) start = editor->library->folder;
        // The dialog may answer at once: the borrow ends before it opens.
        editor.release();
        platform.pick_export_folder(
            std::move(start),
            [weak = std::weak_ptr<EditorCell>(cell), batch = std::move(batch)](std::filesystem::path folder) mutable {
                auto cell = weak.lock();
                if (!cell) return;
                auto photos = close_export_window(cell);
                if (!photos.empty()) batch_export::start(cell, std::move(photos), std::move(folder), std::move(batch));
            });
        return;
    }
    // A busy editor (the photo developing, a download, Show Original held) offers the file once
    // it is idle again. The dialog may answer at once: it opens after the borrow.
    // The suggested file and the folder the dialog starts in: the photo's own.
    struct Offer {
        std::string stem;
        std::string extension;
        std::optional<std::filesystem::path> folder;
    };
    const auto name_of = [](const Editor& e) {
        std::string extension(vantrel_io::export_::format_extension(static_cast<std::uint8_t>(e.settings.export_options.format)));
        return Offer{offered_stem(e.file, extension), extension,
                     e.file ? std::optional(e.file->parent_path()) : std::nullopt};
    };
    const platform::Platform* shown = &platform;
    const auto offer = [shown](const std::shared_ptr<EditorCell>& cell, const Offer& name) {
        shown->pick_export_file(name.stem, name.extension, name.folder, [cell](std::filesystem::path chosen) {
            close_export_window(cell);
            export_open_photo(cell, std::move(chosen));
        });
    };
    if (is_idle(*editor)) {
        const auto name = name_of(*editor);
        editor.release();
        offer(cell, name);
        return;
    }
    editor.release();
    when_idle(
        cell,
        [weak = std::weak_ptr<EditorCell>(cell), name_of, offer](Editor& e, ui::MainWindowRoot&) {
            ui_timers().once(Millis{0}, [weak, name = name_of(e), offer] {
                if (auto cell = weak.lock()) offer(cell, name);
            });
        },
        [](Editor&, ui::MainWindowRoot&) {});
}

namespace {

// What the render of one export takes along, fixed when the file was chosen (the options) and
// when the editor was idle (the photo and its edit): later edits don't reach the file.
struct RenderJob {
    std::filesystem::path path;
    vantrel_core::options::ExportOptions options;
    std::optional<std::filesystem::path> source;
    Clock::time_point start;
    vantrel_core::edit::Edit edit;
    vantrel_core::look::LookContext looks;
};

// Back to the UI thread with a failure of the render.
void hand_back_failure(std::filesystem::path path, Clock::time_point start, base::Error error) {
    WriteResult result{std::move(path), since(start), std::move(error)};
    shared::hand_to_ui(std::function<void()>([result = std::move(result)]() mutable { on_written(std::move(result)); }));
}

// On the render worker's thread: the chosen colour space and depth, cut to the crop, then the
// writer thread.
void render(RenderJob job, render_worker::Opened photo) {
    const auto missing = [&](std::optional<base::Error> cause) {
        base::Error error = cause ? base::Error("the photo isn't open any more", std::move(*cause))
                                  : base::Error("the photo isn't open any more");
        hand_back_failure(std::move(job.path), job.start, std::move(error));
    };
    if (!photo) return missing(std::move(photo.error()));
    const bool display_p3 = job.options.space == vantrel_core::options::OutputSpace::DisplayP3;
    // The depth follows the chosen name's extension (8 bits for a JPEG or no extension).
    const bool sixteen_bit = vantrel_io::export_::reads_back_16_bits(job.path);
    vantrel_core::photo::apply_edit(**photo, job.edit, job.looks);
    auto image = vantrel_core::photo::render_for_export(
        **photo, job.edit, display_p3 ? irisel::OutputSpace::display_p3 : irisel::OutputSpace::srgb, sixteen_bit);
    if (!image) return missing(std::move(image.error()));
    // A writer that ends abnormally still reports the export as failed.
    auto failed = [path = job.path, start = job.start](const std::string& what) {
        hand_back_failure(path, start, base::Error(fmt::format("unexpected error ({})", what)));
    };
    threads::start_job([write = WriteJob{std::move(job.path), std::move(*image), std::move(job.options),
                                         std::move(job.source), job.start, (*photo)->source.incomplete,
                                         (*photo)->source.damaged}]() mutable {
        write_job(std::move(write));
    },
                       std::move(failed));
}

// The editor is idle: the open photo with its edit goes to the render worker.
void start_render(Editor& editor, ui::MainWindowRoot& window, RenderJob job) {
    const auto key = render_worker::key_of(editor);
    if (!key || !editor.looks || !editor.render_worker) {
        report_result(window, job.path, since(job.start), base::Error("the photo isn't open any more"));
        return;
    }
    job.edit = editor.edit;
    job.looks = *editor.looks;
    editor.render_worker->post(*key, [job = std::move(job)](render_worker::Opened photo) mutable {
        render(std::move(job), std::move(photo));
    });
}

}  // namespace

void export_open_photo(const std::shared_ptr<EditorCell>& cell, std::filesystem::path chosen) {
    auto editor = cell->borrow_mut();
    if (std::this_thread::get_id() != editor->ui_thread || !editor->window) return;
    auto& window = *editor->window;
    RenderJob job;
    job.options = editor->settings.export_options;
    job.source = editor->file;
    const bool display_p3 = job.options.space == vantrel_core::options::OutputSpace::DisplayP3;

    window.set_status_text(QString::fromStdString(
        fmt::format("Exporting {} ({})…", lossy(chosen), display_p3 ? "Display P3" : "sRGB")));
    ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>().set_exporting_file(
        QString::fromStdString(base::lossy_utf8(name_bytes(chosen))));
    job.start = Clock::now();
    editor->last_export_folder = chosen.parent_path();
    job.path = std::move(chosen);

    if (!editor->open || !editor->looks) {
        report_result(window, job.path, since(job.start), base::Error("the photo isn't open any more"));
        return;
    }
    // While the photo develops (or a download runs, or Show Original is held) the export waits:
    // it renders the photo as it is once the editor is idle again. Another photo ends it.
    editor.release();
    auto shared_job = std::make_shared<RenderJob>(std::move(job));
    when_idle(
        cell, [shared_job](Editor& e, ui::MainWindowRoot& w) { start_render(e, w, std::move(*shared_job)); },
        [shared_job](Editor&, ui::MainWindowRoot& w) {
            report_result(w, shared_job->path, since(shared_job->start), base::Error("the photo isn't open any more"));
        });
}

void write_job(WriteJob job) {
    auto written = vantrel_io::export_::encode_and_write(job.path, std::move(job.image), job.options, job.source,
                                                        vantrel_core::photo::graphic_codecs());
    WriteResult result{std::move(job.path), since(job.start), std::nullopt, job.incomplete, job.damaged};
    if (written) {
        base::log::info(kTarget, "Exported {} in {}", lossy(result.path), elapsed_text(result.elapsed));
    } else {
        base::log::error(kTarget, "Export to {} failed: {}", lossy(result.path), written.error().full());
        result.error = std::move(written.error());
    }
    shared::hand_to_ui(std::function<void()>([result = std::move(result)]() mutable { on_written(std::move(result)); }));
}

void on_written(WriteResult result) {
    shared::run_job([&result](Editor& editor, ui::MainWindowRoot& window) {
        report_result(window, result.path, result.elapsed, result.error, result.incomplete, result.damaged);
        if (!result.error) edits::tell_export_without_edits(editor, window);
    });
}

void report_result(ui::MainWindowRoot& window, const std::filesystem::path& path, std::chrono::nanoseconds elapsed,
                   const std::optional<base::Error>& error, bool incomplete, bool damaged) {
    ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>().set_exporting_file({});
    if (error) {
        window.set_status_text({});
        show_notice(window, QStringLiteral("Export failed"),
                    QString::fromStdString(fmt::format("Couldn't save {}: {}", lossy(path), error->full())));
        return;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    window.set_status_text(QString::fromStdString(fmt::format("Exported {} in {} ms", lossy(path), ms)));
    show_status(window, QString::fromStdString(fmt::format("Exported {}", base::lossy_utf8(name_bytes(path)))));
    if (incomplete)
        show_notice(window, QStringLiteral("The exported photo is incomplete"),
                    QString::fromStdString(fmt::format(fmt::runtime(damaged ? "{} was exported from a damaged file: the part that doesn't "
                                                                 "decode is grey or wrong."
                                                               : "{} was exported from a file that ends before the whole photo: "
                                                                 "its missing part is grey."),
                                                       base::lossy_utf8(name_bytes(path)))));
}

}  // namespace vantrel::editor::exporting
