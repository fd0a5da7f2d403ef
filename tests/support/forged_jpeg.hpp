#pragma once
// A JPEG whose frame header claims another size than its data holds: the first start-of-frame
// marker (any coding) gets `rows` × `columns`, nothing else changes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace test_support {

inline std::vector<std::uint8_t> forged_jpeg_frame(std::vector<std::uint8_t> jpeg, std::uint16_t rows,
                                                   std::uint16_t columns) {
    for (std::size_t at = 2; at + 9 < jpeg.size();) {
        const std::uint8_t code = jpeg[at + 1];
        const std::size_t length = std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        // SOF0–SOF15 but the Huffman table, arithmetic conditioning and JPG markers.
        if (code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC) {
            jpeg[at + 5] = std::uint8_t(rows >> 8), jpeg[at + 6] = std::uint8_t(rows);
            jpeg[at + 7] = std::uint8_t(columns >> 8), jpeg[at + 8] = std::uint8_t(columns);
            return jpeg;
        }
        at += 2 + length;
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

}  // namespace test_support
