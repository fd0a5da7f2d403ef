#pragma once
// Where a watermark goes: sized against the image's short side, at one of nine anchors with a
// margin, reduced (never enlarged) to fit inside the margins.
#include <cstdint>

namespace irisel::overlay {

struct Placement {
    float size = 0.05f;
    float inset = 0.03f;
    float opacity = 0.8f;
    std::uint32_t anchor = 8;  // 0 top-left … 8 bottom-right, row = anchor / 3, column = anchor % 3
};

struct PlacedBox {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The same box before it is rounded to pixels, on an image of any size: what an export preview
// draws, scaled, so that it shows the watermark the export writes.
struct Box {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The box of content with aspect ratio k (width / height; for vertical text height / width of
// the laid-out text) on an image of width × height.
Box place_exact(double width, double height, double k, bool vertical, const Placement& placement);
PlacedBox place(std::uint32_t width, std::uint32_t height, double k, bool vertical, const Placement& placement);

}  // namespace irisel::overlay
