#include "core/photo/tiff_old_jpeg.hpp"

#include <algorithm>
#include <optional>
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

namespace {

// The size of one value of a field type and the width swapped within it (a rational is two
// longs; bytes, text and types libtiff doesn't know aren't swapped).
std::pair<std::uint64_t, std::uint64_t> unit_of(std::uint32_t type) {
    switch (type) {
        case TIFF_SHORT:
        case TIFF_SSHORT: return {2, 2};
        case TIFF_LONG:
        case TIFF_SLONG:
        case TIFF_FLOAT:
        case TIFF_IFD: return {4, 4};
        case TIFF_RATIONAL:
        case TIFF_SRATIONAL: return {8, 4};
        case TIFF_DOUBLE: return {8, 8};
        default: return {1, 1};
    }
}

// The file with its first directory and the values it points at in the other byte order, its
// strips untouched.
std::vector<std::uint8_t> swapped_copy(std::span<const std::uint8_t> file, bool big) {
    const auto get = [&](std::uint64_t at, int n) {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) {
            const std::uint64_t byte = file[at + static_cast<std::uint64_t>(big ? i : n - 1 - i)];
            v = v << 8 | byte;
        }
        return v;
    };
    std::vector<std::uint8_t> out(file.begin(), file.end());
    // Each byte swapped once at most, whatever a forged directory points at twice.
    std::vector<bool> swapped(out.size(), false);
    const auto reverse = [&](std::uint64_t at, std::uint64_t n) {
        if (at > out.size() || n > out.size() - at || swapped[at]) return;
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(at), out.begin() + static_cast<std::ptrdiff_t>(at + n));
        std::fill_n(swapped.begin() + static_cast<std::ptrdiff_t>(at), n, true);
    };
    out[0] = out[1] = big ? 'I' : 'M';
    reverse(2, 2);
    const std::uint64_t ifd = get(4, 4);
    reverse(4, 4);
    if (ifd > file.size() - 2) return out;
    const std::uint64_t count = get(ifd, 2);
    reverse(ifd, 2);
    std::uint64_t entry = ifd + 2;
    for (std::uint64_t i = 0; i < count && entry + 12 <= file.size(); ++i, entry += 12) {
        const auto [unit, width] = unit_of(static_cast<std::uint32_t>(get(entry + 2, 2)));
        const std::uint64_t bytes = unit * get(entry + 4, 4);
        reverse(entry, 2);
        reverse(entry + 2, 2);
        reverse(entry + 4, 4);
        std::uint64_t at = entry + 8;
        if (bytes > 4) {
            at = get(entry + 8, 4);
            reverse(entry + 8, 4);
            if (at > file.size() || bytes > file.size() - at) continue;
        }
        if (width > 1)
            for (std::uint64_t k = 0; k + width <= bytes; k += width) reverse(at + k, width);
    }
    // Only the first image is read: the directories after it, in the old order, are cut off.
    if (entry + 4 <= file.size()) std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(entry), 4, 0);
    return out;
}

// A classic TIFF's header in the byte order `order` ('I' or 'M').
bool classic_in(std::span<const std::uint8_t> file, std::uint8_t order) {
    if (file.size() < 8 || file[0] != order || file[1] != order) return false;
    return order == 'M' ? file[2] == 0 && file[3] == 42 : file[2] == 42 && file[3] == 0;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> little_endian_copy(std::span<const std::uint8_t> file) {
    if (!classic_in(file, 'M')) return std::nullopt;
    return swapped_copy(file, true);
}

std::optional<std::vector<std::uint8_t>> big_endian_copy(std::span<const std::uint8_t> file) {
    if (!classic_in(file, 'I')) return std::nullopt;
    return swapped_copy(file, false);
}

}  // namespace vantrel_core::photo::tiff_old_jpeg
