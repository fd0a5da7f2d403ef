#pragma once
// The colour-shift tool's picker: the colour under a canvas point, its OKLab hue on the hue-centre
// slider's scale, and the click and hover handlers that use it.
#include "app/editor/editor.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace vantrel::image_develop::color_shift {

inline constexpr std::uint32_t kPickerSide = 1024;

struct ColorSample {
    // The hue on the slider's scale (OKLab hue − 29°, 0 … 360); none for a neutral colour.
    std::optional<float> hue;
    std::array<std::uint8_t, 3> rgb{};
};

// Classifies an 8-bit sRGB colour: coloured when its OKLab chroma is 0.02 or more.
ColorSample classify(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// The mean colour of the 5 × 5 block around (col, row), clipped to the image; none outside it.
std::optional<ColorSample> block_mean(const irisel::RgbaImage8& image, std::int64_t col, std::int64_t row);

// The colour under the canvas point (logical pixels) on a picture of the photo rendered without
// colour shifts (at most 1024 × 1024), made again whenever the edit, the look or the mask paint
// changed since it was made; none without a photo or off it.
std::optional<ColorSample> sample_at(editor::Editor& editor, float x, float y);

// A click of the armed picker (not the white-balance one). False when it missed the photo.
bool pick_color(editor::Editor& editor, ui::MainWindowRoot& window, float x, float y);
// The swatch under the pointer; true when a frame is due (sampling had to render).
bool hover_pick(editor::Editor& editor, ui::MainWindowRoot& window, float x, float y);

}  // namespace vantrel::image_develop::color_shift
