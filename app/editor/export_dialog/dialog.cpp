/*
 * Fills the export dialog from either the open photo or the library's selection, and keeps its
 * parts current while it shows. All UI state is touched on the UI thread; previews, file sizes,
 * fonts and graphics are worked out on the render worker or a job thread and come back through
 * `shared::hand_to_ui`. An opening raises the estimate generation, and late previews and sizes
 * that carry an older one are dropped. `editor.export_list` has to be filled or cleared before the
 * size fields are, because its length decides how they are worked out.
 */
#include "app/editor/export_dialog/dialog.hpp"

#include "app/editor/export_dialog/estimate.hpp"
#include "app/editor/export_dialog/export_size.hpp"
#include "app/editor/export_dialog/watermark_preview.hpp"
#include "app/editor/frame/request_frame.hpp"
#include "app/editor/render_worker/render_worker.hpp"
#include "app/editor/when_idle.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/navigation/navigation.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/threads.hpp"
#include "app/library/model/library.hpp"
#include "app/platform/platform.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "base/files.hpp"
#include "base/log.hpp"
#include "base/unicode.hpp"
#include "records/edit/crop/extract.hpp"
#include "records/edit/geometry.hpp"
#include "core/os/config_dir.hpp"
#include "core/look/stage_parameters.hpp"
#include "core/photo/export/photo_export.hpp"
#include "core/photo/graphic_codecs.hpp"
#include "core/photo/photo_size.hpp"
#include "engine/overlay/graphic.hpp"
#include "io/export/watermark.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>
#include <thread>

namespace vantrel::editor::export_dialog {
namespace {

// Watermark graphics are small pictures; anything larger is refused before it is read whole.
constexpr std::uint64_t kGraphicLimit = 256u << 20;

// For names on screen and in the log only: files are opened by the path itself, since replaced
// bytes would no longer name the same file.
std::string lossy(const std::filesystem::path& path) { return base::lossy_utf8(path.native()); }

std::uint32_t source_side(float length) {
    const double v = std::round(static_cast<double>(length));
    // Written as a negation so that NaN ends here too, along with negative lengths and those that
    // round to 0. The result is at least 1, which lets a caller divide by it.
    if (!(v >= 1)) return 1;
    // Capped before the cast, since converting a double beyond the 32-bit range is undefined.
    return static_cast<std::uint32_t>(std::min(v, static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
}

// 8-bit RGB rows of an 8-bit RGBA image, as the size measurement takes them.
std::vector<std::uint8_t> rgb_rows(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(rgba.size() / 4 * 3);
    // Alpha is dropped, not blended in, and trailing bytes short of a whole pixel are ignored: 8
    // bytes of RGBA give 6 of RGB, which is just what was reserved.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    return rgb;
}

// The open photo's preview as the render worker makes it: fitted within 1600 × 1600, cut to the
// crop, as a UI image and as the RGB rows the estimate measures.
struct Preview {
    QImage image;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgb;
};

// Runs on the render worker with the worker's own photo, which takes on the edit before it is
// rendered. None when the rendering or its cropped part is empty, or when the samples aren't
// 8-bit.
std::optional<Preview> render_preview(vantrel_core::photo::Photo& photo, const vantrel_core::edit::Edit& edit,
                                      const vantrel_core::look::LookContext& looks, irisel::OutputSpace gamut,
                                      irisel::OutputSpace display) {
    vantrel_core::photo::apply_edit(photo, edit, looks);
    auto rendered = photo.source.pipeline.render_fitting(1600, 1600, gamut, display);
    if (rendered.width == 0 || rendered.height == 0) return std::nullopt;
    const auto size = photo.source.pipeline.image_size();
    // The crop is scaled twice: here to the pipeline's image size, for the whole-photo test, and
    // below to the preview's size, for the cut. A crop 3000 wide in a 6000-wide photo is 800 wide
    // in a 1600-wide preview.
    const auto crop = edit.crop.rescaled(size.width, size.height);
    auto preview = vantrel_core::image::Image::rgba8(rendered.width, rendered.height, std::move(rendered.samples));
    if (!vantrel_core::edit::is_whole_photo(crop))
        preview = vantrel_core::edit::crop::extract(crop.rescaled(preview.width, preview.height), preview);
    const auto* samples = std::get_if<std::vector<std::uint8_t>>(&preview.samples);
    if (!samples || preview.width == 0 || preview.height == 0) return std::nullopt;
    return Preview{picture_of(preview.width, preview.height, *samples), preview.width, preview.height, rgb_rows(*samples)};
}

// The size fields for a photo of that size (none: not known yet), noted with the size they stand for.
void show_size(Editor& editor, ui::globals::SettingsState& settings,
               std::optional<std::pair<std::uint32_t, std::uint32_t>> photo, float aspect) {
    // `several` matters for a long edge beyond the photo's own size. With 2048 asked for and a
    // 1200 × 800 photo, a single export shows 1200 × 800, while a list of several shows 2048 ×
    // 1365, as its other photos may be larger.
    const auto& size = editor.settings.export_options.size;
    const bool several = editor.export_list.size() > 1;
    editor.export_size_shown = ExportSizeShown{push_export_size(settings, size, photo, aspect, several), size};
}

// Back on the UI thread: the preview of the opening that is still the latest fills the dialog,
// and its measurement starts.
void show_preview(Editor& editor, ui::MainWindowRoot& window, Preview preview, std::uint64_t generation,
                  std::pair<std::uint32_t, std::uint32_t> source) {
    // The dialog may have been opened again while the worker rendered; this preview would then
    // overwrite the newer opening's picture and proportions.
    if (generation != estimate_generation()) return;
    auto& globals = ui::globals::UiGlobals::of(window);
    auto& dialogs = globals.get<ui::globals::DialogsState>();
    dialogs.set_export_preview(preview.image);
    // The proportions of what is exported (the crop in pixels), not of the preview, which is
    // rounded to a smaller size.
    const float aspect = static_cast<float>(source.first) / static_cast<float>(std::max(source.second, 1u));
    dialogs.set_export_aspect(aspect);
    show_size(editor, globals.get<ui::globals::SettingsState>(), source, aspect);
    // The RGB rows move into the job, so no pixels are copied, and the generation goes along for
    // `take_estimate` to check once more when the measurement is done.
    EstimateJob job{preview.width, preview.height, std::move(preview.rgb), generation};
    threads::start_job([job = std::move(job)]() mutable { estimate_size(std::move(job)); });
}

// The editor page's side: the dialog opens at once with the crop's size; the preview (the open
// photo rendered small on the render worker, cut to its crop) follows, and with it the size
// estimate. False when no photo is open.
bool open_for_open_photo(Editor& editor, ui::MainWindowRoot& window) {
    // Every check comes before the first change to the dialog, so a false return leaves it as it
    // was.
    if (!editor.open || !editor.looks || !editor.render_worker) return false;
    const auto key = render_worker::key_of(editor);
    if (!key) return false;
    auto& open = *editor.open;
    const auto space = [](vantrel_core::options::OutputSpace s) {
        return s == vantrel_core::options::OutputSpace::DisplayP3 ? irisel::OutputSpace::display_p3
                                                                  : irisel::OutputSpace::srgb;
    };
    // Scaled to the open photo's full size, so the two sides below are the crop in the photo's own
    // pixels, not the preview's.
    const auto crop = editor.edit.crop.rescaled(open.width(), open.height());
    const std::uint32_t source_w = source_side(crop.rect.x1 - crop.rect.x0);
    const std::uint32_t source_h = source_side(crop.rect.y1 - crop.rect.y0);

    auto& dialogs = ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>();
    // The dialog's property is a signed int: a side above its maximum is held there, where a plain
    // cast would turn it negative.
    dialogs.set_export_source_width(static_cast<int>(std::min<std::uint32_t>(source_w, std::numeric_limits<int>::max())));
    dialogs.set_export_source_height(static_cast<int>(std::min<std::uint32_t>(source_h, std::numeric_limits<int>::max())));
    // What an earlier opening for a library list left is cleared. The export list has to be empty
    // before `fill_size_and_fonts` runs below, as `show_size` reads its length.
    dialogs.export_photos()->set_rows({});
    dialogs.set_export_preview({});
    dialogs.set_export_photo_count(1);
    dialogs.set_export_batch(false);
    editor.export_list.clear();
    dialogs.set_export_estimate_ready(false);

    // From here on, results still on their way for an earlier opening no longer match and are
    // dropped when they arrive.
    const std::uint64_t generation = next_estimate_generation();
    const std::pair source{source_w, source_h};
    // The worker gets its own copies of the edit, the looks and the colour spaces, so it never
    // reads the `Editor`, which the UI thread may be changing meanwhile.
    editor.render_worker->post(
        *key, [edit = editor.edit, looks = *editor.looks, gamut = space(editor.settings.export_options.space),
               display = space(editor.settings.display_space), generation, source](render_worker::Opened photo) {
            if (!photo) {
                base::log::warn(kTarget, "No preview for the export dialog: {}", photo.error().full());
                return;
            }
            auto preview = render_preview(**photo, edit, looks, gamut, display);
            // Without a preview no measurement starts either: the dialog stays usable with the
            // crop's size, but has no estimate.
            if (!preview) return;
            shared::hand_to_ui(shared::Job([preview = std::move(*preview), generation, source](
                                               Editor& editor, ui::MainWindowRoot& window) mutable {
                show_preview(editor, window, std::move(preview), generation, source);
            }));
        });
    // Until the preview comes, the crop's own proportions.
    fill_size_and_fonts(editor, window, source, static_cast<float>(source_w) / static_cast<float>(source_h));
    return true;
}

// The pixel size a batch's photo is exported at: the size its file holds (a camera file's as its
// RAW engine develops it), cut to its stored crop. None for a file that can't be read.
std::optional<std::pair<std::uint32_t, std::uint32_t>> exported_size(const std::filesystem::path& path,
                                                                     const std::optional<vantrel_core::edit::Edit>& edit,
                                                                     vantrel_core::edit::RawEngine raw_engine) {
    // The edit's own RAW engine, when it has one, is passed beside the one from the settings,
    // since the size a camera file develops to can depend on the engine.
    auto size = vantrel_core::photo::photo_size(path, raw_engine, edit ? edit->raw_engine : std::nullopt);
    if (!size) return std::nullopt;
    if (edit && !vantrel_core::edit::is_whole_photo(edit->crop)) {
        // The stored crop is brought to the size just read before its sides are taken: a crop over
        // half the width and the full height of a 6000 × 4000 photo gives 3000 × 4000.
        const auto crop = edit->crop.rescaled(size->first, size->second);
        size = std::pair{source_side(crop.rect.x1 - crop.rect.x0), source_side(crop.rect.y1 - crop.rect.y0)};
    }
    return size;
}

// A thumbnail's proportions are rounded to its small size: the first photo's own exported size,
// read on a job thread, replaces them in the size fields, so that they show what is written.
// Fields the user changed meanwhile (`shown` is what they held) are left as they are.
void measure_first_photo(const Editor& editor, std::filesystem::path path, std::uint64_t generation,
                         ExportSizeFields shown) {
    // Cloned on the UI thread, so the job has a store of its own and doesn't reach into the
    // editor. Without one the photo is measured as unedited.
    std::optional<vantrel_store::EditStore> store;
    if (editor.store) store = editor.store->clone();
    threads::start_job([path = std::move(path), store = std::move(store), generation, shown,
                        raw_engine = editor.settings.raw_engine] {
        const auto edit = store ? vantrel_store::load_edit(*store, path) : std::nullopt;
        const auto size = exported_size(path, edit, raw_engine);
        // An unreadable file changes nothing: the fields keep the proportions of the thumbnail.
        if (!size) return;
        shared::hand_to_ui(shared::Job([size = *size, generation, shown](Editor& editor, ui::MainWindowRoot& window) {
            auto& globals = ui::globals::UiGlobals::of(window);
            auto& dialogs = globals.get<ui::globals::DialogsState>();
            // The answer counts only while the opening that asked for it is the latest and the
            // dialog still shows a library list.
            if (generation != estimate_generation() || !dialogs.export_batch()) return;
            const float aspect = static_cast<float>(size.first) / static_cast<float>(size.second);
            dialogs.set_export_aspect(aspect);
            auto& settings = globals.get<ui::globals::SettingsState>();
            // Rebuilt in the member order of `ExportSizeFields` from what the UI holds now.
            // Negative entries become 0 first, as the cast would turn them into huge sizes.
            const ExportSizeFields now{settings.export_resize(), settings.export_keep_proportions(),
                                       static_cast<std::uint32_t>(std::max(0, settings.export_long_edge())),
                                       static_cast<std::uint32_t>(std::max(0, settings.export_exact_height()))};
            // Equal fields mean the user has changed nothing since. A 256 × 171 thumbnail, for
            // one, gives 2048 × 1368 for a long edge of 2048; the 6000 × 4000 photo behind it
            // corrects that to 2048 × 1365.
            if (now == shown) show_size(editor, settings, size, aspect);
        }));
    });
}

using PhotoList = std::vector<std::pair<std::filesystem::path, std::optional<QImage>>>;

// The selected photos in view order, else the current one; each with its thumbnail when it has one.
PhotoList library_photos(const library::Library& library) {
    PhotoList photos;
    const auto add = [&](std::size_t index) {
        std::optional<QImage> image;
        // The thumbnail slots can be fewer than the photos; a photo beyond them is listed without
        // a picture.
        if (index < library.thumbnail_slots.size()) image = library.thumbnail_slots[index].image;
        photos.emplace_back(library.photos[index].path, std::move(image));
    };
    // `view` holds indices into `photos`, and `selected` is indexed by photo as well, so walking
    // `view` gives the order on screen. A selected photo that the view leaves out isn't exported.
    for (std::size_t index : library.view)
        if (index < library.selected.size() && library.selected[index] && index < library.photos.size()) add(index);
    // `current` is a position in `view`, not an index into `photos`, hence the two range checks
    // and the double lookup. With nothing selected and no current photo the list stays empty.
    if (photos.empty() && library.current && *library.current < library.view.size() &&
        library.view[*library.current] < library.photos.size())
        add(library.view[*library.current]);
    return photos;
}

// The watermark preview is refreshed before the open flag is set, so the dialog doesn't appear
// with the one from last time.
void show_dialog(Editor& editor, ui::MainWindowRoot& window) {
    refresh_preview(editor, window);
    ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>().set_export_dialog_open(true);
}

}  // namespace

// The inner block ends the borrow before `request_frame`, which is given the cell itself. On the
// editor page the borrow is released by hand for the same reason, before `when_idle` takes the
// cell.
void open(const std::shared_ptr<EditorCell>& cell) {
    {
        auto editor = cell->borrow_mut();
        if (std::this_thread::get_id() != editor->ui_thread || !editor->window) return;
        auto& window = *editor->window;
        if (window.editor_showing()) {
            // A busy editor (the photo developing, a download, Show Original held) opens the
            // dialog once it is idle, for the same photo.
            editor.release();
            when_idle(
                cell,
                [](Editor& e, ui::MainWindowRoot& w) {
                    // The wait may have been long, so the photo is looked up only now; if none is
                    // open any more, the dialog stays closed.
                    if (open_for_open_photo(e, w)) show_dialog(e, w);
                },
                [](Editor&, ui::MainWindowRoot&) {});
            return;
        }
        // Without a library the dialog still opens, with an empty list and a count of 0.
        open_for_photos(*editor, window, editor->library ? library_photos(*editor->library) : PhotoList{});
        show_dialog(*editor, window);
    }
    frame::request_frame(cell);
}

void open_for_photos(Editor& editor, ui::MainWindowRoot& window,
                     std::vector<std::pair<std::filesystem::path, std::optional<QImage>>> photos) {
    // Proportions for a list without any thumbnail. Otherwise the first usable thumbnail decides,
    // even if it isn't the first photo's, until `measure_first_photo` brings the real size.
    float aspect = 1.5f;
    for (const auto& [path, image] : photos)
        if (image && !image->isNull()) {
            aspect = static_cast<float>(image->width()) / static_cast<float>(std::max(image->height(), 1));
            break;
        }
    QVariantList rows;
    editor.export_list.clear();
    // Rows and `export_list` grow in step, a photo without a thumbnail getting an empty image:
    // `remove_photo` relies on one index meaning the same photo in both.
    for (auto& [path, image] : photos) {
        const auto name = path.has_filename() ? lossy(path.filename()) : std::string();
        rows.push_back(QVariantMap{{QStringLiteral("thumbnail"), image ? QVariant(*image) : QVariant(QImage())},
                                   {QStringLiteral("name"), QString::fromStdString(name)}});
        editor.export_list.push_back(path);
    }
    auto& dialogs = ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>();
    dialogs.export_photos()->set_rows(rows);
    dialogs.set_export_preview({});
    // 0 × 0 stands for a source size that isn't known; the list's photos can all differ.
    dialogs.set_export_source_width(0);
    dialogs.set_export_source_height(0);
    dialogs.set_export_photo_count(static_cast<int>(photos.size()));
    dialogs.set_export_batch(true);
    const std::uint64_t generation = next_estimate_generation();
    // Stays false for a list, as no preview is rendered here and so no measurement is started.
    dialogs.set_export_estimate_ready(false);
    fill_size_and_fonts(editor, window, std::nullopt, aspect);
    // These are the fields `fill_size_and_fonts` has just shown, worked out again from the same
    // inputs for the later comparison. `several` can be left out: it has no effect while the
    // photo's size is unknown.
    if (!photos.empty())
        measure_first_photo(editor, photos.front().first, generation,
                            export_size_fields(editor.settings.export_options.size, std::nullopt, aspect));
}

void remove_photo(Editor& editor, ui::MainWindowRoot& window, int index) {
    const auto i = static_cast<std::size_t>(std::max(index, 0));
    if (i >= editor.export_list.size()) return;
    // The list the export works from is changed first; the dialog's rows follow at the same index,
    // and the count is taken from the list, not from the rows.
    editor.export_list.erase(editor.export_list.begin() + static_cast<std::ptrdiff_t>(i));
    auto& dialogs = ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>();
    QVariantList rows = dialogs.export_photos()->rows();
    if (static_cast<qsizetype>(i) < rows.size()) rows.removeAt(static_cast<qsizetype>(i));
    dialogs.export_photos()->set_rows(rows);
    dialogs.set_export_photo_count(static_cast<int>(editor.export_list.size()));
}

void fill_size_and_fonts(Editor& editor, ui::MainWindowRoot& window,
                         std::optional<std::pair<std::uint32_t, std::uint32_t>> photo, float aspect) {
    auto& globals = ui::globals::UiGlobals::of(window);
    auto& dialogs = globals.get<ui::globals::DialogsState>();
    dialogs.set_export_aspect(aspect);
    show_size(editor, globals.get<ui::globals::SettingsState>(), photo, aspect);
    const std::string font = editor.settings.export_options.watermark.font;
    const QString name = QString::fromStdString(font);
    auto* choices = dialogs.font_choices();
    // More than one choice means the system's fonts were already listed. Before that the setting's
    // font is the sole choice, which is enough to show the dialog while a job lists the rest.
    if (choices->count() > 1) {
        // `indexOf` gives -1 for a font that isn't in the list; the first entry is chosen then.
        dialogs.set_font_index(std::max(0, static_cast<int>(choices->rows().indexOf(QVariant(name)))));
    } else {
        choices->set_rows({QVariant(name)});
        dialogs.set_font_index(0);
        threads::start_job([font] { list_fonts(font); });
    }
    dialogs.set_fonts_ready(true);
}

std::vector<std::string> font_names(const std::string& current) {
    // Has to come before `fonts()` is read on the next line.
    vantrel_io::export_::watermark::ensure_fonts();
    auto names = irisel::overlay::font_families(vantrel_io::export_::watermark::fonts());
    // A saved font that isn't installed here still gets an entry, at index 0, so the dialog can
    // show it as the current choice.
    if (std::find(names.begin(), names.end(), current) == names.end()) names.insert(names.begin(), current);
    return names;
}

// Only the names leave this thread; the UI's font model is touched in `show_fonts` alone.
void list_fonts(std::string current) {
    auto names = font_names(current);
    shared::hand_to_ui(shared::Job([names = std::move(names)](Editor&, ui::MainWindowRoot& window) {
        show_fonts(window, names);
    }));
}

void show_fonts(ui::MainWindowRoot& window, const std::vector<std::string>& names) {
    auto& globals = ui::globals::UiGlobals::of(window);
    auto& dialogs = globals.get<ui::globals::DialogsState>();
    // Read from the UI now, not taken from the job's start: the user may have picked another font
    // while the list was made.
    const QString current = globals.get<ui::globals::SettingsState>().watermark_font();
    QVariantList rows;
    for (const auto& name : names) rows.push_back(QString::fromStdString(name));
    dialogs.font_choices()->set_rows(rows);
    dialogs.set_font_index(std::max(0, static_cast<int>(rows.indexOf(QVariant(current)))));
}

// Nothing is written until the file has been read within the size limit and loaded as a graphic,
// so a failed choice leaves no copy behind.
base::Result<std::filesystem::path> keep_graphic_file(const std::filesystem::path& chosen,
                                                      const std::optional<std::filesystem::path>& config) {
    auto bytes = base::read_file(chosen, kGraphicLimit);
    if (!bytes) return std::unexpected(bytes.error());
    const std::span<const std::byte> data(reinterpret_cast<const std::byte*>(bytes->data()), bytes->size());
    // Loaded only as a test; the graphic itself is discarded.
    if (auto graphic = irisel::overlay::Graphic::load(data, vantrel_core::photo::graphic_codecs()); !graphic) return base::fail(graphic.error().message());
    if (!config) return base::fail("no folder for the app's data");
    const auto folder = *config / "Watermarks";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return base::fail("couldn't create the folder for watermarks", base::Error(error.message()));
    // `equivalent` compares the folders on disk, not their spelling, so a path through a link is
    // recognised too. If the comparison fails, the file is copied like any other.
    if (chosen.has_parent_path() && std::filesystem::equivalent(chosen.parent_path(), folder, error) && !error)
        return chosen;
    if (!chosen.has_filename()) return base::fail("not a file");
    const auto target = folder / chosen.filename();
    // The bytes already read and checked are what is kept: the file isn't opened a second time.
    if (auto written = base::write_file_atomic(target, *bytes); !written)
        return base::fail("couldn't copy it", written.error());
    base::log::info(kTarget, "Watermark graphic kept as {}", lossy(target));
    return target;
}

// The borrow serves the two checks and ends with the inner block. The job then gets just the path
// and the configuration folder, which is looked up here, before the thread starts.
void keep_graphic(const std::shared_ptr<EditorCell>& cell, const std::filesystem::path& chosen) {
    {
        auto editor = cell->borrow();
        if (std::this_thread::get_id() != editor->ui_thread || !editor->window) return;
    }
    // The graphic (up to 256 MiB) is read, checked and copied on a job thread: a PNG or GIF as far
    // as its header and data go (it is decoded where it is drawn, at the size it is drawn), the
    // other rasters decoded by the photo decoders.
    threads::start_job([chosen, config = vantrel_core::os::config_dir()] {
        auto kept = keep_graphic_file(chosen, config);
        // A failure travels back as well as a success, since the notice has to be shown on the UI
        // thread.
        shared::hand_to_ui(shared::Job([chosen, kept = std::move(kept)](Editor& editor, ui::MainWindowRoot& window) {
            use_graphic(editor, window, chosen, kept);
        }));
    });
}

void use_graphic(Editor& editor, ui::MainWindowRoot& window, const std::filesystem::path& chosen,
                 const base::Result<std::filesystem::path>& kept) {
    const std::string name = chosen.has_filename() ? lossy(chosen.filename()) : std::string();
    // On failure the settings aren't touched, so the earlier watermark graphic stays in use.
    if (!kept) {
        show_notice(window, QStringLiteral("Can't use this graphic"),
                    QString::fromStdString(fmt::format("{}: {}", name, kept.error().full())));
        return;
    }
    // The settings keep the full path of the kept file, while the dialog shows only the chosen
    // file's name. The preview is refreshed last, when the new path is in place.
    editor.settings.export_options.watermark.graphic = *kept;
    editor.settings.save();
    ui::globals::UiGlobals::of(window).get<ui::globals::SettingsState>().set_watermark_graphic(QString::fromStdString(name));
    refresh_preview(editor, window);
}

void choose_graphic(const std::shared_ptr<EditorCell>& cell, const platform::Platform& platform) {
    // Held weakly: the file dialog can outlast the editor, and a choice made after that is
    // ignored.
    platform.pick_watermark_graphic([weak = std::weak_ptr<EditorCell>(cell)](std::filesystem::path chosen) {
        if (auto cell = weak.lock()) keep_graphic(cell, chosen);
    });
}

void open_photo_prompt(const std::shared_ptr<EditorCell>& cell, const platform::Platform& platform) {
    // This callback holds the cell itself, so the editor lives at least as long as the callback
    // does.
    platform.pick_photos([cell](std::filesystem::path chosen) { navigation::go_to_photo(cell, std::move(chosen)); });
}

}  // namespace vantrel::editor::export_dialog
