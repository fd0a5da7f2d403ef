#include "app/editor/exporting/export_open_photo.hpp"

#include "app/editor/frame/request_frame.hpp"
#include "app/editor/is_idle.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/threads.hpp"
#include "app/platform/platform.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "base/log.hpp"
#include "base/unicode.hpp"
#include "core/photo/export/photo_export.hpp"
#include "io/export/encode.hpp"
#include "io/export/naming.hpp"
#include "io/export/output_format.hpp"

#include <fmt/format.h>

#include <thread>
#include <utility>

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

std::string elapsed_text(std::chrono::nanoseconds elapsed) {
    const double ns = static_cast<double>(elapsed.count());
    if (ns >= 1e9) return fmt::format("{}s", ns / 1e9);
    if (ns >= 1e6) return fmt::format("{}ms", ns / 1e6);
    if (ns >= 1e3) return fmt::format("{}µs", ns / 1e3);
    return fmt::format("{}ns", elapsed.count());
}

void start_export(const std::shared_ptr<EditorCell>& cell, const platform::Platform& platform,
                  batch_export::WorkerServices batch) {
    auto editor = cell->borrow_mut();
    if (std::this_thread::get_id() != editor->ui_thread || !editor->window) return;
    auto& window = *editor->window;
    const auto& dialogs = ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>();
    if (dialogs.export_batch()) {
        auto photos = std::exchange(editor->export_list, {});
        if (photos.empty()) return;
        if (editor->batch_export) {
            show_status(window, QStringLiteral("An export is still running"));
            return;
        }
        // The dialog may answer at once: the borrow ends before it opens.
        editor.release();
        platform.pick_export_folder(
            [weak = std::weak_ptr<EditorCell>(cell), photos = std::move(photos), batch = std::move(batch)](
                std::filesystem::path folder) mutable {
                if (auto cell = weak.lock()) batch_export::start(cell, std::move(photos), std::move(folder), std::move(batch));
            });
        return;
    }
    if (!is_idle(*editor)) return;
    const std::string stem = suggested_stem(editor->file);
    const std::string extension(
        vantrel_io::export_::format_extension(static_cast<std::uint8_t>(editor->settings.export_options.format)));
    editor.release();
    platform.pick_export_file(stem, extension, [cell](std::filesystem::path chosen) {
        export_open_photo(cell, std::move(chosen));
    });
}

void export_open_photo(const std::shared_ptr<EditorCell>& cell, std::filesystem::path chosen) {
    auto editor = cell->borrow_mut();
    if (std::this_thread::get_id() != editor->ui_thread || !editor->window) return;
    if (!is_idle(*editor)) return;
    auto& window = *editor->window;
    const auto options = editor->settings.export_options;
    const bool display_p3 = options.space == vantrel_core::options::OutputSpace::DisplayP3;
    const auto source = editor->file;

    window.set_status_text(QString::fromStdString(
        fmt::format("Exporting {} ({})…", lossy(chosen), display_p3 ? "Display P3" : "sRGB")));
    ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>().set_exporting_file(
        QString::fromStdString(base::lossy_utf8(name_bytes(chosen))));
    const auto start = Clock::now();
    // The depth follows the chosen name's extension (8 bits for a JPEG or no extension).
    const bool sixteen_bit = vantrel_io::export_::reads_back_16_bits(chosen);

    if (!editor->open || !editor->looks) {
        report_result(window, chosen, since(start), base::Error("the photo isn't open any more"));
        return;
    }
    // Exactly what the editor shows: the current look and edit go into the pipeline first.
    auto& photo = editor->open->photo;
    vantrel_core::photo::apply_edit(photo, editor->edit, *editor->looks);
    auto image = vantrel_core::photo::render_for_export(
        photo, editor->edit, display_p3 ? irisel::OutputSpace::display_p3 : irisel::OutputSpace::srgb, sixteen_bit);
    // The display's own parameters go back in with the next frame.
    editor->edit_changed = true;
    if (!image) {
        report_result(window, chosen, since(start), base::Error("the photo isn't open any more", image.error()));
        return;
    }
    editor.release();
    frame::request_frame(cell);
    // A writer that ends abnormally still reports the export as failed.
    auto failed = [path = chosen, start](const std::string& what) {
        WriteResult result{path, since(start), base::Error(fmt::format("unexpected error ({})", what))};
        shared::hand_to_ui(std::function<void()>([result = std::move(result)]() mutable { on_written(std::move(result)); }));
    };
    threads::start_job([job = WriteJob{std::move(chosen), std::move(*image), options, source, start}]() mutable {
        write_job(std::move(job));
    }, std::move(failed));
}

void write_job(WriteJob job) {
    auto written = vantrel_io::export_::encode_and_write(job.path, std::move(job.image), job.options, job.source);
    WriteResult result{std::move(job.path), since(job.start), std::nullopt};
    if (written) {
        base::log::info(kTarget, "Exported {} in {}", lossy(result.path), elapsed_text(result.elapsed));
    } else {
        base::log::error(kTarget, "Export to {} failed: {}", lossy(result.path), written.error().full());
        result.error = std::move(written.error());
    }
    shared::hand_to_ui(std::function<void()>([result = std::move(result)]() mutable { on_written(std::move(result)); }));
}

void on_written(WriteResult result) {
    shared::run_job([&result](Editor&, ui::MainWindowRoot& window) {
        report_result(window, result.path, result.elapsed, result.error);
    });
}

void report_result(ui::MainWindowRoot& window, const std::filesystem::path& path, std::chrono::nanoseconds elapsed,
                   const std::optional<base::Error>& error) {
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
}

}  // namespace vantrel::editor::exporting
