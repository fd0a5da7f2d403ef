#pragma once
// JPEGs whose headers or segments lie about their data: a frame header claiming another size
// than its data holds, padding hidden in marker segments (comments, application data) between
// the scans, after the last one or after the end of the image, and a scan repeated.
// Without gtest: the fuzz corpus's seed writer uses them too. A JPEG they can't change throws.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace test_support {

// The first start-of-frame marker (any coding) gets `rows` × `columns`, nothing else changes.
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
    throw std::invalid_argument("no frame header");
}

// Where padding goes.
enum class JpegPlace {
    between_scans,  // before the second scan's header (a progressive frame's)
    after_scans,    // after the last scan's data, before the EOI
    after_image,    // after the EOI
};

// Segments of `marker` (COM 0xFE, APPn 0xE0 + n) holding `bytes` in all, of zeros, at `place`.
inline std::vector<std::uint8_t> padded_jpeg(std::vector<std::uint8_t> jpeg, JpegPlace place, std::uint8_t marker,
                                             std::size_t bytes) {
    std::vector<std::uint8_t> padding;
    if (place == JpegPlace::after_image) {
        padding.assign(bytes, 0);
    } else {
        while (bytes > 0) {
            const std::size_t n = std::min<std::size_t>(bytes, 65533);
            padding.insert(padding.end(), {0xFF, marker, std::uint8_t((n + 2) >> 8), std::uint8_t(n + 2)});
            padding.resize(padding.size() + n, 0);
            bytes -= n;
        }
    }
    std::size_t at = jpeg.size();
    if (place == JpegPlace::after_scans) {
        at = jpeg.size() - 2;
        if (jpeg.size() < 4 || jpeg[at] != 0xFF || jpeg[at + 1] != 0xD9) throw std::invalid_argument("no EOI at the end");
    } else if (place == JpegPlace::between_scans) {
        // The second scan header: the segments up to the first walked by their lengths, then its
        // data searched for FF DA.
        std::size_t i = 2;
        while (i + 4 < jpeg.size() && jpeg[i + 1] != 0xDA) i += 2 + (std::size_t(jpeg[i + 2]) << 8 | jpeg[i + 3]);
        i += 2;
        at = 0;
        for (; i + 1 < jpeg.size(); ++i)
            if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) {
                at = i;
                break;
            }
        if (at == 0) throw std::invalid_argument("a single scan");
    }
    jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(at), padding.begin(), padding.end());
    return jpeg;
}

// The last scan (its header and data) repeated until the stream holds `scans`: each repeat is
// another pass over the frame, which libjpeg decodes as a refinement of what it holds.
inline std::vector<std::uint8_t> repeated_last_scan(std::vector<std::uint8_t> jpeg, std::uint32_t scans) {
    std::size_t last = 0;
    std::uint32_t held = 0;
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) last = i, ++held;
    if (held == 0 || jpeg.size() < 4 || jpeg[jpeg.size() - 2] != 0xFF || jpeg.back() != 0xD9) throw std::invalid_argument("no scan before an EOI");
    const std::vector<std::uint8_t> scan(jpeg.begin() + static_cast<std::ptrdiff_t>(last), jpeg.end() - 2);
    jpeg.resize(jpeg.size() - 2);
    for (; held < scans; ++held) jpeg.insert(jpeg.end(), scan.begin(), scan.end());
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

}  // namespace test_support
