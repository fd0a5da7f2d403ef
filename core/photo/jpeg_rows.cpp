#include "core/photo/jpeg_rows.hpp"

#include <algorithm>
#include <cstring>

namespace vantrel_core::photo::codecs {

JpegRows::JpegRows(Shape shape, bool whole_at_once) : shape_(shape) {
    shape_.mcu_rows = std::max<std::uint32_t>(shape_.mcu_rows, 1);
    last_mcu_row_ = shape_.height ? (shape_.height - 1) / shape_.mcu_rows * shape_.mcu_rows : 0;
    if (whole_at_once) allocate_whole();
}

void JpegRows::allocate_whole() {
    whole_.assign(std::size_t{shape_.height} * shape_.row_bytes, 0);
    for (std::size_t y = 0; y < top_.size(); ++y)
        if (!top_[y].empty()) std::memcpy(whole_.data() + y * shape_.row_bytes, top_[y].data(), shape_.row_bytes);
    for (std::size_t i = 0; i < bottom_.size(); ++i)
        if (!bottom_[i].empty()) std::memcpy(whole_.data() + (last_mcu_row_ + i) * shape_.row_bytes, bottom_[i].data(), shape_.row_bytes);
    top_ = {};
    bottom_ = {};
}

// Rows kept apart before the whole image: all until the data ends, then up to the end of the
// pattern row, and the last MCU row (whose edge libjpeg's upsampling draws apart).
bool JpegRows::kept(std::uint32_t y) const {
    if (y >= last_mcu_row_) return true;
    return !ended_at_ || y < pattern_ + shape_.mcu_rows;
}

std::uint8_t* JpegRows::row(std::uint32_t y) {
    if (whole()) return whole_.data() + std::size_t{y} * shape_.row_bytes;
    if (!kept(y)) {
        scratch_.resize(shape_.row_bytes);
        return scratch_.data();
    }
    std::vector<std::uint8_t>& slot = y >= last_mcu_row_ ? (bottom_.resize(std::max<std::size_t>(bottom_.size(), y - last_mcu_row_ + 1)), bottom_[y - last_mcu_row_])
                                                         : (top_.resize(std::max<std::size_t>(top_.size(), y + 1)), top_[y]);
    slot.resize(shape_.row_bytes);
    return slot.data();
}

const std::uint8_t* JpegRows::stored(std::uint32_t y) const {
    if (whole()) return whole_.data() + std::size_t{y} * shape_.row_bytes;
    return y >= last_mcu_row_ ? bottom_[y - last_mcu_row_].data() : top_[y].data();
}

// The first and last MCU of a row aside (libjpeg's upsampling replicates the edge there), each
// MCU the same as the one before it.
bool JpegRows::repeats_across(const std::uint8_t* row) const {
    const std::size_t m = shape_.mcu_bytes;
    if (m == 0) return true;
    const std::size_t mcus = (shape_.row_bytes + m - 1) / m;
    if (mcus < 4) return true;
    return std::memcmp(row + 2 * m, row + m, (mcus - 3) * m) == 0;
}

void JpegRows::written(std::uint32_t y, bool marker, bool broke_off) {
    if (missing_from_) return;
    const std::uint32_t mcu_top = y / shape_.mcu_rows * shape_.mcu_rows;
    if (!ended_at_) {
        if (marker || broke_off) {
            // Met within the rows decoded ahead of the last: nothing is left to check, nor to paint.
            if (shape_.height - y <= shape_.lookahead) return;
            ended_at_ = mcu_top;
            if (broke_off) {
                missing_from_ = mcu_top;
                return;
            }
            // The first whole MCU row decoded from past the data, with one row of context before it.
            const std::uint32_t ahead = (shape_.lookahead + shape_.mcu_rows - 1) / shape_.mcu_rows * shape_.mcu_rows;
            pattern_ = mcu_top + ahead + shape_.mcu_rows;
            return;
        }
        // Half of the image from the data: whatever follows, the whole is shown.
        if (!whole() && y + 1 >= shape_.height - shape_.height / 2) allocate_whole();
        return;
    }
    if (broke_off) {
        missing_from_ = ended_at_;
        return;
    }
    if (y < pattern_ || y >= last_mcu_row_) return;
    const std::uint8_t* written_row = whole() || kept(y) ? stored(y) : scratch_.data();
    const bool same = y < pattern_ + shape_.mcu_rows
                          ? repeats_across(written_row)
                          : std::memcmp(written_row, stored(pattern_ + (y - pattern_) % shape_.mcu_rows), shape_.row_bytes) == 0;
    if (!same) missing_from_ = ended_at_;
}

std::vector<std::uint8_t> JpegRows::take() {
    if (!whole()) {
        const std::uint32_t repeats_from = ended_at_ ? std::min(pattern_ + shape_.mcu_rows, last_mcu_row_) : last_mcu_row_;
        allocate_whole();
        // The rows that repeated the pattern, from the pattern as it now stands in the image.
        for (std::uint32_t y = repeats_from; y < last_mcu_row_; ++y)
            std::memcpy(whole_.data() + std::size_t{y} * shape_.row_bytes,
                        whole_.data() + std::size_t{pattern_ + (y - pattern_) % shape_.mcu_rows} * shape_.row_bytes, shape_.row_bytes);
    }
    return std::move(whole_);
}

}  // namespace vantrel_core::photo::codecs
