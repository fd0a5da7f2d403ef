#include "records/edit/mask.hpp"

namespace vantrel_core::edit {

std::optional<Fill> Fill::make(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> pixels) {
    if (width == 0 || height == 0) return std::nullopt;
    if (pixels.size() != std::uint64_t{width} * height) return std::nullopt;
    return Fill(width, height, std::move(pixels));
}

bool PaintOp::eq(const PaintOp& a, const PaintOp& b) {
    // The same operation is equal to itself even when a float of it is NaN.
    if (&a == &b) return true;
    return a == b;
}

bool PaintOp::eq(const std::shared_ptr<const PaintOp>& a, const std::shared_ptr<const PaintOp>& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return eq(*a, *b);
}

}  // namespace vantrel_core::edit
