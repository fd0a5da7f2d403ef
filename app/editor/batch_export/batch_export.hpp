#pragma once
// Exporting many photos into one folder on a worker thread with a GPU device of its own, one
// batch at a time; the UI pauses, resumes or stops it through the shared control block.
#include "app/editor/batch_export/batch_control.hpp"
#include "app/editor/editor.hpp"
#include "base/error.hpp"
#include "core/look/film.hpp"
#include "records/options/export_options.hpp"
#include "engine/context.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::editor::batch_export {

inline constexpr std::string_view kTarget = "vantrel::editor::batch_export";

// What the worker reaches outside itself; tests put hooks in between.
struct WorkerServices {
    std::function<std::expected<irisel::GpuHandles, irisel::GpuInitError>()> request_gpu = irisel::request_gpu;
    // Called on the worker just before photo `position` (from 1) is opened.
    std::function<void(std::size_t position)> before_photo;
    // Called on the worker once photo `position` is handled and the window told.
    std::function<void(std::size_t position)> after_photo;
};

struct BatchJob {
    std::optional<vantrel_store::EditStore> store;
    vantrel_core::options::ExportOptions options;
    std::filesystem::path destination;
    vantrel_core::look::DefaultLook default_look;
    vantrel_core::look::film::SharedFilmLuts luts;
    bool fix_pixel_defects = true;
    vantrel_core::edit::RawEngine raw_engine = vantrel_core::edit::RawEngine::Brisco;
    std::vector<std::filesystem::path> photos;
    std::shared_ptr<BatchControl> control;
    WorkerServices services;
};

struct BatchOutcome {
    enum class Kind : std::uint8_t { Completed, Stopped, FailedToStart };
    Kind kind = Kind::Completed;
    // Stopped: how many written files were deleted.
    std::uint64_t deleted = 0;
    // FailedToStart: why.
    std::optional<base::Error> error;
    // After a stop with deletion, those whose deletion failed.
    std::vector<std::filesystem::path> exported;
    // "{file name}: {error}" per photo that failed.
    std::vector<std::string> failures;
    // The file names of photos exported from files that end before the whole photo or are
    // damaged, and how many of them are damaged.
    std::vector<std::string> incomplete;
    std::size_t damaged = 0;
    std::filesystem::path destination;
    std::vector<std::filesystem::path> photos;
    // How many of `photos` were handled (written, failed or left out by a stop's count) before
    // the batch ended: those after them weren't exported.
    std::size_t handled = 0;
    std::chrono::nanoseconds elapsed{0};
};

// Continuation of the folder dialog, on the UI thread: starts a batch unless one runs.
void start(const std::shared_ptr<EditorCell>& cell, std::vector<std::filesystem::path> photos,
           std::filesystem::path destination, WorkerServices services = {});

// The worker's body.
void run(BatchJob job);

// Removes one written file; true when it was deleted (it leaves the list).
bool delete_exported(const std::filesystem::path& path);

// The UI's answers.
void ask_stop(Editor& editor, ui::MainWindowRoot& window);
void resume(Editor& editor, ui::MainWindowRoot& window);
void stop(Editor& editor, ui::MainWindowRoot& window, std::uint8_t choice);

// What a batch stopped by an eject of `label` left out, for its notice: the title and the text;
// none when it left nothing out.
std::optional<std::pair<std::string, std::string>> eject_stop_notice(const BatchOutcome& outcome, const std::string& label,
                                                                     const std::string& folder);

// The report's status text (empty when it has none) and notice (title empty for none).
struct Report {
    QString status;
    bool timed = false;
    QString notice_title;
    QString notice_text;
};
Report report_for(const BatchOutcome& outcome, const std::string& folder);

// At quit, on the UI thread: a running batch stops after the photo in hand (waiting at most
// `limit`), the photos left unexported are logged and kept for the next start to say, and the
// temporaries of an unfinished write in the destination are removed.
void stop_at_quit(Editor& editor, std::chrono::milliseconds limit = std::chrono::seconds(10));
// At start: the export a quit stopped, said in a notice (once).
void tell_stopped_export(ui::MainWindowRoot& window);
inline constexpr std::string_view kStoppedExportName = "stopped-export.txt";

// The hand-back at the end, on the UI thread.
void finish(Editor& editor, ui::MainWindowRoot& window, BatchOutcome outcome);

}  // namespace vantrel::editor::batch_export
