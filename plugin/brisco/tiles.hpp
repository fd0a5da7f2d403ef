#pragma once
// A sample array cut into tile windows, handed out one at a time in row-major tile order.
#include "brisco/contract.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace brisco {

// Rows of `row_len` samples, `stride` apart, inside `data` (which starts at the first row).
template <class T>
struct TileWindow {
    std::span<T> data;
    std::uint64_t row_len = 0;
    std::uint64_t rows = 0;
    std::uint64_t stride = 0;
    // Rows from this one on lie beyond the image and are cropped away: a codec that can stop
    // early may leave them unwritten.
    std::uint64_t kept_rows = UINT64_MAX;

    std::span<T> row(std::uint64_t i) const { return data.subspan(i * stride, row_len); }
    // A window over a contiguous band of whole rows.
    static TileWindow band(std::span<T> samples, std::uint64_t row_len) {
        return TileWindow{samples, row_len, row_len ? samples.size() / row_len : 0, row_len};
    }
};

template <class T>
class TileBuffer {
public:
    // Nothing when the storage is not a whole number of tiles. Zero sizes are a caller's
    // contract violation.
    static std::optional<TileBuffer> create(std::span<T> storage, std::uint64_t width_px, std::uint64_t channels,
                                            std::uint64_t tile_w, std::uint64_t tile_h) {
        if (width_px == 0 || channels == 0) contract_violation("Width and height must be greater than zero");
        if (tile_w == 0 || tile_h == 0) contract_violation("Tile width and height must be greater than zero");
        const std::uint64_t tile = tile_w * tile_h * channels;
        if (storage.size() % tile != 0) return std::nullopt;
        return TileBuffer(storage, width_px, channels, tile_w, tile_h);
    }

    std::uint64_t tile_count() const { return storage_.size() / (tile_w_ * tile_h_ * channels_); }

    // The next window and its tile number; nothing once a tile would start beyond the storage.
    std::optional<std::pair<std::uint64_t, TileWindow<T>>> place_tiles() {
        if (count_ > tile_count()) contract_violation("assertion failed: self.count <= self.tile_count()");
        const std::uint64_t per_row = width_px_ / tile_w_;
        if (per_row == 0) return std::nullopt;
        const std::uint64_t h = count_;
        const std::uint64_t stride = width_px_ * channels_;
        const std::uint64_t start = (h / per_row) * (stride * tile_h_) + (h % per_row) * (tile_w_ * channels_);
        if (start >= storage_.size()) return std::nullopt;
        const std::uint64_t row_len = tile_w_ * channels_;
        const std::uint64_t extent = (tile_h_ - 1) * stride + row_len;
        if (extent > storage_.size() - start) contract_violation("Tile buffer too small.");
        ++count_;
        return std::pair{h, TileWindow<T>{storage_.subspan(start, extent), row_len, tile_h_, stride}};
    }

private:
    TileBuffer(std::span<T> s, std::uint64_t w, std::uint64_t c, std::uint64_t tw, std::uint64_t th)
        : storage_(s), width_px_(w), channels_(c), tile_w_(tw), tile_h_(th) {}

    std::span<T> storage_;
    std::uint64_t width_px_, channels_, tile_w_, tile_h_;
    std::uint64_t count_ = 0;
};

}  // namespace brisco
