#pragma once
// Exporting the photo open in the editor: the export button's two roads, the full-resolution
// read-back of exactly what the editor shows (on the render worker's device, so the window never
// waits for it), and the writer thread. An export asked for while the editor is busy waits until
// it is idle.
#include "app/editor/batch_export/batch_export.hpp"
#include "app/editor/editor.hpp"
#include "base/error.hpp"
#include "records/image/image.hpp"
#include "records/options/export_options.hpp"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::platform {
class Platform;
}

namespace vantrel::editor::exporting {

inline constexpr std::string_view kTarget = "vantrel::editor::exporting";

// The stem offered in the save dialog: the file name before its last dot (a name whose only dot
// leads stays whole); "export" without a file or a stem.
std::string suggested_stem(const std::optional<std::filesystem::path>& photo);
// The stem the save dialog offers for an export in `extension`: the photo's own, unless beside
// the photo it would name the photo itself; then the first free stem-2, stem-3 and on.
std::string offered_stem(const std::optional<std::filesystem::path>& photo, std::string_view extension);

// Handler of the export button. `batch` starts the batch export (tests hand in their own).
void start_export(const std::shared_ptr<EditorCell>& cell, const platform::Platform& platform,
                  batch_export::WorkerServices batch = {});

// Continuation of the save dialog: shows the export under way, then renders once the editor is
// idle (at once when it is); a photo opened or closed meanwhile ends it with the failure notice.
void export_open_photo(const std::shared_ptr<EditorCell>& cell, std::filesystem::path chosen);

struct WriteJob {
    std::filesystem::path path;
    vantrel_core::image::Image image;
    vantrel_core::options::ExportOptions options;
    std::optional<std::filesystem::path> source;
    std::chrono::steady_clock::time_point start;
    // The photo's file ended before the image did, or is damaged: the export holds its grey part too.
    bool incomplete = false;
    bool damaged = false;
};

struct WriteResult {
    std::filesystem::path path;
    std::chrono::nanoseconds elapsed{0};
    std::optional<base::Error> error;
    bool incomplete = false;
    bool damaged = false;
};

// The writer thread's body.
void write_job(WriteJob job);
// The hand-back on the UI thread.
void on_written(WriteResult result);
// Shows the outcome; also used when there is nothing to export.
void report_result(ui::MainWindowRoot& window, const std::filesystem::path& path, std::chrono::nanoseconds elapsed,
                   const std::optional<base::Error>& error, bool incomplete = false, bool damaged = false);

// An elapsed time as the log writes it: "1.5s", "12.3ms", "40µs", "7ns".
std::string elapsed_text(std::chrono::nanoseconds elapsed);

}  // namespace vantrel::editor::exporting
