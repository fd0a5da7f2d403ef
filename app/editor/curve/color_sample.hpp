#pragma once
// The colour-shift tool's picker: the colour under a canvas point, its OKLab hue on the hue-centre
// slider's scale, and the click and hover handlers that use it.
#include "app/editor/editor.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace vantrel::editor::color_shift {

inline constexpr std::uint32_t kPickerSide = 1024;

struct ColorSample {
    // The hue on the slider's scale (OKLab hue − 29°, 0 … 360); none for a neutral colour.
    std::optional<float> hue;
    std::array<std::uint8_t, 3> rgb{};
};

// Classifies an 8-bit sRGB colour: coloured when its OKLab chroma is 0.02 or more.
ColorSample classify(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// The pixel under the canvas point (logical pixels) on the picker's rendering, made (at most
// 1024 × 1024) when none is kept; none off the photo.
std::optional<ColorSample> sample_at(Editor& editor, float x, float y);

// A click of the armed picker (not the white-balance one). False when it missed the photo.
bool pick_color(Editor& editor, ui::MainWindowRoot& window, float x, float y);
// The swatch under the pointer; true when a frame is due (sampling had to render).
bool hover_pick(Editor& editor, ui::MainWindowRoot& window, float x, float y);

}  // namespace vantrel::editor::color_shift
