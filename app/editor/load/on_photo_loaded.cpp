/*
 * Takes a decode on the UI thread and makes it the open photo: GPU steps, pipeline, crop, view,
 * saved edit, status, then a frame. When the first GPU step leaves work over, on_photo_loaded
 * gives the photo to a DevelopJob and returns; a timer runs develop_step until the source is
 * ready, which then enters on_photo_loaded again. The load generation ties these parts together,
 * so that a result, job or placeholder removal from an earlier load is dropped. Borrows of the
 * cell end before calls that take the cell again.
 */
#include "app/editor/load/on_photo_loaded.hpp"

#include "app/editor/close_photo.hpp"
#include "app/editor/crop/crop_actions.hpp"
#include "app/editor/frame/present.hpp"
#include "app/editor/film/film_download.hpp"
#include "app/editor/frame/request_frame.hpp"
#include "app/editor/frame/sliced_work.hpp"
#include "app/editor/load/open_photo.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/load/restore.hpp"
#include "app/editor/navigation/navigation.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/profiling/pipeline_facts.hpp"
#include "app/editor/tools/tool_panels.hpp"
#include "app/editor/viewport/geometry.hpp"
#include "app/library/model/library.hpp"
#include "app/library/thumbnails/thumbnails.hpp"
#include "app/loader/image_loader.hpp"
#include "app/loader/mark_loaded.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "base/log.hpp"
#include "io/file_types.hpp"

#include <fmt/format.h>

#include <QPointer>

#include <thread>

namespace vantrel::editor::load {
namespace {

using std::chrono::nanoseconds;

// Compared with width times height: 2000 x 2000 is exactly the limit and still drawn at once,
// while 6000 x 4000 makes 24,000,000 and renders in slices first.
constexpr std::uint64_t kChainFirstPixels = 4'000'000;

// The development-step timer's state: the photo is taken out once, when it is finished or
// abandoned.
struct DevelopJob {
    // Null once the photo was handed on or dropped, which turns any further tick into a no-op.
    std::shared_ptr<LoadedPhoto> photo;
    // Weak because the editor holds the timer whose callback holds this job; an owning pointer
    // could close a cycle and keep the cell alive.
    std::weak_ptr<EditorCell> cell;
    std::shared_ptr<irisel::GpuContext> gpu;
    std::uint64_t generation = 0;
};

// One timer tick: a single GPU step under a mutable borrow. The inner block ends that borrow
// before on_photo_loaded, which takes a mutable borrow of its own.
void develop_step(const std::shared_ptr<DevelopJob>& job) {
    auto cell = job->cell.lock();
    if (!job->photo || !cell) return;
    bool finished = false;
    {
        auto editor = cell->borrow_mut();
        // Another load has begun since this job was made, so its source is released without being
        // shown.
        if (editor->load_generation != job->generation) {
            job->photo.reset();
            if (editor->develop_timer) editor->develop_timer->stop();
            return;
        }
        if (!job->photo->decoded) return;
        {
            // Scoped to the one step, so slicing is over before the timer and the borrow are dealt
            // with.
            irisel::gpu::SlicedSubmissions slices(job->gpu->device);
            finished = job->photo->decoded->step_to_gpu(*job->gpu);
        }
        if (finished && editor->develop_timer) editor->develop_timer->stop();
    }
    // The exchange empties the job before the call, so a tick arriving meanwhile can't hand the
    // same photo on twice.
    if (finished) on_photo_loaded(cell, std::exchange(job->photo, nullptr));
}

// Runs a while after a photo was shown. If a newer load has started by then, the placeholder on
// screen may belong to it, so the generation must still match.
void hide_placeholder(const std::weak_ptr<EditorCell>& weak, std::uint64_t generation) {
    auto cell = weak.lock();
    if (!cell) return;
    auto editor = cell->borrow();
    if (editor->load_generation != generation || std::this_thread::get_id() != editor->ui_thread || !editor->window)
        return;
    frame::clear_image(*editor->window, "placeholder_image");
}

// Ends the loading state, after a success or a failure alike: the background work held back during
// the load may go on, and the loader gets the library's view for its look-ahead.
void mark_loaded(Editor& editor) {
    auto pause = editor.editor_loading;
    std::shared_ptr<library::thumbnails::Thumbnails> thumbnails = editor.library ? editor.library->thumbnails() : nullptr;
    // Captures the two pointers and not the editor, so the loader can call it without a borrow.
    const auto lift = [pause, thumbnails] {
        pause->store(false);
        if (thumbnails) thumbnails->set_loading_photo(false);
    };
    // With no loader to pass it to, the pause has to be lifted here or it would stay set.
    if (!editor.loader) {
        lift();
        return;
    }
    loader::LoadOptions options;
    options.fix_pixel_defects = editor.settings.fix_pixel_defects;
    options.raw_engine = editor.settings.raw_engine;
    // The look-ahead follows the library's view in the direction of the last move.
    loader::LibraryView view;
    // Declared outside the block below so that the list lives through the loader call, even if the
    // view only refers to it.
    std::vector<std::filesystem::path> paths;
    if (editor.library) {
        const auto& library = *editor.library;
        view.current = library.current;
        // Reduced to a sign: -3 becomes -1, and 0, no move yet, counts as forward.
        view.direction = library.direction < 0 ? -1 : 1;
        view.view_order = library.view;
        paths.reserve(library.photos.size());
        for (const auto& photo : library.photos) paths.push_back(photo.path);
        view.paths = paths;
    }
    loader::mark_loaded(*editor.loader, view, options, lift);
}

// The crop of a freshly shown photo: the whole image, nothing turned.
void reset_crop(Editor& editor, std::uint32_t width, std::uint32_t height) {
    auto& crop = editor.edit.crop;
    crop = vantrel_core::edit::Crop{};
    crop.rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    crop.image = {static_cast<float>(width), static_cast<float>(height)};
    crop.aspect = 0;
    // A square image isn't portrait: 3000 x 3000 gives false, 2000 x 3000 true.
    crop.portrait = height > width;
    editor.tool = Tool::None;
    editor.crop_tool.reset();
}

// Returns the view carried over from the last photo, when it was.
std::optional<KeepView> place_view(Editor& editor, LoadKind kind, bool had_photo, std::uint32_t previous_width) {
    const auto width = editor.open->width();
    std::optional<KeepView> carried;
    // The full decode replaces a preview the user has zoomed. From a preview 1600 wide to a photo
    // 6400 wide, k is 4, and zoom and pan are multiplied by it so that the same part stays in
    // view. A previous width of 0 is taken as 1 to avoid dividing by zero. A stored
    // viewport_geometry isn't consumed on this path.
    if (had_photo && kind == LoadKind::Final && editor.showing_preview && !editor.fit) {
        const float k = static_cast<float>(width) / static_cast<float>(previous_width == 0 ? 1 : previous_width);
        editor.zoom *= k;
        editor.pan[0] *= k;
        editor.pan[1] *= k;
    } else if ((carried = std::exchange(editor.viewport_geometry, std::nullopt))) {
        // The exchange has emptied viewport_geometry, so a carried view serves one photo only.
        carry_view(editor, *carried);
    } else {
        fit_view(editor);
    }
    editor.view_changed = true;
    // Set after the branches above, which need to know whether the photo being replaced was a
    // preview.
    editor.showing_preview = kind == LoadKind::Preview;
    return carried;
}

// A decode or pipeline error: with the preview on screen it stays; otherwise the photo goes.
// Returns the notice to show once the editor has gone back to the library (the open came from
// there), else none.
std::optional<std::pair<QString, QString>> fail(Editor& editor, ui::MainWindowRoot& window, const LoadedPhoto& photo,
                                                const base::Error& error) {
    auto& state = ui::globals::UiGlobals::of(window).get<ui::globals::EditorState>();
    const QString name = QString::fromStdString(photo.file_name);
    const QString text = QString::fromStdString(error.full());
    if (editor.showing_preview) {
        base::log::error(kTarget, "Failed to develop {}: {}", photo.file_name, error.full());
        // Nothing develops any more: the editor is idle again with the preview as the photo.
        editor.full_decode_failed = true;
        mark_loaded(editor);
        sync_tool_panels(editor, window);
        show_status(state, QStringLiteral("%1 · showing the embedded preview").arg(name));
        show_notice(window, QStringLiteral("Couldn't develop the RAW file"),
                    QStringLiteral("%1.\n\nShowing the camera's embedded preview of %2 instead.").arg(text, name));
        return std::nullopt;
    }
    base::log::error(kTarget, "Failed to load {}: {}", photo.file_name, error.full());
    // A failed load must end the loading state too, or the background work would stay paused.
    mark_loaded(editor);
    frame::clear_image(window, "placeholder_image");
    window.set_photo_name({});
    state.set_status_text({});
    window.set_photo_state(0);
    sync_tool_panels(editor, window);
    // The open didn't come from the library, so the message goes to the window's open error and
    // there is no screen to go back to.
    if (!editor.return_to_library) {
        window.set_open_error(QStringLiteral("Couldn't open %1: %2").arg(name, text));
        return std::nullopt;
    }
    // These belong to the failed open; left set, they would steer the next one.
    editor.return_to_library = false;
    editor.enter_editor = false;
    editor.file.reset();
    // Returned and not shown here, because the caller must release its borrow and go back to the
    // library first.
    return std::pair{QStringLiteral("Couldn't open %1").arg(name), QStringLiteral("%1.").arg(text)};
}

}  // namespace

// Picks the largest unit that the duration fills: 1,234,567 ns gives "1.2ms", 999 ns gives
// "999ns".
std::string duration_text(nanoseconds duration) {
    const double ns = static_cast<double>(duration.count());
    if (ns >= 1e9) return fmt::format("{:.1f}s", ns / 1e9);
    if (ns >= 1e6) return fmt::format("{:.1f}ms", ns / 1e6);
    if (ns >= 1e3) return fmt::format("{:.1f}µs", ns / 1e3);
    return fmt::format("{}ns", duration.count());
}

// Cuts off and doesn't round: 1,999,999 ns gives 1. Zero and negative durations give 0, so the
// unsigned cast can't wrap.
std::uint64_t whole_ms(nanoseconds duration) {
    return duration.count() <= 0 ? 0 : static_cast<std::uint64_t>(duration.count() / 1'000'000);
}

// The caller must not hold a borrow of the cell. The photo is consumed: it is either moved into a
// job or its source is moved into the open photo.
void on_photo_loaded(const std::shared_ptr<EditorCell>& cell, std::shared_ptr<LoadedPhoto> photo) {
    auto editor = cell->borrow_mut();
    if (photo->generation != editor->load_generation) return;
    // A preview only fills an empty editor; arriving late, it must not replace a photo that is
    // already open.
    if (photo->kind == LoadKind::Preview && editor->open) return;
    if (std::this_thread::get_id() != editor->ui_thread) return;
    // A QPointer turns null if the window is deleted, which the failure path relies on when it
    // tests the window again after navigating.
    QPointer<ui::MainWindowRoot> window = editor->window;
    if (!window || !editor->gpu) return;

    // RAW development or an image's upload: one small step now (a few RAW blocks, one tile), the
    // rest on a 1 ms timer so that input keeps flowing; the window's frames go between the slices
    // of each step's GPU work.
    bool developing = false;
    if (photo->decoded) {
        irisel::gpu::SlicedSubmissions slices(editor->gpu->device);
        // A photo coming back from develop_step passes here again and goes on only when the step
        // reports nothing left to do. A failed decode skips this and reaches the error path below.
        developing = !photo->decoded->step_to_gpu(*editor->gpu);
    }
    if (developing) {
        // The photo now belongs to the job, so this call has to return without touching it again.
        auto job = std::make_shared<DevelopJob>(DevelopJob{std::move(photo), cell, editor->gpu, editor->load_generation});
        editor->develop_timer = ui_timers().start(Millis{1}, true, [job] { develop_step(job); });
        return;
    }
    // The load time, and the RAW layout after it, are read before into_pipeline consumes the
    // source.
    const auto decode_time = photo->decoded ? photo->decoded->load_time.value_or(nanoseconds{0}) : nanoseconds{0};
    const auto raw_layout = editor->profiling && photo->decoded ? profiling::raw_layout_of(*photo->decoded) : std::nullopt;
    // The upload goes in slices too; the first frame waits for it.
    std::optional<irisel::gpu::SlicedSubmissions> slices(std::in_place, editor->gpu->device);
    // A decode error is put into the same result as a pipeline error, so one branch below handles
    // both.
    base::Result<vantrel_core::photo::SourcePipeline> built =
        photo->decoded ? std::move(*photo->decoded).into_pipeline(*editor->gpu, vantrel_core::edit::DevelopParameters{})
                       : base::Result<vantrel_core::photo::SourcePipeline>(std::unexpected(photo->decoded.error()));
    // Ends the slicing before the wait for the GPU.
    slices.reset();
    frame::wait_for_gpu(*editor);
    frame::keep_slices_moving(*editor, cell);
    if (!built) {
        const auto notice = fail(*editor, *window, *photo, built.error());
        if (!notice) return;
        // back_to_library takes the cell, so this borrow has to end first.
        editor.release();
        navigation::back_to_library(cell);
        if (window) show_notice(*window, notice->first, notice->second);
        return;
    }
    // This and the following facts are copied out now, because built is moved into the open photo
    // below.
    const auto develop_time = built->develop_time.value_or(nanoseconds{0});
    const std::string description = built->description;
    const bool incomplete = built->incomplete;
    const bool damaged = built->damaged;
    const bool raw_file = editor->file && vantrel_io::read_magic(*editor->file);
    vantrel_core::photo::SourceFacts facts{built->as_shot_white, built->make, built->lens_table, built->recipe, raw_file};

    const bool had_photo = editor->open != nullptr;
    // Read before the open photo is replaced; place_view needs the old width to scale the zoom.
    const std::uint32_t previous_width = had_photo ? editor->open->width() : 0;
    editor->open = std::make_shared<OpenPhoto>(
        OpenPhoto{vantrel_core::photo::Photo{std::move(*built), std::move(facts), *editor->gpu},
                  photo->kind == LoadKind::Preview});
    editor->full_render = true;
    // A large photo's first chain (every stage, a preview made from the whole photo) is long
    // GPU work: it renders in slices before the first frame. A small one's is drawn at once.
    editor->render_chain_first = std::uint64_t{editor->open->width()} * editor->open->height() > kChainFirstPixels;
    const auto width = editor->open->width(), height = editor->open->height();
    base::log::info(kTarget, "{} ({}): {}x{} px, decode {}, GPU upload/develop + process {}", photo->file_name,
                    kind_name(photo->kind), width, height, duration_text(decode_time), duration_text(develop_time));

    // The order matters: the crop starts from the whole image, the view is placed on it, and only
    // then does a final decode restore its saved edit. A preview keeps the default crop.
    reset_crop(*editor, width, height);
    crop::push_crop(*editor, *window);
    const auto carried = place_view(*editor, photo->kind, had_photo, previous_width);
    if (photo->kind == LoadKind::Final) {
        restore_photo(*editor, *window, *photo);
        // The saved crop and turn came with the edit: the carried view fills what they leave.
        if (carried) carry_view(*editor, *carried);
    }
    editor->edit_changed = true;
    editor->view_changed = true;
    editor->histogram_changed = true;
    push_photo_details(*editor, *window, description);
    profiling::tell_photo_loaded(*editor, photo->file_name, raw_layout, decode_time, develop_time);

    auto& state = ui::globals::UiGlobals::of(*window).get<ui::globals::EditorState>();
    const QString name = QString::fromStdString(photo->file_name);
    // Said once, and gone a few seconds later: the status must not cover the photo for good.
    if (photo->kind == LoadKind::Final)
        show_status(state, QStringLiteral("Opened %1 · decoded in %2 ms · developed on GPU in %3 ms")
                               .arg(name)
                               .arg(whole_ms(decode_time))
                               .arg(whole_ms(develop_time)));
    else
        show_status(state, QStringLiteral("%1 · showing embedded preview (%2 ms) · developing RAW on the GPU…")
                               .arg(name)
                               .arg(whole_ms(decode_time)));
    // A cut-off file shows what it holds; the grey part is said to be missing, not the photo's.
    if (incomplete) {
        if (damaged) base::log::warn(kTarget, "{} is damaged", photo->file_name);
        else base::log::warn(kTarget, "{} ends before the whole photo", photo->file_name);
        show_notice(*window, QString::fromStdString(fmt::format(fmt::runtime(vantrel_core::photo::incomplete_title), name.toStdString())),
                    QString::fromUtf8(vantrel_core::photo::incomplete_text_of(damaged)));
    }
    window->set_photo_state(3);
    sync_tool_panels(*editor, *window);
    // Used up by the first result shown, so a full decode that follows a preview doesn't switch
    // the screen a second time.
    if (editor->enter_editor) {
        editor->enter_editor = false;
        window->set_editor_showing(true);
    }
    // After a preview the load is still under way, so the pause and the way back to the library
    // stay in place until the final decode.
    if (photo->kind == LoadKind::Final) {
        mark_loaded(*editor);
        editor->return_to_library = false;
    }
    const std::uint64_t generation = editor->load_generation;
    const bool final_decode = photo->kind == LoadKind::Final;
    editor.release();
    frame::request_frame(cell);
    if (final_decode) {
        bool download = false;
        {
            // A fresh borrow, since the first was released for request_frame; it ends before
            // reload_film_luts, which takes the cell.
            auto again = cell->borrow_mut();
            if (again->window) download = offer_film_looks(*again, *again->window);
        }
        if (download) film::reload_film_luts(cell);
    }
    // The frame has only been requested so far, so the placeholder stays for another 400 ms.
    ui_timers().once(Millis{400}, [weak = std::weak_ptr<EditorCell>(cell), generation] { hide_placeholder(weak, generation); });
}

}  // namespace vantrel::editor::load
