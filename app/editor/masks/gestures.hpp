#pragma once
// Pointer gestures over the canvas on the selected mask: brush strokes painted into its canvas
// layer as the pointer moves, linear and radial shapes drawn from the press.
#include "app/editor/editor.hpp"
#include "app/editor/masks/strokes.hpp"

#include <array>
#include <cstdint>

namespace vantrel::image_develop::masks::gestures {

inline constexpr std::uint8_t kPress = 0, kMove = 1, kRelease = 2;

// Brush settings as MasksState holds them: size in thousandths of the long side, hardness and
// flow in percent.
struct Brush {
    float size = 40;
    float hardness = 50;
    float flow = 100;
    bool erase = false;
};

// One pointer event at (x, y), logical pixels from the canvas's top-left corner.
void on_pointer(editor::Editor& editor, float x, std::uint8_t phase, float y, const Brush& brush);

}  // namespace vantrel::image_develop::masks::gestures
