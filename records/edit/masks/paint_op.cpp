/*
 * Makes fills and compares fills and whole paint operations. A fill holds either its grey pixels
 * or a shared PNG with the digest of the pixels it decodes to, and equality uses the cheapest test
 * the two forms allow.
 */
#include "records/edit/mask.hpp"

#include "base/blake3.hpp"

namespace vantrel_core::edit {

std::optional<Fill> Fill::make(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> pixels) {
    if (width == 0 || height == 0) return std::nullopt;
    // The product is taken in 64 bits: 65536 × 65536 would wrap to 0 in 32 and match an empty
    // vector.
    if (pixels.size() != std::uint64_t{width} * height) return std::nullopt;
    return Fill(width, height, std::move(pixels));
}

Fill Fill::packed(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> png, Digest pixels) {
    Fill fill(width, height, {});
    fill.packed_ = std::make_shared<const Packed>(Packed{std::move(png), pixels});
    return fill;
}

Fill::Digest Fill::digest() const {
    if (packed_) return packed_->pixels;
    return base::Blake3().update(pixels_).finalize();
}

bool Fill::operator==(const Fill& other) const {
    if (width_ != other.width_ || height_ != other.height_) return false;
    if (!is_packed() && !other.is_packed()) return pixels_ == other.pixels_;
    if (packed_ == other.packed_) return true;
    // Digests cover grey pixels, not PNG bytes, so a packed fill can equal a plain one.
    return digest() == other.digest();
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
