#include "app/editor/batch_export/batch_export.hpp"

#include "app/editor/batch_export/eject_seam.hpp"
#include "app/editor/batch_export/left_out.hpp"
#include "app/editor/edits/catalog_reports.hpp"
#include "app/editor/edits/commit.hpp"
#include "app/editor/eject/eject_rules.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/threads.hpp"
#include "app/platform/desktop/desktop_platform.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "base/duration_text.hpp"
#include "base/file_stream.hpp"
#include "base/files.hpp"
#include "base/log.hpp"
#include "base/unicode.hpp"
#include "core/look/presets.hpp"
#include "core/look/preset_file.hpp"
#include "core/look/stage_parameters.hpp"
#include "core/os/config_dir.hpp"
#include "core/photo/export/photo_export.hpp"
#include "core/photo/photo.hpp"
#include "io/export/naming.hpp"
#include "io/metadata/read.hpp"
#include "store/catalog/unreadable_edit.hpp"
#include "store/thread/edit_store.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

#include <exception>
#include <limits>
#include <span>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

namespace vantrel::editor::batch_export {
namespace {

using Clock = std::chrono::steady_clock;
namespace look = vantrel_core::look;

std::string lossy(const std::filesystem::path& path) { return base::lossy_utf8(path.native()); }

// "1 photo", "1,100 photos".
std::string photos_text(std::size_t count) { return base::counted(count, "photo", "photos"); }

look::presets::PresetList preset_list() {
    auto list = look::presets::builtin_presets();
    // Unreadable preset files only make the list shorter.
    if (const auto config = vantrel_core::os::config_dir()) (void)look::presets::load_user_presets(list, *config / "Presets");
    return list;
}

// How one photo's export ended, when nothing failed.
enum class Written : std::uint8_t { whole, incomplete, damaged, left_out };

// Opens, develops, renders and writes one photo; anything thrown becomes an error. Incomplete when
// the photo's file ended before the whole photo (what is missing is exported grey), damaged when
// its data broke down within the file; left out,
// without a render, when the user stopped the batch while the photo was opened.
base::Result<Written> export_one(const irisel::GpuContext& context, const BatchJob& job, const look::LookContext& looks,
                                 const std::filesystem::path& source, const vantrel_core::edit::Edit& edit,
                                 const std::filesystem::path& output) {
    try {
        const vantrel_core::photo::LoadOptions load{job.fix_pixel_defects, job.raw_engine, edit.raw_engine};
        auto photo = vantrel_core::photo::Photo::open(context, source, load);
        if (!photo) return std::unexpected(photo.error());
        if (job.control->leaves_out_photo_in_hand()) return Written::left_out;
        const bool incomplete = photo->source.incomplete;
        auto written = vantrel_core::photo::export_photo(*photo, edit, looks, output, job.options, source);
        if (!written) return std::unexpected(written.error());
        if (incomplete && photo->source.damaged) return Written::damaged;
        return incomplete ? Written::incomplete : Written::whole;
    } catch (const std::exception& e) {
        const std::string what = e.what();
        return base::fail(fmt::format("unexpected error ({})", what.empty() ? "no details" : what));
    } catch (...) {
        return base::fail("unexpected error (no details)");
    }
}

// Before each photo: the status, the card's line and the photo now in hand (its file name).
void hand_progress(std::string status, std::string detail, std::string in_hand, std::size_t done, std::size_t total) {
    shared::hand_to_ui(shared::Job([status = std::move(status), detail = std::move(detail), in_hand = std::move(in_hand),
                                    done, total](Editor&, ui::MainWindowRoot& window) {
        window.set_status_text(QString::fromStdString(status));
        auto& dialogs = ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>();
        dialogs.set_export_progress_text(QString::fromStdString(detail));
        dialogs.set_export_progress(total == 0 ? 0.0f : static_cast<float>(done) / static_cast<float>(total));
        dialogs.set_export_in_hand(QString::fromStdString(in_hand));
    }));
}

// After each photo: the count written so far and no photo in hand, in one change, so that the
// stop question never shows a photo both in hand and counted.
void hand_photo_done(std::size_t count) {
    shared::hand_to_ui(shared::Job([count](Editor&, ui::MainWindowRoot& window) {
        auto& dialogs = ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>();
        dialogs.set_exported_count(static_cast<int>(count));
        dialogs.set_export_in_hand({});
    }));
}

// Photo `position` is written or failed: counted as handled before the window hears of it, so
// that what the window asks on hearing it counts the photo.
void photo_done(const BatchJob& job, std::size_t position, std::size_t exported) {
    job.control->set_handled(position);
    hand_photo_done(exported);
    if (job.services.after_photo) job.services.after_photo(position);
}

// A photo the stop leaves out, with the file it was written to if it got that far.
void leave_out(const std::filesystem::path& source, const std::filesystem::path* written) {
    if (written) {
        std::error_code error;
        if (!std::filesystem::remove(*written, error) || error)
            base::log::warn(kTarget, "Couldn't delete {}: {}", lossy(*written), error ? error.message() : "not found");
    }
    base::log::info(kTarget, "Left out {} (export stopped)", lossy(source));
}

// The names of the photos after the first `handled`, as the notices list them.
std::vector<std::string> not_reached(std::span<const std::filesystem::path> photos, std::size_t handled) {
    auto names = told_apart(photos);
    names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(std::min(handled, names.size())));
    return names;
}

// A written file's photo, and whether its file ended early.
struct WrittenPhoto {
    std::filesystem::path source;
    std::string name;  // as the notices list it
    bool incomplete = false;
    bool damaged = false;
};

// A stop keeps or deletes what the question said was written: photos finished after it are left
// out. A stop with deletion then removes the rest; the list keeps what couldn't be removed.
void stop_outcome(BatchOutcome& outcome, std::vector<WrittenPhoto>& written, BatchState state, std::size_t said) {
    outcome.kind = BatchOutcome::Kind::Stopped;
    while (outcome.exported.size() > said) {
        leave_out(written.back().source, &outcome.exported.back());
        outcome.exported.pop_back();
        written.pop_back();
    }
    outcome.incomplete.clear();
    outcome.damaged = 0;
    for (const auto& photo : written) {
        if (photo.incomplete) outcome.incomplete.push_back(photo.name);
        if (photo.damaged) ++outcome.damaged;
    }
    if (state != BatchState::StopDelete) return;
    std::vector<std::filesystem::path> left;
    for (auto& path : outcome.exported) {
        if (delete_exported(path)) ++outcome.deleted;
        else left.push_back(std::move(path));
    }
    outcome.exported = std::move(left);
}

// The loop over the photos; leaves the outcome completed or stopped.
void export_all(const irisel::GpuContext& context, const BatchJob& job, BatchOutcome& outcome) {
    look::LookContext looks{job.luts ? job.luts : std::make_shared<look::film::FilmLuts>(), preset_list(),
                            job.default_look};
    const auto extension =
        vantrel_io::export_::format_extension(static_cast<std::uint8_t>(job.options.format));
    std::set<std::filesystem::path> names_in_use;
    std::vector<WrittenPhoto> written;
    const auto names = told_apart(job.photos);
    const auto stopped = [&](BatchState state) { stop_outcome(outcome, written, state, job.control->said()); };
    const std::size_t n = job.photos.size();
    for (std::size_t i = 1; i <= n; ++i) {
        job.control->set_handled(i - 1);
        const auto state = job.control->wait_while_paused();
        if (state != BatchState::Running) return stopped(state);
        const auto& source = job.photos[i - 1];
        const std::string stem = source.has_stem() ? lossy(source.stem()) : std::string();
        const std::string& file = names[i - 1];
        hand_progress(fmt::format("Exporting {} of {} ({})…", grouped(i), grouped(n), stem),
                      fmt::format("{} of {} · {}", grouped(i), grouped(n), stem), file, i - 1, n);

        std::optional<vantrel_core::edit::Edit> stored;
        if (job.store) stored = vantrel_store::load_edit(*job.store, source);
        // Written without the edit the user made, the file would pass for the photo as edited.
        if (auto why = job.store ? vantrel_store::unreadable_edit(*job.store, source) : std::nullopt) {
            const auto error = vantrel_store::catalog::unreadable_edit(std::move(*why));
            base::log::error(kTarget, "Export of {} failed: {}", lossy(source), error.full());
            outcome.failures.push_back(fmt::format("{}: {}", file, error.full()));
            job.control->add_failure(file, outcome.failures.back());
            photo_done(job, i, outcome.exported.size());
            continue;
        }
        const auto edit = stored ? std::move(*stored) : vantrel_core::edit::Edit::defaults();
        const auto date = vantrel_io::metadata::read_exif_fields(source);
        const auto name = vantrel_io::export_::expand_name_template(job.options.naming, stem, date, i, n);
        const auto output = vantrel_io::export_::output_path(job.destination, name, extension, names_in_use);

        if (job.services.before_photo) job.services.before_photo(i);
        const auto done = export_one(context, job, looks, source, edit, output);
        // A stop asked while the photo was in hand leaves it out, as the question said.
        if (done && (*done == Written::left_out || job.control->leaves_out_photo_in_hand())) {
            leave_out(source, *done == Written::left_out ? nullptr : &output);
            hand_photo_done(outcome.exported.size());
            return stopped(job.control->state());
        }
        if (done) {
            base::log::info(kTarget, "Exported {} to {}", lossy(source), lossy(output));
            names_in_use.insert(output);
            outcome.exported.push_back(output);
            const bool damaged = *done == Written::damaged;
            written.push_back({source, file, *done == Written::incomplete || damaged, damaged});
            if (*done == Written::incomplete) {
                base::log::warn(kTarget, "{} ends before the whole photo: its missing part is exported grey", lossy(source));
                outcome.incomplete.push_back(file);
            } else if (damaged) {
                base::log::warn(kTarget, "{} is damaged: the part that doesn't decode is exported grey", lossy(source));
                outcome.incomplete.push_back(file);
                ++outcome.damaged;
            }
        } else {
            base::log::error(kTarget, "Export of {} failed: {}", lossy(source), done.error().full());
            outcome.failures.push_back(fmt::format("{}: {}", file, done.error().full()));
            job.control->add_failure(file, outcome.failures.back());
        }
        photo_done(job, i, outcome.exported.size());
    }
    job.control->set_handled(n);
    // A stop with deletion asked while the last photo was written still deletes, and a stop over
    // fewer photos than were written leaves the others out; a stop that keeps them all (or a
    // pause) at that point leaves the batch complete.
    const auto state = job.control->state();
    if (state == BatchState::StopDelete || (state == BatchState::StopKeep && job.control->said() < outcome.exported.size()))
        return stopped(state);
    outcome.kind = BatchOutcome::Kind::Completed;
}

QString q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

bool delete_exported(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::remove(path, error) && !error) {
        base::log::info(kTarget, "Deleted {} (export stopped)", lossy(path));
        return true;
    }
    if (!error) error = std::make_error_code(std::errc::no_such_file_or_directory);
    base::log::warn(kTarget, "Couldn't delete {}: {}", lossy(path), error.message());
    return false;
}

void run(BatchJob job) {
    const auto start = Clock::now();
    BatchOutcome outcome;
    outcome.destination = job.destination;
    outcome.photos = job.photos;
    if (auto handles = job.services.request_gpu()) {
        const irisel::GpuContext context(handles->adapter, handles->device, handles->queue);
        export_all(context, job, outcome);
        if (job.control) outcome.handled = std::min(job.control->handled(), outcome.photos.size());
    } else {
        outcome.kind = BatchOutcome::Kind::FailedToStart;
        outcome.error = base::Error("no GPU for exporting", base::Error(handles.error().message()));
    }
    outcome.elapsed = std::max(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start),
                               std::chrono::nanoseconds(0));
    if (job.control) job.control->set_ended();
    shared::hand_to_ui(shared::Job([outcome = std::move(outcome)](Editor& editor, ui::MainWindowRoot& window) mutable {
        finish(editor, window, std::move(outcome));
    }));
}

namespace {

// The photos after the first `handled` of a batch a quit stopped: logged, and said in the text the
// next start shows; none when the stop left nothing out.
std::optional<std::string> left_by_quit(const std::filesystem::path& destination,
                                        std::span<const std::filesystem::path> photos, std::size_t handled,
                                        const std::vector<std::string>& failures) {
    const auto left = not_reached(photos, handled);
    if (left.empty() && failures.empty()) return std::nullopt;
    if (!left.empty())
        base::log::warn(kTarget, "Export stopped by quitting: {} of {} photos weren't exported to {}: {}", left.size(),
                        photos.size(), lossy(destination), fmt::join(left, ", "));
    return quit_text(platform::desktop::platform().path_display(destination), left, photos.size(), failures);
}

// The window is gone by now: the next start says it, with the first names and the count.
void keep_for_next_start(const std::string& text) {
    const auto config = vantrel_core::os::config_dir();
    if (!config) return;
    std::error_code ec;
    std::filesystem::create_directories(*config, ec);
    if (auto kept = base::write_file_atomic(*config / kStoppedExportName, text, 0600); !kept)
        base::log::warn(kTarget, "The stopped export isn't kept for the next start: {}", kept.error().full());
}

}  // namespace

void stop_at_quit(Editor& editor, std::chrono::milliseconds limit) {
    const auto control = editor.batch_export;
    if (!control || editor.batch_photos.empty()) {
        // The question's answer stopped the batch, which ended before the window went.
        if (auto text = std::exchange(editor.quit.export_left_text, std::nullopt)) keep_for_next_start(*text);
        return;
    }
    control->stop_unless_stopped();
    const bool ended = control->wait_until_ended(limit);
    const auto destination = editor.batch_photos.back();
    const std::size_t n = editor.batch_photos.size() - 1;
    const std::size_t handled = std::min(control->handled(), n);
    // A write cut short by the end of the process leaves its temporary (".{name}.tmp-{pid}-{n}").
    if (!ended) {
        const std::string mine = fmt::format(".tmp-{}-", ::getpid());
        std::error_code ec;
        for (std::filesystem::directory_iterator it(destination, ec), end; !ec && it != end; it.increment(ec)) {
            const auto name = it->path().filename().string();
            std::error_code ignored;
            if (name.starts_with(".") && name.find(mine) != std::string::npos) std::filesystem::remove(it->path(), ignored);
        }
    }
    const auto text = left_by_quit(destination, std::span(editor.batch_photos).first(n), handled, control->failures());
    if (text) keep_for_next_start(*text);
}

void tell_stopped_export(ui::MainWindowRoot& window) {
    const auto config = vantrel_core::os::config_dir();
    if (!config) return;
    const auto path = *config / kStoppedExportName;
    auto& dialogs = ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>();
    // Only its head is read: an earlier version kept every name, past what a notice can show.
    auto stream = base::FileStream::open(path, std::numeric_limits<std::uint64_t>::max());
    if (!stream) {
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;
        // A FIFO, folder or device in its place isn't ours to remove: said, and left as it is.
        base::log::warn(kTarget, "The stopped export kept in {} can't be read: {}", lossy(path), stream.error().full());
        show_notice_in_turn(dialogs, QStringLiteral("Kept export report can't be read"),
                            q(fmt::format("What VANTReL kept in {} about an export at an earlier quit can't be read "
                                          "({}), so the photos it left out can't be shown. It is left as it is.",
                                          lossy(path), stream.error().full())));
        return;
    }
    std::string head(std::min<std::uint64_t>(stream->size(), kKeptTextCap), '\0');
    std::size_t got = 0;
    while (got < head.size()) {
        auto piece = stream->next(std::span(reinterpret_cast<std::uint8_t*>(head.data()) + got, head.size() - got));
        if (!piece || piece->empty()) break;
        got += piece->size();
    }
    head.resize(got);
    const bool whole = got == stream->size();
    const auto text = shown_kept_text(head, whole);
    if (text == kDamagedKeptText)
        base::log::warn(kTarget, "The stopped export kept in {} isn't text ({} bytes)", lossy(path), stream->size());
    std::error_code ec;
    std::filesystem::remove(path, ec);
    base::log::info(kTarget, "The last quit stopped an export: {}", text);
    show_notice_in_turn(dialogs, q(kept_heading(text)), q(text));
}

void start(const std::shared_ptr<EditorCell>& cell, std::vector<std::filesystem::path> photos,
           std::filesystem::path destination, WorkerServices services) {
    auto editor = cell->borrow_mut();
    if (std::this_thread::get_id() != editor->ui_thread || !editor->window) return;
    auto& window = *editor->window;
    if (editor->batch_export) {
        show_status(window, QStringLiteral("An export is still running"));
        return;
    }
    BatchJob job;
    job.options = editor->settings.export_options;
    job.default_look = editor->settings.default_look;
    job.fix_pixel_defects = editor->settings.fix_pixel_defects;
    job.raw_engine = editor->settings.raw_engine;
    if (editor->store) job.store = editor->store->clone();
    if (editor->looks) job.luts = editor->looks->luts;
    // The store must hold the open photo's latest edit before the worker asks for it.
    save_open_edit(*editor);
    job.control = std::make_shared<BatchControl>();
    editor->batch_export = job.control;
    // A new batch is asked about at the next close, whatever the last question stopped.
    editor->quit.export_stopped = false;
    editor->batch_photos = photos;
    editor->batch_photos.push_back(destination);
    editor->last_export_folder = destination;

    window.set_status_text(q(fmt::format("Exporting {}…", photos_text(photos.size()))));
    auto& dialogs = ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>();
    dialogs.set_export_progress_text(q(fmt::format("0 of {}", grouped(photos.size()))));
    dialogs.set_export_progress(0.0f);
    dialogs.set_exported_count(0);
    dialogs.set_export_in_hand({});
    dialogs.set_export_stopping(false);
    dialogs.set_export_destination(q(platform::desktop::platform().path_display(destination)));
    dialogs.set_export_running(true);
    dialogs.set_exporting(true);

    // A worker that ends abnormally still ends the batch where the user sees it.
    auto failed = [photos, destination, control = job.control](const std::string& what) {
        control->set_ended();
        BatchOutcome outcome;
        outcome.kind = BatchOutcome::Kind::FailedToStart;
        outcome.error = base::Error(fmt::format("unexpected error ({})", what));
        outcome.destination = destination;
        outcome.photos = photos;
        shared::hand_to_ui(shared::Job([outcome = std::move(outcome)](Editor& editor, ui::MainWindowRoot& window) mutable {
            finish(editor, window, std::move(outcome));
        }));
    };
    job.photos = std::move(photos);
    job.destination = std::move(destination);
    job.services = std::move(services);
    threads::start_job([job = std::move(job)]() mutable { run(std::move(job)); }, std::move(failed));
}

void ask_stop(Editor& editor, ui::MainWindowRoot& window) {
    // Without a batch there is nothing to stop and no prompt to show; a batch stopping already
    // was answered, and a pause now would take the stop back.
    if (!editor.batch_export || editor.batch_export->leaves_out_photo_in_hand()) return;
    editor.batch_export->set(BatchState::Paused);
    auto& dialogs = ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>();
    // Every prompt opens with the photos kept: a tick of an earlier prompt never carries over.
    dialogs.set_delete_exported(false);
    dialogs.set_stop_export_prompt_open(true);
}

void resume(Editor& editor, ui::MainWindowRoot& window) {
    ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>().set_stop_export_prompt_open(false);
    if (editor.batch_export && !editor.batch_export->leaves_out_photo_in_hand()) editor.batch_export->set(BatchState::Running);
}

void stop(Editor& editor, ui::MainWindowRoot& window, std::uint8_t choice) {
    auto& dialogs = ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>();
    dialogs.set_stop_export_prompt_open(false);
    if (!editor.batch_export) return;
    // The count the question showed when it was answered is what the stop keeps or deletes.
    const auto said = static_cast<std::size_t>(std::max(0, dialogs.exported_count()));
    editor.batch_export->stop_as_said(choice == 1 ? BatchState::StopDelete : BatchState::StopKeep, said);
    dialogs.set_export_stopping(true);
    window.set_status_text(QStringLiteral("Stopping the export…"));
}

namespace {

// Lines of a notice's list before the rest is counted.
constexpr std::size_t kLinesShown = 20;

}  // namespace

Report report_for(const BatchOutcome& outcome, const std::string& folder) {
    const auto e = outcome.exported.size();
    const auto n = outcome.photos.size();
    const auto f = outcome.failures.size();
    switch (outcome.kind) {
    case BatchOutcome::Kind::FailedToStart:
        return {{}, false, QStringLiteral("Export failed"),
                q(fmt::format("{}.", outcome.error ? outcome.error->full() : std::string("no details")))};
    case BatchOutcome::Kind::Completed:
        if (f > 0) {
            // Each failure is in the log already: the notice lists the first ones.
            return {q(fmt::format("Exported {} of {}", grouped(e), photos_text(n))), false,
                    q(fmt::format("{} couldn't be exported", photos_text(f))), q(listed_lines(outcome.failures, kLinesShown))};
        }
        return {q(fmt::format("Exported {} to {} {}", photos_text(e), folder, base::took_text(outcome.elapsed, 1))),
                true, {}, {}};
    case BatchOutcome::Kind::Stopped: break;
    }
    const auto d = outcome.deleted;
    std::string text;
    if (d == 1 && e == 0) text = "Export stopped: the 1 photo exported was deleted";
    else if (d > 0 && e == 0) text = fmt::format("Export stopped: the {} photos exported were deleted", grouped(d));
    else if (d > 0) text = fmt::format("Export stopped: {} deleted, {} couldn't be", photos_text(d), grouped(e));
    else if (e > 0) text = fmt::format("Export stopped: {} of {} exported to {}", grouped(e), photos_text(n), folder);
    else text = "Export stopped";
    return {q(text), true, {}, {}};
}

std::optional<std::pair<std::string, std::string>> eject_stop_notice(const BatchOutcome& outcome, const std::string& label,
                                                                     const std::string& folder) {
    if (outcome.kind != BatchOutcome::Kind::Stopped) return std::nullopt;
    const std::size_t n = outcome.photos.size();
    const auto left = not_reached(outcome.photos, outcome.handled);
    if (left.empty()) return std::nullopt;
    return std::pair{fmt::format("Export stopped to eject {}", label), eject_text(label, folder, left, n)};
}

namespace {

// The report's notice; with none, the notice of photos exported from files that end early or are
// damaged.
void show_outcome_notice(ui::MainWindowRoot& window, const Report& report, const BatchOutcome& outcome) {
    if (!report.notice_title.isEmpty()) {
        show_notice(window, report.notice_title, report.notice_text);
    } else if (!outcome.incomplete.empty() && !outcome.exported.empty()) {
        const auto names = listed_lines(outcome.incomplete, kLinesShown);
        show_notice(window,
                    outcome.incomplete.size() == 1
                        ? QStringLiteral("1 exported photo is incomplete")
                        : q(fmt::format("{} exported photos are incomplete", grouped(outcome.incomplete.size()))),
                    q(outcome.damaged == 0
                          ? fmt::format("{} before the whole photo; {} grey:\n{}",
                                        outcome.incomplete.size() == 1 ? "Its file ends" : "Their files end",
                                        outcome.incomplete.size() == 1 ? "the missing part is" : "the missing parts are", names)
                      : outcome.damaged == outcome.incomplete.size()
                          ? fmt::format("{} damaged; {} grey or wrong:\n{}",
                                        outcome.incomplete.size() == 1 ? "Its file is" : "Their files are",
                                        outcome.incomplete.size() == 1 ? "the part that doesn't decode is"
                                                                       : "the parts that don't decode are",
                                        names)
                          : fmt::format("Their files end before the whole photo or are damaged; the missing parts are grey:\n{}",
                                        names)));
    }
}

}  // namespace

void finish(Editor& editor, ui::MainWindowRoot& window, BatchOutcome outcome) {
    // An eject waiting for this batch on a card it used is what stopped it: what the stop left
    // out is said, as a quit says it, before the eject's own outcome.
    std::optional<std::string> ejecting;
    if (editor.eject_after_stop) {
        eject::VolumeUsers users;
        users.exporting = true;
        users.batch_paths = editor.batch_photos;
        if (eject::export_uses(users, *editor.eject_after_stop)) ejecting = eject::volume_label(*editor.eject_after_stop);
    }
    // A close goes on over this batch's end: the quit question stopped it, or the batch ended
    // while the question stood. What it left out or couldn't export is kept for the quit to
    // write, and said at the next start rather than in a window that goes.
    const bool closing = editor.quit.export_stopped || editor.quit.step == QuitAsking::Step::asking_export;
    if (closing)
        editor.quit.export_left_text = left_by_quit(outcome.destination, outcome.photos, outcome.handled, outcome.failures);
    editor.batch_export.reset();
    editor.batch_photos.clear();
    auto& dialogs = ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>();
    dialogs.set_export_running(false);
    dialogs.set_exporting(false);
    dialogs.set_stop_export_prompt_open(false);
    dialogs.set_export_stopping(false);
    dialogs.set_export_in_hand({});
    const auto folder = platform::desktop::platform().path_display(outcome.destination);
    const auto report = report_for(outcome, folder);
    window.set_status_text(report.status);
    if (report.timed) show_status(window, report.status);
    if (ejecting)
        if (const auto notice = eject_stop_notice(outcome, *ejecting, folder)) {
            // The notice names the first few: the log keeps every one.
            const auto left = not_reached(outcome.photos, outcome.handled);
            base::log::warn(kTarget, "Export stopped to eject {}: {} of {} photos weren't exported to {}: {}", *ejecting,
                            left.size(), outcome.photos.size(), folder, fmt::join(left, ", "));
            show_notice_in_turn(ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>(), q(notice->first),
                                q(notice->second));
        }
    if (!outcome.exported.empty()) edits::tell_export_without_edits(editor, window);
    // What the next start says isn't said in the window that goes.
    if (!closing || !editor.quit.export_left_text) show_outcome_notice(window, report, outcome);
    start_waiting_eject(editor, window);
}

}  // namespace vantrel::editor::batch_export
