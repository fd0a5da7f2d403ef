/*
 * Builds rectangles and sample arrays, and cuts a rectangle out of an array. Broken preconditions
 * in the constructors go to contract_violation, while crop returns an error for a rectangle
 * outside the array. The Pix constructors share one size check and set the initialized flag, which
 * crop reads to decide whether there are samples to move.
 */
#include "brisco/pixarray.hpp"

#include <algorithm>
#include <cstring>

namespace brisco {
namespace {

// The product is checked for wrapping before it is compared with the limit, since a wrapped
// product could look small enough.
std::uint64_t samples(std::uint64_t width, std::uint64_t height) {
    std::uint64_t n = 0;
    if (__builtin_mul_overflow(width, height, &n) || n > SampleBuffer<std::uint16_t>().max_size())
        contract_violation(fmt::format("pixel array of {} x {} samples is too large", width, height));
    return n;
}

}  // namespace

// Equal coordinates pass and give a side of 0.
Rect Rect::from_points(Point p1, Point p2) {
    if (p1.x > p2.x) contract_violation("assertion failed: p1.x <= p2.x");
    if (p1.y > p2.y) contract_violation("assertion failed: p1.y <= p2.y");
    return Rect{p1, Dim2{p2.x - p1.x, p2.y - p1.y}};
}

// A far corner beyond 64 bits gets the same message as swapped corners in from_points.
Rect Rect::create(Point p, Dim2 d) {
    Point far;
    if (__builtin_add_overflow(p.x, d.w, &far.x)) contract_violation("assertion failed: p1.x <= p2.x");
    if (__builtin_add_overflow(p.y, d.h, &far.y)) contract_violation("assertion failed: p1.y <= p2.y");
    return from_points(p, far);
}

template <class T>
Pix<T> Pix<T>::create(std::uint64_t width, std::uint64_t height) {
    Pix p;
    p.data.resize(samples(width, height));
    p.width = width;
    p.height = height;
    p.initialized = true;
    return p;
}

// The buffer stays empty although width and height are set, so row() and at() have nothing to
// refer to until it is filled.
template <class T>
Pix<T> Pix<T>::with_capacity(std::uint64_t width, std::uint64_t height) {
    Pix p;
    p.data.reserve(samples(width, height));
    p.width = width;
    p.height = height;
    p.initialized = false;
    return p;
}

template <class T>
Pix<T> Pix<T>::new_with(SampleBuffer<T> data, std::uint64_t width, std::uint64_t height) {
    if (data.size() != samples(width, height))
        contract_violation(fmt::format("assertion failed: data.len() == width * height ({} != {} * {})", data.size(),
                                       width, height));
    Pix p;
    p.data = std::move(data);
    p.width = width;
    p.height = height;
    p.initialized = true;
    return p;
}

template <class T>
BriscoResult<Pix<T>> crop(Pix<T> array, Rect rect) {
    if (rect.p == Point{0, 0} && rect.d == Dim2{array.width, array.height}) return array;
    // Each position is tested before it is subtracted, so the differences can't wrap. In an array
    // 10 wide, x = 8 leaves 2 columns and a width of 3 is refused.
    if (rect.p.x > array.width || rect.d.w > array.width - rect.p.x || rect.p.y > array.height ||
        rect.d.h > array.height - rect.p.y)
        return std::unexpected(BriscoError::decoder_failed(
            fmt::format("crop(): rectangle at ({}, {}) of {} x {} is outside the {} x {} array", rect.p.x, rect.p.y,
                        rect.d.w, rect.d.h, array.width, array.height)));
    if (!array.initialized) return Pix<T>::with_capacity(rect.d.w, rect.d.h);
    // Only the width is refused at zero; a height of 0 skips the loop and gives an empty array.
    if (rect.d.w == 0) contract_violation("chunk_size must not be zero");
    // In place, in row order: a row's new place never lies behind its old one, so no row is
    // overwritten before it has moved. Fresh memory for a copy would cost more in page faults
    // than the move.
    T* samples = array.data.data();
    // Cutting 4 columns at (2, 1) from rows of 10 moves samples 12-15 to 0-3, then 22-25 to 4-7.
    // Old and new places may overlap, hence memmove.
    for (std::uint64_t i = 0; i < rect.d.h; ++i)
        std::memmove(samples + i * rect.d.w, samples + (rect.p.y + i) * array.width + rect.p.x, rect.d.w * sizeof(T));
    // The buffer may shrink only after the last row has moved; the new shape must follow, as row()
    // and at() index by width.
    array.data.resize(rect.d.w * rect.d.h);
    array.width = rect.d.w;
    array.height = rect.d.h;
    return array;
}

template struct Pix<std::uint16_t>;
template struct Pix<float>;
template BriscoResult<PixU16> crop(PixU16, Rect);
template BriscoResult<PixF32> crop(PixF32, Rect);

}  // namespace brisco
