#include "app/ui/canvas/crop_geometry.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace vantrel::ui::canvas {

Shades crop_shades(double width, double height, Rect box) {
    const double right = box.x + box.width;
    const double bottom = box.y + box.height;
    return {
        .top = {0, 0, width, std::max(box.y, 0.0)},
        .bottom = {0, bottom, width, std::max(height - bottom, 0.0)},
        .left = {0, box.y, std::max(box.x, 0.0), box.height},
        .right = {right, box.y, std::max(width - right, 0.0), box.height},
    };
}

CropGrid crop_grid(bool fine) { return fine ? CropGrid{11, 12, 0x38} : CropGrid{2, 3, 0x50}; }

CropHandle crop_handle(int index) {
    using enum ResizeCursor;
    static constexpr std::array<CropHandle, crop_handle_count> handles{{
        {0, 0, nwse, true},
        {0.5, 0, ns, false},
        {1, 0, nesw, true},
        {1, 0.5, ew, false},
        {1, 1, nwse, true},
        {0.5, 1, ns, false},
        {0, 1, nesw, true},
        {0, 0.5, ew, false},
    }};
    if (index < 0 || index >= crop_handle_count) return {};
    return handles[static_cast<std::size_t>(index)];
}

Point crop_handle_place(int index, Rect box) {
    const CropHandle handle = crop_handle(index);
    const double half = crop_handle_size / 2;
    return {handle.fx * box.width + box.x - half, handle.fy * box.height + box.y - half};
}

std::vector<Rect> crop_handle_marks(int index) {
    const CropHandle handle = crop_handle(index);
    const auto at = [](double f, double value) { return std::abs(f - value) < 0.000001; };
    if (handle.corner) {
        // The arms start at the handle's point and run into the box.
        return {{at(handle.fx, 0) ? 14.0 : 0.0, 14, 18, 4}, {14, at(handle.fy, 0) ? 14.0 : 0.0, 4, 18}};
    }
    if (at(handle.fy, 0.5)) return {{14, 7, 4, 18}};  // left and right edges
    return {{7, 14, 18, 4}};
}

Point rotate_knob_place(Rect box) {
    return {box.x + box.width * 0.5 - crop_handle_size / 2, box.y - rotate_knob_lift};
}

std::string angle_text(double degrees, std::string_view decimal_separator) {
    std::string text = fmt::format("{:.1f}", degrees);
    if (text == "-0.0") text = "0.0";
    const bool one_ascii = decimal_separator.size() == 1 && static_cast<unsigned char>(decimal_separator[0]) < 0x80;
    if (one_ascii && decimal_separator != ".") std::replace(text.begin(), text.end(), '.', decimal_separator[0]);
    return text + "\u00b0";
}

}  // namespace vantrel::ui::canvas
