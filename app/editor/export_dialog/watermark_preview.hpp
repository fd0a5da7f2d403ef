#pragma once
// The watermark the export previews draw: rendered off the UI thread by io's watermark rendering
// from the watermark options the dialog shows, then handed to DialogsState. Only the newest
// request is shown.
#include "app/editor/editor.hpp"
#include "app/editor/export_dialog/watermark_picture.hpp"

#include <optional>
#include <string>

namespace vantrel::editor::export_dialog {

void show_watermark(ui::MainWindowRoot& window, const WatermarkPicture& picture);

// Renders the watermark the dialog's options describe, with the font `font` in place of the
// chosen one when given. UI thread.
void refresh_preview(Editor& editor, ui::MainWindowRoot& window, std::optional<std::string> font = std::nullopt);
// The preview in font row `index` of the font list; a negative index (or one past the list) shows
// the chosen font again.
void preview_font(Editor& editor, ui::MainWindowRoot& window, int index);

}  // namespace vantrel::editor::export_dialog
