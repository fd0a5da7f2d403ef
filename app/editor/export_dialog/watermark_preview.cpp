/*
 * Keeps the dialog's watermark preview in step with its controls. A request copies the options on
 * the UI thread, draws them in a job, and hands the picture back to the UI thread to be shown. A
 * generation number travels with each request, so a slow drawing can't replace a newer one.
 */
#include "app/editor/export_dialog/watermark_preview.hpp"

#include "app/editor/export_dialog/dialog.hpp"
#include "app/editor/export_dialog/read_options.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/threads.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "base/log.hpp"
#include "base/unicode.hpp"

#include <fmt/format.h>

#include <utility>

namespace vantrel::editor::export_dialog {
// An empty picture is passed on like any other, which clears the preview. The image is set last,
// after the aspect and flags that belong to it.
void show_watermark(ui::MainWindowRoot& window, const WatermarkPicture& picture) {
    auto& dialogs = ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>();
    dialogs.set_watermark_aspect(picture.aspect);
    dialogs.set_watermark_is_graphic(picture.graphic);
    dialogs.set_watermark_is_vertical(picture.vertical);
    dialogs.set_watermark_image(picture.image);
}

void refresh_preview(Editor& editor, ui::MainWindowRoot& window, std::optional<std::string> font) {
    const auto& settings = ui::globals::UiGlobals::of(window).get<ui::globals::SettingsState>();
    // The controls are read as they stand, stored or not; only the graphic's path comes from the
    // stored record.
    auto mark = read_options(settings, editor.settings.export_options.watermark.graphic);
    // Replaces the font in this copy alone, so previewing a font leaves the chosen one as it was.
    if (font) mark.font = std::move(*font);
    const std::uint64_t generation = next_watermark_generation();
    // The job owns its copy of the mark and captures neither editor nor window; those arrive as
    // arguments once the result is back on the UI thread.
    threads::start_job([mark = std::move(mark), generation] {
        auto picture = watermark_picture(mark);
        // Only a graphic fails to draw: said as the picker says one it can't use.
        std::optional<QString> failure;
        if (!picture) {
            base::log::warn(kTarget, "Couldn't draw the watermark preview: {}", picture.error().full());
            const std::string name = mark.graphic ? base::lossy_utf8(mark.graphic->filename().native()) : std::string();
            // The cause, when there is one, says why without repeating the outer text, as the file
            // name is put in front here.
            const base::Error& reason = picture.error().source() ? *picture.error().source() : picture.error();
            failure = QString::fromStdString(fmt::format("{}: {}", name, reason.full()));
            // Assigned only after the texts are built, since it ends the error that `reason`
            // refers to. The move out of `picture` below needs a value in it.
            picture = WatermarkPicture{};
        }
        shared::hand_to_ui(shared::Job([picture = std::move(*picture), failure = std::move(failure), generation](
                                           Editor&, ui::MainWindowRoot& window) {
            // If font row 3 finishes after row 4 was requested, its picture and its failure notice
            // are both dropped.
            if (generation != watermark_generation()) return;
            show_watermark(window, picture);
            if (failure) show_notice(window, QStringLiteral("Can't use this graphic"), *failure);
        }));
    });
}

void preview_font(Editor& editor, ui::MainWindowRoot& window, int index) {
    const auto& fonts = ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>().font_choices()->rows();
    std::optional<std::string> font;
    // With 5 fonts, rows 0 to 4 name one; -1 or 5 leaves `font` empty, and the refresh then uses
    // the chosen font.
    if (index >= 0 && index < fonts.size()) font = fonts[index].toString().toStdString();
    refresh_preview(editor, window, std::move(font));
}

}  // namespace vantrel::editor::export_dialog
