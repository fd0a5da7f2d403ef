#pragma once
// The small renderings the automatic adjustments measure: the open photo rendered from a copy of
// its edit, scaled down to fit 512 × 512 and read back as 8-bit sRGB. Each leaves the engine with
// the copy's parameters, so it marks the edit for re-applying and drops the picker's rendering.
#include "app/editor/editor.hpp"
#include "core/look/rgba_view.hpp"

#include <optional>

namespace vantrel::editor::auto_ {

inline constexpr std::uint32_t kMeasureSide = 512;
inline constexpr const char* kLogTarget = "vantrel::editor::auto";

inline vantrel_core::look::RgbaView view_of(const irisel::RgbaImage8& image) {
    return {image.samples, image.width, image.height};
}

enum class Measure : std::uint8_t {
    Tone,          // the copy as it would render, look included
    WhiteBalance,  // without the look, colour adjustments neutral and the tone curve straight
};

// None without an open photo or when the rendering is empty.
std::optional<irisel::RgbaImage8> measuring_render(Editor& editor, const vantrel_core::edit::Edit& copy, Measure kind);

}  // namespace vantrel::editor::auto_
