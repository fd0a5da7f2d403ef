#pragma once
// The rows of an arithmetic-coded JPEG scan as libjpeg decodes them, kept until its data has
// shown that it fills the frame. Such a decoder reads zeros once it meets the marker after its
// data, as a valid scan makes it do where its encoder left out the zero bytes that flat or
// repeating rows end with: a few bytes can be a flat photo of any size, and a forged frame's rows
// come from the same zeros. Rows past the data count only where they repeat every MCU, across
// and down, as a flat or regular picture's do; those are checked as they come and not kept. The
// whole image is allocated once half of it has come from the data, or at the end.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel_core::photo::codecs {

class JpegRows {
public:
    struct Shape {
        std::uint32_t height = 0;
        std::size_t row_bytes = 0;
        // An MCU's width in bytes of a row, and its height in rows.
        std::size_t mcu_bytes = 0;
        std::uint32_t mcu_rows = 0;
        // Rows libjpeg may have decoded past the last it handed out.
        std::uint32_t lookahead = 0;
    };

    // `whole_at_once`: the image is allocated before its first row (a small one).
    JpegRows(Shape shape, bool whole_at_once);

    // Where the next row, `y`, goes.
    std::uint8_t* row(std::uint32_t y);
    // After row `y`: `marker` whether the decoder has met a marker where its data ends (not the
    // restart marker of a declared interval), `broke_off` whether libjpeg has said the data ran
    // out or is damaged.
    void written(std::uint32_t y, bool marker, bool broke_off);

    // The first row the data doesn't hold, once that is known: nothing after it need be decoded.
    std::optional<std::uint32_t> missing_from() const { return missing_from_; }
    // Whether the whole image is already allocated: otherwise a frame whose data is missing
    // holds less than half of its rows.
    bool whole() const { return !whole_.empty(); }
    // The rows, each row_bytes long (those from missing_from() on undefined).
    std::vector<std::uint8_t> take();

private:
    void allocate_whole();
    bool repeats_across(const std::uint8_t* row) const;
    bool kept(std::uint32_t y) const;
    const std::uint8_t* stored(std::uint32_t y) const;

    Shape shape_;
    std::vector<std::uint8_t> whole_;
    // Before the whole image: rows from the top, and those of the last MCU row.
    std::vector<std::vector<std::uint8_t>> top_, bottom_;
    std::vector<std::uint8_t> scratch_;
    std::uint32_t last_mcu_row_ = 0;
    std::optional<std::uint32_t> ended_at_, missing_from_;
    // The MCU row that the rows after it repeat, its first row.
    std::uint32_t pattern_ = 0;
};

}  // namespace vantrel_core::photo::codecs
