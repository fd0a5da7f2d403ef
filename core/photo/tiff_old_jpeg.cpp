#include "core/photo/tiff_old_jpeg.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "io/preview/jpeg_data.hpp"

namespace vantrel_core::photo::tiff_old_jpeg {

std::uint64_t data_bytes(TIFF* tiff, std::span<const std::uint8_t> file) {
    // [begin, end) within the file, as libtiff takes them: a length of 0, or one past the file's
    // end, runs to the end.
    const auto span_of = [&](std::uint64_t offset, std::uint64_t length) -> std::pair<std::uint64_t, std::uint64_t> {
        if (offset == 0 || offset >= file.size()) return {0, 0};
        const std::uint64_t left = file.size() - offset;
        return {offset, offset + (length == 0 || length > left ? left : length)};
    };
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
    std::uint64_t interchange = 0, interchange_length = 0;
    if (TIFFGetField(tiff, TIFFTAG_JPEGIFOFFSET, &interchange)) {
        TIFFGetField(tiff, TIFFTAG_JPEGIFBYTECOUNT, &interchange_length);
        spans.push_back(span_of(interchange, interchange_length));
    }
    const std::uint32_t count = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    for (std::uint32_t i = 0; i < count; ++i) {
        int error = 0;
        const std::uint64_t offset = TIFFGetStrileOffsetWithErr(tiff, i, &error);
        const std::uint64_t bytes = error ? 0 : TIFFGetStrileByteCountWithErr(tiff, i, &error);
        if (!error) spans.push_back(span_of(offset, bytes));
    }
    // Each stretch starts a stream (at its SOI) or lies inside a scan; only what no stretch
    // before it covers is counted.
    std::sort(spans.begin(), spans.end());
    std::uint64_t total = 0, covered_to = 0;
    for (const auto& [begin, end] : spans) {
        const std::uint64_t from = std::max(begin, covered_to);
        if (end > from) total += vantrel_io::preview::entropy_bytes(file.subspan(from, end - from));
        covered_to = std::max(covered_to, end);
    }
    return total;
}

}  // namespace vantrel_core::photo::tiff_old_jpeg
