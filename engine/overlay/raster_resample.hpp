#pragma once
// A raster graphic resampled to the size it is drawn at while its rows are decoded: straight-alpha
// RGBA rows go in from top to bottom, premultiplied, through a separable Lanczos-3 filter, and
// come out straight again. Only the rows the filter still needs are held, never the picture.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/image.hpp"

namespace irisel::overlay {

// Lanczos-3 weights of the source pixels that make up each of n outputs from m inputs: output i
// reads `count[i]` inputs from `first[i]`, weighted by weights[offset[i] ...].
struct LanczosTaps {
    std::vector<std::uint32_t> first, count;
    std::vector<std::size_t> offset;
    std::vector<float> weights;

    LanczosTaps(std::uint32_t m, std::uint32_t n);
    // One past the last input output i reads.
    std::uint32_t end(std::uint32_t i) const { return first[i] + count[i]; }
};

class RasterResampler {
public:
    RasterResampler(std::uint32_t source_width, std::uint32_t source_height, std::uint32_t width, std::uint32_t height);

    // The source rows still wanted; once none are, the rest of the source can be skipped.
    bool wants_rows() const { return next_row_ < needed_rows_; }
    // The next `count` source rows, each source_width straight RGBA pixels, `stride` bytes
    // apart: resampled across on every core, then down in order.
    void push(const std::uint8_t* rows, std::size_t stride, std::uint32_t count);
    void push(const std::uint8_t* row) { push(row, 0, 1); }
    // The picture, once every wanted row was pushed.
    RgbaImage8 take();

private:
    using Row = std::vector<float>;  // four premultiplied samples per output column

    void across(const std::uint8_t* row, std::vector<float>& premultiplied, Row& out) const;
    void down(std::uint32_t r, Row& row);
    void finish_row(std::uint32_t y, const Row& sums);

    std::uint32_t source_width_;
    LanczosTaps tx_, ty_;
    bool copy_;        // drawn at its own size: the rows as they are
    bool accumulate_;  // shrinking: each source row is added into the few output rows it reaches
    std::uint32_t next_row_ = 0, needed_rows_ = 0;
    std::vector<Row> band_;
    Row sums_;
    // Shrinking: the sums of output rows open_first_, open_first_ + 1, …; growing: the source
    // rows from held_first_ on, resampled across.
    std::deque<Row> rows_;
    std::uint32_t open_first_ = 0, held_first_ = 0, next_out_ = 0;
    RgbaImage8 out_;
};

}  // namespace irisel::overlay
