#pragma once
// The one record the editor's logic keeps between two UI events. It lives on the UI thread in a
// shared cell (see cell.hpp); handlers, jobs and timers reach it only through that cell.
#include "app/editor/cell.hpp"
#include "app/editor/color/sample_image.hpp"
#include "app/editor/export_dialog/export_size.hpp"
#include "app/editor/masks/mask_editor.hpp"
#include "app/editor/timers.hpp"
#include "app/settings/settings.hpp"
#include "app/ui/window/main_window_root.hpp"
#include "records/edit/edit.hpp"
#include "records/edit/history/edit_history.hpp"
#include "engine/context.hpp"
#include "engine/image.hpp"
#include "store/thread/edit_store.hpp"

#include <QPointer>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::library {
class Library;
}
namespace vantrel::library::thumbnails {
class ThumbnailPipeline;
}
namespace vantrel::profiling {
class Session;
}
namespace vantrel::loader {
class ImageLoader;
}
namespace vantrel_core::look {
struct LookContext;
}
namespace vantrel::editor::batch_export {
class BatchControl;
}
namespace vantrel::update {
class Updater;
}
namespace vantrel::editor::render_worker {
class RenderWorker;
}

namespace vantrel::editor {

// The open file's size and modification time, as the file watch compares them.
struct FileStamp {
    // `nanos` when the file system gives no modification time.
    static constexpr std::uint32_t kNoTime = 4'294'967'295u;
    std::uint64_t size = 0;
    std::int64_t seconds = 0;
    std::uint32_t nanos = kNoTime;
    bool operator==(const FileStamp&) const = default;
};

// Where the view was when the user moved on while zoomed in: the centre relative to the image,
// the image's size and the zoom; the next photo is shown the same way.
struct KeepView {
    float centre_x = 0;
    float centre_y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    float zoom = 1;
};

// What to do with a photo once it may be opened: show the one at a view row, or open a path.
struct NavTarget {
    enum class Kind : std::uint8_t { ShowAt, OpenPath };
    Kind kind = Kind::ShowAt;
    std::int32_t index = 0;
    std::filesystem::path path;
};

// A photo on a memory card waiting for the user's answer: the card and what to do on "Open anyway".
struct CardEditRequest {
    std::filesystem::path card;
    NavTarget target;
};

// The photo shown in the editor, on the UI thread's GPU device (load/open_photo_record.hpp).
struct OpenPhoto;

// The tool open over the photo; none while the develop panel alone is in use.
enum class Tool : std::uint8_t { None, Crop, Heal, Masks };

// A straighten drag around the crop's centre: the centre in view coordinates, the pointer's angle
// at the press in degrees and the straighten angle then.
struct StraightenDrag {
    float centre_x = 0;
    float centre_y = 0;
    float start_angle = 0;
    float start_straighten = 0;
};

// The crop tool while it is open: the crop as it was when it opened (cancel puts it back).
struct CropSession {
    vantrel_core::edit::Crop start;
    std::optional<StraightenDrag> drag;
};

// A spot press being dragged: the spot, the press in view coordinates, whether the pointer has
// gone far enough to size a new spot, the part grabbed (0 a new spot, 1 its body, 2 its source)
// and the grab offset (a new spot's centre) in photo fractions.
struct SpotGesture {
    std::size_t spot = 0;
    float press_x = 0;
    float press_y = 0;
    bool sized = false;
    std::uint8_t part = 0;
    std::array<float, 2> offset{0, 0};
};

struct CurvePoint {
    float x = 0;
    float y = 0;
};

// A curve point being dragged: its index and the grab offset (point − pointer).
struct CurveDrag {
    std::size_t index = 0;
    float offset_x = 0;
    float offset_y = 0;
};

// The view remembered when the user last fitted through the fit/zoom toggle: its centre as
// fractions of the photo's size and its scale.
struct RememberedZoom {
    float centre_x = 0.5f;
    float centre_y = 0.5f;
    float scale = 1;
};

// The settings clipboard: a photo's edit, the groups ticked when it was copied and its file name.
struct CopiedSettings {
    vantrel_core::edit::Edit edit;
    std::vector<settings::CopyGroup> groups;
    std::string file_name;
};

// What the navigator image shows (frame/frame_rules.hpp); kept here as plain fields so that the
// record needs no engine header.
struct NavigatorKeyFields {
    std::uint64_t generation = 0;
    std::uint64_t source = 0;
    std::uint64_t output = 0;
    std::uint32_t width = 0, height = 0;
    std::array<float, 4> bounds{0, 0, 0, 0};
    float angle = 0;
    std::uint8_t export_space = 0, display_space = 0;
    bool operator==(const NavigatorKeyFields&) const = default;
};

// The window's close as it asks first (quit/quit_question.hpp).
struct QuitAsking {
    enum class Step : std::uint8_t { none, asking_export, checking, asking_edits, closing };
    Step step = Step::none;
    // The close goes on over a running batch: the export question was answered with "Stop and
    // quit", or had nothing left to ask.
    bool export_stopped = false;
    // What the batch left out or couldn't export, for the next start, once it ended before the
    // window went.
    std::optional<std::string> export_left_text;
    // Closes the window if the store doesn't answer in time.
    std::unique_ptr<TimerHandle> deadline;
    // While the close waits for the store: what it had still to take, and when that last fell.
    std::uint64_t backlog_seen = 0;
    std::chrono::steady_clock::time_point progressed_at{};
};

struct Editor {
    // Link to the UI: the thread that made the window and a weak reference to it.
    std::thread::id ui_thread = std::this_thread::get_id();
    QPointer<ui::MainWindowRoot> window;

    // Engine and open photo.
    std::shared_ptr<irisel::GpuContext> gpu;
    std::shared_ptr<std::atomic<bool>> gpu_idle = std::make_shared<std::atomic<bool>>(true);
    // How many waits for the GPU began: only the last one's work ends the wait (frame/sliced_work.hpp).
    std::shared_ptr<std::atomic<std::uint64_t>> gpu_waits = std::make_shared<std::atomic<std::uint64_t>>(0);
    // A developer's profiling run (VANTREL_PROFILING); null otherwise.
    std::shared_ptr<::vantrel::profiling::Session> profiling;
    std::optional<std::filesystem::path> file;
    std::optional<FileStamp> file_stamp;
    std::uint64_t load_generation = 0;
    // Read by the thumbnail decode workers from their own threads: they pause while a photo loads.
    std::shared_ptr<std::atomic<bool>> editor_loading = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<TimerHandle> develop_timer;
    bool showing_preview = false;
    // The full decode failed while the embedded preview was on screen: the preview stays the
    // photo and nothing develops any more.
    bool full_decode_failed = false;
    std::shared_ptr<OpenPhoto> open;
    std::shared_ptr<loader::ImageLoader> loader;
    std::optional<KeepView> viewport_geometry;
    // The engine that decoded the open photo; none for a photo that isn't RAW.
    std::optional<vantrel_core::edit::RawEngine> raw_engine_used;
    // What the open photo's look is computed from: film looks, the preset list, the default look.
    std::shared_ptr<vantrel_core::look::LookContext> looks;
    Tool tool = Tool::None;
    std::optional<CropSession> crop_tool;
    std::optional<std::size_t> selected_spot;
    std::optional<SpotGesture> spot_gesture;
    image_develop::masks::MaskEditor masks;
    bool return_to_library = false;
    bool enter_editor = false;
    std::optional<std::pair<double, double>> as_shot_white_balance;
    std::optional<std::pair<float, float>> auto_white_balance;
    std::string photo_details;

    // Edit and history.
    vantrel_core::edit::Edit edit;
    std::optional<vantrel_core::edit::Edit> saved_edit;
    // Why the open photo's stored edit can't be read by this build: it is kept as it is, so the
    // photo's changes are never sent to the store (its marks still are).
    std::optional<std::string> unreadable_edit;
    // Marks the user gave the photo in the library while it loaded: the edit it opens with may
    // have been read before them.
    vantrel_store::catalog::Marks marks_while_loading;
    std::optional<vantrel_core::edit::EditHistory> history;
    // The history's revision when it was last handed to the store.
    std::optional<std::uint64_t> saved_history_revision;
    // The edit and history revision the last frame saw uncommitted: the commit timer runs from
    // the last frame that changed them, not from frames that only redrew.
    std::optional<vantrel_core::edit::Edit> commit_seen_edit;
    std::optional<std::uint64_t> commit_seen_revision;
    std::optional<std::string> history_pending;
    // A save found the store thread gone; said once, retried by later commits.
    bool store_gone_reported = false;
    bool history_dirty = false;
    std::optional<std::size_t> preset_preview;
    std::unique_ptr<TimerHandle> preset_preview_timer;
    // The copy-settings dialog's source (edit and file name) while it is open, and what it copied.
    std::optional<std::pair<vantrel_core::edit::Edit, std::string>> copy_source;
    std::optional<CopiedSettings> copied_settings;

    // Tools and view.
    std::array<std::vector<CurvePoint>, 4> curve_editor{
        std::vector<CurvePoint>{{0, 0}, {1, 1}}, std::vector<CurvePoint>{{0, 0}, {1, 1}},
        std::vector<CurvePoint>{{0, 0}, {1, 1}}, std::vector<CurvePoint>{{0, 0}, {1, 1}}};
    // 0 master, 1 red, 2 green, 3 blue.
    std::uint8_t curve_channel = 0;
    std::optional<CurveDrag> curve_drag;
    // The colour picker's rendering of the open photo, kept while it still matches the edit.
    std::shared_ptr<const image_develop::color_shift::SampleImage> picker_render;
    std::optional<RememberedZoom> remembered_zoom;
    // The overview drag's grab offset in photo pixels, while the drag lasts.
    std::optional<std::array<float, 2>> navigator_grab;
    // A drag on the photo image: the pointer's last place, while the drag lasts.
    std::optional<std::array<float, 2>> image_drag;
    std::array<float, 2> pan{0, 0};
    float zoom = 1.0f;
    float rotation = 0;
    // Canvas width and height, then the covered strips' width and height, in physical pixels.
    std::array<std::uint32_t, 4> viewport_size{0, 0, 0, 0};
    std::array<std::uint32_t, 2> rendered_size{0, 0};
    // The histogram area in physical pixels.
    std::array<std::uint32_t, 2> histogram_size{0, 0};
    // The navigator image drawn last; it is drawn again only when this changes.
    std::optional<NavigatorKeyFields> navigator_key;
    // The colour-shift hue centre, range and shift the hue strips were last built for.
    std::optional<std::array<float, 3>> hue_strip_key;
    bool fit = true;
    std::uint32_t film_download_state = 0;

    // Library and background work.
    std::shared_ptr<library::Library> library;
    std::shared_ptr<library::thumbnails::ThumbnailPipeline> thumbnail_pipeline;
    std::unique_ptr<TimerHandle> library_watch;
    // The sidebar's one-second look at the system's places.
    std::unique_ptr<TimerHandle> places_refresh;
    std::optional<vantrel_store::EditStore> store;
    // The catalog couldn't be opened (another window holds it): photos show and export without
    // their saved edits until it opens.
    bool edits_hidden = false;
    settings::Settings settings;
    // The second device that renders the open photo at full size (export, previews, Auto).
    std::shared_ptr<render_worker::RenderWorker> render_worker;
    // The running batch export's control block; none while no batch runs.
    std::shared_ptr<batch_export::BatchControl> batch_export;
    std::vector<std::filesystem::path> batch_photos;
    std::vector<std::filesystem::path> export_list;
    // The size fields as the export dialog last filled them.
    std::optional<ExportSizeShown> export_size_shown;
    // Where the last export of this run went: the next export's folder dialog starts there.
    std::optional<std::filesystem::path> last_export_folder;
    std::optional<std::shared_ptr<std::atomic<bool>>> import_job;
    std::optional<std::filesystem::path> import_source;
    std::optional<std::filesystem::path> eject_pending;
    std::optional<std::filesystem::path> eject_after_stop;
    // The window's close while something would be lost by quitting: what it asked and heard.
    QuitAsking quit;
    std::set<std::filesystem::path> cards_allowed;
    std::optional<CardEditRequest> card_edit_request;
    // The kinds of cloud folder the sidebar shows (those the settings don't hide).
    std::vector<settings::CloudService> cloud_kinds{settings::CloudService::OneDrive, settings::CloudService::ICloud};
    // The program's updater, only when updates are offered and this copy can update itself.
    update::Updater* updater = nullptr;

    // Timers kept so that they can be restarted or stopped.
    std::unique_ptr<TimerHandle> library_timer;
    std::unique_ptr<TimerHandle> file_watch_timer;
    std::unique_ptr<TimerHandle> update_timer;
    std::unique_ptr<TimerHandle> cloud_backup_timer;
    std::unique_ptr<TimerHandle> clipping_timer;
    std::unique_ptr<TimerHandle> poll_timer;
    std::unique_ptr<TimerHandle> commit_timer;
    std::unique_ptr<TimerHandle> deferred_refresh_timer;
    // Polls the GPU while sliced work waits to be sent (frame/sliced_work.hpp).
    std::unique_ptr<TimerHandle> slice_timer;

    // Change flags read by the frame loop and the panels.
    bool edit_changed = false;
    bool view_changed = false;
    bool histogram_changed = false;
    // When a drag's frame last counted the histograms (they are counted at most every 100 ms then).
    std::chrono::steady_clock::time_point drag_histogram_at{};
    bool frame_pending = false;
    // A large photo just opened: its chain renders in slices before the first frame draws it.
    bool render_chain_first = false;
    // The engine re-rendered its preview chain during the last frame.
    bool preview_changed = false;
    // The canvas changed size within the last 200 ms (the resize timer clears it).
    bool deferred_refresh = false;
    bool full_render = false;
    bool film_offer_shown = false;
    bool settings_seen = false;
    bool tool_active = false;
    bool clipping_shown = false;
    bool clipping_phase = false;
};

using EditorCell = Cell<Editor>;

// The UI thread's current-editor slot: filled once by set-up, read by jobs and shutdown.
std::shared_ptr<EditorCell> current_editor();
// Replaces the slot's value (an earlier one is released).
void set_current_editor(std::shared_ptr<EditorCell> cell);

}  // namespace vantrel::editor
