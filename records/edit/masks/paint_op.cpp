#include "records/edit/mask.hpp"

#include <algorithm>
#include <cstring>

#include "records/edit/masks/fill_png.hpp"

namespace vantrel_core::edit {

std::optional<Fill> Fill::make(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> pixels) {
    if (width == 0 || height == 0) return std::nullopt;
    if (pixels.size() != std::uint64_t{width} * height) return std::nullopt;
    return Fill(width, height, std::move(pixels));
}

Fill Fill::packed(std::uint32_t width, std::uint32_t height, std::shared_ptr<const std::vector<std::uint8_t>> png) {
    Fill fill(width, height, {});
    fill.png_ = std::move(png);
    return fill;
}

bool Fill::operator==(const Fill& other) const {
    if (width_ != other.width_ || height_ != other.height_) return false;
    if (!is_packed() && !other.is_packed()) return pixels_ == other.pixels_;
    if (is_packed() && other.is_packed() && (png_ == other.png_ || *png_ == *other.png_)) return true;
    // Held apart: one's rows are laid against the other's pixels, a packed one's decoded for that.
    const Fill* held = other.is_packed() ? this : &other;
    const Fill& streamed = held == this ? other : *this;
    std::optional<Fill> decoded;
    if (held->is_packed()) {
        auto whole = masks::decode_fill_png(*held->png(), width_, height_);
        if (!whole) return false;
        decoded = std::move(*whole);
        held = &*decoded;
    }
    const std::uint8_t* at = held->pixels().data();
    bool same = true;
    const auto read = masks::for_each_fill_row(streamed, [&](std::span<const std::uint8_t> row) {
        same = same && std::memcmp(row.data(), at, row.size()) == 0;
        at += row.size();
    });
    return read && same;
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
