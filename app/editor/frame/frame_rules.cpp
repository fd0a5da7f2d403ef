/*
 * Turns canvas sizes, view scales and photo bounds into whole pixel sizes, yes/no choices and
 * label texts, with no state kept between calls. The preview path runs from a canvas or a known
 * fit to a requested size, and from there to the decision whether the engine has to be told. The
 * navigator path first fits the photo bounds into a small box, and the resulting factor then maps
 * the current view into that box. Float results are rounded and capped before they become unsigned
 * integers.
 */
#include "app/editor/frame/frame_rules.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace vantrel::editor::frame {
namespace {

// The largest float below 2^32 (2^32 - 256). Casting a larger value to uint32 would be undefined,
// so the callers cap at this first.
constexpr double kU32Max = 4'294'967'040.0;

std::uint32_t whole_at_least_one(double v) {
    const double r = std::round(v);
    // Negated so that NaN also ends up as 1.
    if (!(r >= 1)) return 1;
    return static_cast<std::uint32_t>(std::min(r, kU32Max));
}

}  // namespace

std::uint32_t to_physical(double logical, float factor) {
    const double v = std::round(logical * factor);
    if (!(v > 0)) return 0;
    return static_cast<std::uint32_t>(std::min(v, kU32Max));
}

bool compact_layout(double physical_width, float factor) { return physical_width / factor < 1050.0; }

std::optional<Size> preview_request(std::uint32_t canvas_width, std::uint32_t canvas_height, std::uint32_t input_width,
                                    std::uint32_t input_height) {
    const float a = static_cast<float>(canvas_width) / static_cast<float>(std::max(1u, input_width));
    const float b = static_cast<float>(canvas_height) / static_cast<float>(std::max(1u, input_height));
    return preview_at_fit(std::isnan(b) ? a : std::min(a, b), input_width, input_height);
}

std::optional<Size> preview_at_fit(float fit, std::uint32_t input_width, std::uint32_t input_height) {
    // A fit above 0.75 or NaN means full resolution. Otherwise a 6000x4000 photo at fit 0.2 asks
    // for 1200x800.
    if (!(fit <= 0.75f)) return std::nullopt;
    const double k = std::min(fit, 1.0f);
    return Size{whole_at_least_one(input_width * k), whole_at_least_one(input_height * k)};
}

bool keeps_preview(const Size& current, const std::optional<Size>& request) {
    // Only widths are compared: a current width of 1200 serves requests from 960 to 1200.
    return request && request->first <= current.first &&
           static_cast<float>(current.first) <= 1.25f * static_cast<float>(request->first);
}

std::optional<std::optional<Size>> preview_change(const std::optional<Size>& current, const std::optional<Size>& request) {
    if (current) {
        if (keeps_preview(*current, request)) return std::nullopt;
        // The outer optional says that there is something to tell, the inner one is the new
        // request. An empty request here clears the existing preview.
        return std::optional<std::optional<Size>>{request};
    }
    if (request) return std::optional<std::optional<Size>>{request};
    return std::nullopt;
}

std::string zoom_label(float scale) {
    // The scale counts photo pixels per screen pixel, so 4 reads "25%".
    const float zoom = 100.0f / scale;
    return zoom < 10 ? fmt::format("{:.1f}%", zoom) : fmt::format("{:.0f}%", zoom);
}

bool shows_actual_pixels(float scale) { return std::abs(scale - 1) < 0.0001f; }

std::optional<NavigatorSize> navigator_size(const Bounds& bounds) {
    const float bw = bounds.max_x - bounds.min_x, bh = bounds.max_y - bounds.min_y;
    const float a = 200 / bw, b = 150 / bh;
    const float k = std::isnan(b) ? a : std::min(a, b);
    const float w = bw * k, h = bh * k;
    // Bounds of zero width or height give an infinite factor and then NaN or zero lengths, which
    // are refused here.
    if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0)) return std::nullopt;
    return NavigatorSize{w, h, k};
}

bool navigator_shown(bool crop_tool_open, const std::optional<ViewTransform>& fit, float scale) {
    return !crop_tool_open && fit && fit->scale * 0.98f > scale;
}

Size navigator_pixels(const NavigatorSize& size, float factor) {
    return {whole_at_least_one(size.width * factor), whole_at_least_one(size.height * factor)};
}

NavigatorRect navigator_rect(const ViewTransform& view, const Bounds& bounds, float canvas_width, float canvas_height,
                             const NavigatorSize& size) {
    const auto cx = [&](float v) { return std::clamp(v, 0.0f, size.width); };
    const auto cy = [&](float v) { return std::clamp(v, 0.0f, size.height); };
    const float x = cx((view.origin_x - bounds.min_x) * size.k);
    const float y = cy((view.origin_y - bounds.min_y) * size.k);
    // The far edge is clamped before the near one is subtracted, so the rectangle can't reach past
    // the navigator.
    const float w = cx((canvas_width * view.scale + view.origin_x - bounds.min_x) * size.k) - x;
    const float h = cy((canvas_height * view.scale + view.origin_y - bounds.min_y) * size.k) - y;
    return {x, y, w, h};
}

}  // namespace vantrel::editor::frame
