#pragma once
// Two-dimensional sample arrays (16-bit integer and 32-bit float) and the geometry of areas.
#include "brisco/contract.hpp"
#include "brisco/error.hpp"
#include "brisco/pool.hpp"
#include "brisco/sample_buffer.hpp"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <cstdint>
#include <span>
#include <vector>

namespace brisco {

struct Point {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Dim2 {
    std::uint64_t w = 0;
    std::uint64_t h = 0;
    friend bool operator==(const Dim2&, const Dim2&) = default;
};

// Top-left corner (inclusive) and size; the far corner p + d is exclusive.
struct Rect {
    Point p;
    Dim2 d;

    static Rect from_points(Point p1, Point p2);
    static Rect create(Point p, Dim2 d);

    friend bool operator==(const Rect&, const Rect&) = default;
};

template <class T>
struct Pix {
    SampleBuffer<T> data;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    bool initialized = false;

    // width x height zero samples.
    static Pix create(std::uint64_t width, std::uint64_t height);
    // Room for width x height samples, none held.
    static Pix with_capacity(std::uint64_t width, std::uint64_t height);
    // Takes over samples; their number must be width x height.
    static Pix new_with(SampleBuffer<T> samples, std::uint64_t width, std::uint64_t height);

    std::span<T> row(std::uint64_t i) { return std::span<T>(data.data(), data.size()).subspan(i * width, width); }
    std::span<const T> row(std::uint64_t i) const { return std::span<const T>(data.data(), data.size()).subspan(i * width, width); }
    T& at(std::uint64_t row, std::uint64_t col) { return data[row * width + col]; }

    // Rewrites every sample in place, in parallel on the plug-in's pool for a large array.
    template <class F>
    void for_each_sample(F f) {
        if (!initialized) contract_violation("assertion failed: self.initialized");
        for_each_range(data.size(), data.size(), 4096, [&](const tbb::blocked_range<std::uint64_t>& r) {
            for (std::size_t i = r.begin(); i < r.end(); ++i) f(data[i]);
        });
    }
    const T& at(std::uint64_t row, std::uint64_t col) const { return data[row * width + col]; }
};

using PixU16 = Pix<std::uint16_t>;
using PixF32 = Pix<float>;

// The rectangle of an array. A whole-array rectangle hands the array back without copying; an
// uninitialised array gives an uninitialised one; a rectangle beyond the array is refused.
template <class T>
BriscoResult<Pix<T>> crop(Pix<T> array, Rect rect);

extern template struct Pix<std::uint16_t>;
extern template struct Pix<float>;
extern template BriscoResult<PixU16> crop(PixU16, Rect);
extern template BriscoResult<PixF32> crop(PixF32, Rect);

}  // namespace brisco
