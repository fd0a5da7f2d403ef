/*
 * Checks once that the furthest read fits the array, then builds the output rows in parallel, each
 * by alternating samples from a left and a right sub-image.
 */
#include "brisco/decompressors/deinterleave.hpp"

#include "brisco/decompressors/parallel.hpp"

namespace brisco {

BriscoResult<PixU16> deinterleave_2x2(const PixU16& array) {
    if (!array.initialized) return array;
    const std::uint64_t w = array.width;
    const std::uint64_t half_w = w / 2;
    const std::uint64_t half_l = array.data.size() / 2;
    // The last sub-image row read is ((h - 1) / 2) x W onwards in C and D.
    if (array.height > 0 && half_w > 0) {
        // For 4 x 4, half_w is 2 and half_l is 8, so this is 4 + 2 + 8 + 2 = 16, exactly the
        // array's size.
        const std::uint64_t last = ((array.height - 1) / 2) * w + half_w + half_l + half_w;
        if (array.data.size() < half_w + half_l || last > array.data.size())
            return std::unexpected(BriscoError::decoder_failed(fmt::format(
                "deinterleave_2x2(): {} samples don't hold four sub-images of a {} x {} image", array.data.size(), w,
                array.height)));
    }
    const std::uint16_t* in = array.data.data();
    return decode_rows_parallel<std::uint16_t>(w, array.height, false, [&](std::uint64_t y, std::span<std::uint16_t> row) {
        const std::uint64_t s = (y / 2) * w;
        // Output rows 2k and 2k + 1 share offset k x W; the odd one reads from the lower half.
        const std::uint16_t* first = in + s + ((y & 1) ? half_l : 0);
        const std::uint16_t* second = first + half_w;
        for (std::uint64_t j = 0; j < half_w; ++j) {
            row[2 * j] = first[j];
            row[2 * j + 1] = second[j];
        }
    });
}

}  // namespace brisco
