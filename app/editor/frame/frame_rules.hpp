#pragma once
// The arithmetic of one editor frame, free of the editor and the UI: lengths into physical
// pixels, the narrow layout, the preview resolution, the zoom texts and the navigator.
#include "app/editor/view/view_geometry.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace vantrel::editor::frame {

using Size = std::pair<std::uint32_t, std::uint32_t>;

// A logical length in physical pixels: rounded half away from zero, at least 0, saturated.
std::uint32_t to_physical(double logical, float factor);
// Narrower than 1050 logical pixels; false for NaN.
bool compact_layout(double physical_width, float factor);

// The preview size to ask the engine for on this canvas; none for full resolution.
std::optional<Size> preview_request(std::uint32_t canvas_width, std::uint32_t canvas_height, std::uint32_t input_width,
                                    std::uint32_t input_height);
// The same for the photo shown at fit `shown` screen pixels an image pixel (the fit the canvas
// leaves once its covered strips and margins are taken off, of the crop as shown): the size at
// which the editor shows it.
std::optional<Size> preview_at_fit(float shown, std::uint32_t input_width, std::uint32_t input_height);
// A preview already there serves a request when it is at least as wide and at most 1.25 times.
bool keeps_preview(const Size& current, const std::optional<Size>& request);
// What the engine should be told: none when the current preview stays (or no preview exists
// and none is asked for), else the new request (itself possibly none, which clears it).
std::optional<std::optional<Size>> preview_change(const std::optional<Size>& current, const std::optional<Size>& request);

// "9.5%" below 10 %, "33%" from there on.
std::string zoom_label(float scale);
bool shows_actual_pixels(float scale);

// The navigator's logical size and the factor from photo space to it; none for bounds without
// a finite, non-zero size.
struct NavigatorSize {
    float width = 0, height = 0, k = 0;
};
std::optional<NavigatorSize> navigator_size(const Bounds& bounds);
// Shown from 2 % closer than the fit on, never with the crop tool open.
bool navigator_shown(bool crop_tool_open, const std::optional<ViewTransform>& fit, float scale);
// The pixel size of the navigator image.
Size navigator_pixels(const NavigatorSize& size, float factor);

// The part of the photo the canvas shows, in navigator pixels, clamped to the navigator.
struct NavigatorRect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const NavigatorRect&, const NavigatorRect&) = default;
};
NavigatorRect navigator_rect(const ViewTransform& view, const Bounds& bounds, float canvas_width, float canvas_height,
                             const NavigatorSize& size);

// What the navigator image shows; the image is drawn again only when this changes. The output
// generation of the drawing chain keeps it in step with the edit.
struct NavigatorKey {
    std::uint64_t source = 0;
    std::uint64_t output = 0;
    std::uint32_t width = 0, height = 0;
    Bounds bounds;
    float angle = 0;
    std::uint8_t export_space = 0, display_space = 0;
    friend bool operator==(const NavigatorKey&, const NavigatorKey&) = default;
};

}  // namespace vantrel::editor::frame
