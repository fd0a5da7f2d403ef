#pragma once
// Lossless JPEG (the process of SOF3): predictors 1 to 7, one to four components sampled alike,
// restart intervals of whole lines. Built from the marker segments of the stream; decoding
// writes rows of frame width × components samples into a caller's buffer.
#include "brisco/decompressors/ljpeg_huffman.hpp"
#include "brisco/error.hpp"
#include "brisco/pixarray.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace brisco::decompressors {

struct LJpegComponent {
    std::uint8_t id = 0;
    std::uint8_t h = 1;
    std::uint8_t v = 1;
    std::uint8_t dc_table = 0;  // the selector the scan gives this component
};

class LJPEGDecompressor {
public:
    // Frames above this many samples are refused before anything is allocated.
    static constexpr std::uint64_t MAX_SAMPLES = std::uint64_t(1) << 29;

    // dng_bug16: a difference of size class 16 is followed by 16 bits to skip.
    // csfix: scan components are matched to frame components by position, not by identifier.
    static BriscoResult<LJPEGDecompressor> create(std::span<const std::uint8_t> stream, bool dng_bug16 = false,
                                                  bool csfix = false);

    std::uint64_t width() const { return width_; }
    std::uint64_t height() const { return height_; }
    std::uint32_t components() const { return static_cast<std::uint32_t>(components_.size()); }
    std::uint32_t precision() const { return precision_; }
    std::uint32_t predictor() const { return predictor_; }
    std::uint32_t point_transform() const { return point_transform_; }
    std::uint32_t restart_interval() const { return restart_interval_; }
    const std::vector<LJpegComponent>& frame_components() const { return components_; }
    // The DC table of a selector, or nullptr.
    const HuffmanTable* table(std::uint32_t selector) const {
        return selector < tables_.size() && tables_[selector] ? tables_[selector].get() : nullptr;
    }
    // The bytes after the scan header to the end of the stream.
    std::span<const std::uint8_t> scan_data() const { return scan_; }

    // Decodes the frame: row y goes to out[offset + y × stride ...], its first `row_width`
    // samples (the frame's rows hold width × components). Rows beyond `rows` are not decoded, nor
    // the samples of the last one beyond `last_row_width`. Rows the scan's data can't hold (a
    // sample takes at least a bit) fail before decoding, and a scan that ends early fails at
    // the row it ends in. With dummy set nothing is decoded.
    BriscoResult<void> decode(std::span<std::uint16_t> out, std::uint64_t offset, std::uint64_t stride,
                              std::uint64_t row_width, std::uint64_t rows, bool dummy,
                              std::uint64_t last_row_width = UINT64_MAX) const;

    // The restart bands of a two-component scan cut into intervals of eight rows (the MOS form).
    BriscoResult<PixU16> decode_bands(std::uint64_t width, std::uint64_t height) const;

private:
    std::uint64_t width_ = 0;
    std::uint64_t height_ = 0;
    std::uint32_t precision_ = 0;
    std::uint32_t predictor_ = 0;
    std::uint32_t point_transform_ = 0;
    std::uint32_t restart_interval_ = 0;
    std::vector<LJpegComponent> components_;
    std::array<std::shared_ptr<const HuffmanTable>, 4> tables_;
    std::span<const std::uint8_t> scan_;
};

}  // namespace brisco::decompressors
