#pragma once
// One frame of the editor: canvas geometry, the edit handed to the engine, the viewport, the
// zoom texts and the histogram.
#include "app/editor/editor.hpp"

namespace vantrel::editor::frame {

// Called by the frame with the editor borrowed; true asks for another frame one refresh later.
bool render_display(Editor& editor, ui::MainWindowRoot& window);

// The zoom text for a view scale (photo pixels per canvas pixel).
QString zoom_text(float scale);

// A logical length in physical pixels, as the canvas sizes are kept.
std::uint32_t to_physical(double logical, float factor);

// The preview size to ask the engine for on this canvas; none for full resolution.
std::optional<std::pair<std::uint32_t, std::uint32_t>> preview_request(std::uint32_t canvas_width,
                                                                        std::uint32_t canvas_height,
                                                                        std::uint32_t input_width,
                                                                        std::uint32_t input_height);

}  // namespace vantrel::editor::frame
