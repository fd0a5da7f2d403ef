/*
 * Takes a photo from a path to a decoded result on the UI thread. open_photo clears what belonged
 * to the last photo, raises the load generation, shows a placeholder and queues the full decode,
 * with an optional preview job beside it. Both routes end in a LoadedPhoto that shared::hand_to_ui
 * passes to photo_loaded_job, which calls on_photo_loaded. The two may arrive in either order, so
 * each result carries its kind and the generation it was started under. Background code works on
 * copies and shared pointers, not on the editor.
 */
#include "app/editor/load/open_photo.hpp"

#include "app/editor/render_worker/render_worker.hpp"

#include "app/editor/close_photo.hpp"
#include "app/editor/develop/push_develop_values.hpp"
#include "app/editor/edits/commit.hpp"
#include "app/editor/frame/present.hpp"
#include "app/editor/history/show_in_ui.hpp"
#include "app/editor/load/on_photo_loaded.hpp"
#include "app/editor/shared/hand_to_ui.hpp"
#include "app/editor/threads.hpp"
#include "app/editor/tools/tool_panels.hpp"
#include "app/editor/viewport/geometry.hpp"
#include "app/library/model/library.hpp"
#include "app/library/thumbnails/thumbnails.hpp"
#include "app/loader/image_loader.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/window/frame_layout.hpp"
#include "base/log.hpp"
#include "core/photo/photo_library.hpp"
#include "io/file_types.hpp"
#include "store/catalog/history_form.hpp"

#include <QPointer>

#include <thread>

namespace vantrel::editor::load {
namespace {

using library::thumbnails::Thumbnails;
using library::thumbnails::ThumbnailSource;

// The thumbnail source the loader made from a decoded RAW, taken out of the outcome.
std::optional<ThumbnailSource> take_thumbnail_source(loader::LoadOutcome& outcome) {
    if (!outcome || !outcome->raw_thumb) return std::nullopt;
    // The pointer form of any_cast gives null, not an exception, when the value has another type;
    // the result is then none, and raw_thumb is still released below.
    auto* source = std::any_cast<ThumbnailSource>(&*outcome->raw_thumb);
    std::optional<ThumbnailSource> taken;
    if (source) taken = std::move(*source);
    outcome->raw_thumb.reset();
    return taken;
}

// Runs on the loader thread: the history comes from the store there, so the UI thread never waits.
// The photo's thumbnail is made from this decode when the pipeline wants one: no second decode.
loader::Completion finish_decode(std::optional<vantrel_store::EditStore> store, std::filesystem::path path,
                                 std::string file_name, std::uint64_t generation, std::shared_ptr<Thumbnails> thumbnails,
                                 std::shared_ptr<irisel::GpuContext> gpu) {
    // The closure owns all it needs, because it runs later on another thread. It is mutable so
    // that it can move its captures into the photo, which makes it good for one call.
    return [store = std::move(store), path = std::move(path), file_name = std::move(file_name), generation,
            thumbnails = std::move(thumbnails),
            gpu = std::move(gpu)](loader::LoadOutcome outcome, std::optional<vantrel_core::edit::Edit> edit) mutable {
        // Comes first: it needs the outcome and the edit before their contents are moved into the
        // photo below.
        if (thumbnails && outcome) thumbnails->offer_decoded(path, take_thumbnail_source(outcome), edit, false);
        auto photo = std::make_shared<LoadedPhoto>();
        if (outcome) photo->decoded = std::move(outcome->source);
        else photo->decoded = std::unexpected(std::move(outcome.error()));
        photo->file_name = std::move(file_name);
        photo->saved_edit = std::move(edit);
        // A failed decode has nothing to restore, so the store is not asked. Without stored
        // history the field stays unset and opening_history begins a new one.
        if (store && photo->decoded) {
            photo->unreadable_edit = vantrel_store::unreadable_edit(*store, path);
            if (auto stored = vantrel_store::load_history(*store, path))
                photo->history = vantrel_core::edit::EditHistory::from_json(stored->json);
        }
        if (gpu && photo->decoded) start_development(*photo->decoded, *gpu);
        photo->generation = generation;
        photo->kind = LoadKind::Final;
        shared::hand_to_ui([photo = std::move(photo)]() mutable { photo_loaded_job(std::move(photo)); });
    };
}

// The rating and flag the library already knows for the photo show while it loads.
void push_known_marks(const Editor& editor, ui::MainWindowRoot& window, const std::filesystem::path& path) {
    if (!editor.library) return;
    for (const auto& photo : editor.library->photos) {
        // Entries whose marks are not known yet are passed over, so an unread rating is not shown
        // as a real one.
        if (!photo.marks_known || !library::same_path(photo.path, path)) continue;
        push_marks(window, photo.rating, photo.flag);
        return;
    }
}

}  // namespace

void start_development(vantrel_core::photo::Source& source, const irisel::GpuContext& gpu) {
    source.start_raw_development(gpu);
}

std::string_view kind_name(LoadKind kind) { return kind == LoadKind::Preview ? "Preview" : "Final"; }

std::string file_name_of(const std::filesystem::path& path) {
    const auto name = path.filename();
    // A path such as "photos/" has an empty last component, and "." or ".." names no file; all
    // three give empty text.
    if (name.empty() || name == "." || name == "..") return {};
    // Bytes that are not valid UTF-8 become replacement characters here, so the text is for
    // display and may differ from the name on disk.
    return QString::fromUtf8(name.native().data(), static_cast<qsizetype>(name.native().size())).toStdString();
}

void hold_thumbnail_decoders(Editor& editor) {
    editor.editor_loading->store(true);
    if (editor.library && editor.library->thumbnails()) editor.library->thumbnails()->set_loading_photo(true);
}

void open_photo(const std::shared_ptr<EditorCell>& cell, std::filesystem::path path, std::optional<QImage> thumbnail,
                std::optional<KeepView> keep_view) {
    // The mutable borrow lasts until the function returns, so nothing called below may borrow the
    // cell again.
    auto editor = cell->borrow_mut();
    if (std::this_thread::get_id() != editor->ui_thread) return;
    QPointer<ui::MainWindowRoot> window = editor->window;
    if (!window) return;
    auto& globals = ui::globals::UiGlobals::of(*window);
    auto& state = globals.get<ui::globals::EditorState>();

    // The photo that was open is committed before anything of it is forgotten.
    save_open_edit(*editor);
    editor->saved_edit.reset();
    editor->unreadable_edit.reset();
    // Marks left over here would be applied to the new photo by restore_photo.
    editor->marks_while_loading = {};
    editor->file_stamp.reset();
    editor->history.reset();
    editor->saved_history_revision.reset();
    editor->history_pending.reset();
    editor->history_dirty = false;
    history::show_in_ui(*editor, *window);
    editor->viewport_geometry = keep_view;
    // Copied after the increment, so this load's results match the editor until the next open.
    // With the counter at 7, two quick opens get 8 and 9; a result tagged 8 is then stale.
    const std::uint64_t generation = ++editor->load_generation;
    // The second device's copy of the photo that was open is of no more use.
    if (editor->render_worker) editor->render_worker->forget();
    // Nor is the full resolution it was rendering ahead: the new photo's work waits behind none of it.
    if (editor->gpu) editor->gpu->device.withdraw_sliced_work();
    const std::string file_name = file_name_of(path);
    base::log::info(kTarget, "Loading {}", path.string());

    const QString name = QString::fromStdString(file_name);
    window->set_photo_name(name);
    window->set_photo_stem(QString::fromStdString(ui::window::photo_stem(file_name)));
    push_photo_details(*editor, *window, {});
    window->set_engine_notice({});
    state.shooting_info()->set_rows({});
    editor->raw_engine_used.reset();
    state.set_raw_engine_notice({});
    window->set_open_error({});
    state.set_status_text(QStringLiteral("Loading %1…").arg(name));

    // A null QImage counts as no thumbnail: the placeholder is then cleared, so the last photo's
    // picture does not stay under the new name.
    if (thumbnail && !thumbnail->isNull()) {
        push_viewport_geometry(*editor, *window, *thumbnail);
        window->set_photo_state(2);
    } else {
        frame::clear_image(*window, "placeholder_image");
        window->set_photo_state(1);
    }
    editor->showing_preview = false;
    editor->full_decode_failed = false;
    reset_photo_state(*editor, *window);

    if (vantrel_core::os::photo_library::contains(path))
        state.set_status_text(QStringLiteral("Downloading %1 from %2…").arg(name, QStringLiteral("the cloud")));
    editor->file = path;
    push_known_marks(*editor, *window, path);
    sync_tool_panels(*editor, *window);

    hold_thumbnail_decoders(*editor);
    std::shared_ptr<Thumbnails> thumbnails = editor->library ? editor->library->thumbnails() : nullptr;

    // Runs beside the full decode and shares its generation; a failed preview leaves the full
    // decode untouched.
    if (editor->settings.show_embedded_raw_preview && vantrel_io::read_magic(path))
        threads::start_job([path, file_name, generation] { preview_job(path, file_name, generation); });

    if (editor->loader) {
        loader::LoadOptions options;
        options.fix_pixel_defects = editor->settings.fix_pixel_defects;
        options.raw_engine = editor->settings.raw_engine;
        std::optional<vantrel_store::EditStore> store;
        // The completion gets a clone of its own, because it reads the store on the loader thread
        // while the editor goes on using its own.
        if (editor->store) store = editor->store->clone();
        editor->loader->open(path, options, finish_decode(std::move(store), path, file_name, generation, std::move(thumbnails), editor->gpu));
    }
}

void reload_photo(const std::shared_ptr<EditorCell>& cell) {
    std::filesystem::path path;
    std::optional<QImage> thumbnail;
    {
        // The block ends this borrow before open_photo takes its mutable one; path and thumbnail
        // are brought out for that reason.
        auto editor = cell->borrow();
        if (!editor->file) return;
        path = *editor->file;
        if (editor->library && editor->library->current)
            thumbnail = editor->library->item_with_thumbnail(*editor->library->current);
    }
    open_photo(cell, std::move(path), std::move(thumbnail), std::nullopt);
}

void preview_job(std::filesystem::path path, std::string file_name, std::uint64_t generation) {
    auto preview = vantrel_core::photo::Source::embedded_preview(path);
    // There are two levels: an error is logged, while a successful but empty result means there is
    // no preview to show and ends quietly.
    if (!preview) {
        base::log::warn(kTarget, "No embedded preview: {}", preview.error().full());
        return;
    }
    if (!*preview) return;
    auto photo = std::make_shared<LoadedPhoto>();
    photo->decoded = std::move(**preview);
    photo->file_name = std::move(file_name);
    photo->generation = generation;
    photo->kind = LoadKind::Preview;
    shared::hand_to_ui([photo = std::move(photo)]() mutable { photo_loaded_job(std::move(photo)); });
}

void photo_loaded_job(std::shared_ptr<LoadedPhoto> photo) {
    // Looked up when the job runs, since the editor may have closed while the result was queued.
    auto cell = current_editor();
    if (!cell) return;
    {
        // Scoped so that the borrow is gone when on_photo_loaded takes the cell.
        auto editor = cell->borrow();
        if (std::this_thread::get_id() != editor->ui_thread || !editor->window) return;
    }
    on_photo_loaded(cell, std::move(photo));
}

}  // namespace vantrel::editor::load
