/*
 * Finds a photo's dimensions by parsing only the header fields of its format, with no pixel
 * decoding. header_size settles the format, stored_size sends the bytes to that format's parser,
 * and the Exif orientation then decides whether the sides swap. The hand-written parsers check the
 * buffer's length before they call load, and pass what they find through sized, which refuses zero
 * or oversized sides.
 */
#include "core/photo/header_size.hpp"

#include <algorithm>
#include <cstdlib>

#include <webp/decode.h>

#include "io/exif/reader.hpp"
#include "io/exif/tags.hpp"
#include "io/preview/embedded.hpp"

namespace vantrel_core::photo {
namespace {

using Bytes = std::span<const std::uint8_t>;
using Size = std::optional<std::pair<std::uint32_t, std::uint32_t>>;

// Reads n bytes, at most 8, as an unsigned number without a bounds check, so callers must have
// proved that at + n lies inside b. Bytes 01 02 give 0x0201 when little, 0x0102 otherwise.
std::uint64_t load(Bytes b, std::size_t at, std::size_t n, bool little) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t byte = b[at + i];
        v |= little ? byte << (8 * i) : byte << (8 * (n - 1 - i));
    }
    return v;
}

Size sized(std::uint64_t width, std::uint64_t height) {
    if (width == 0 || height == 0 || width > UINT32_MAX || height > UINT32_MAX) return std::nullopt;
    return std::pair{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

// The IHDR chunk comes first, right after the signature.
Size png_size(Bytes b) {
    if (b.size() < 24 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
    return sized(load(b, 16, 4, false), load(b, 20, 4, false));
}

// ImageWidth and ImageLength of the first directory, classic or BigTIFF, which the decoder reads.
Size tiff_size(Bytes b) {
    if (b.size() < 8 || !((b[0] == 'I' && b[1] == 'I') || (b[0] == 'M' && b[1] == 'M'))) return std::nullopt;
    const bool little = b[0] == 'I';
    const auto magic = load(b, 2, 2, little);
    const bool big = magic == 43;
    if (magic != 42 && !big) return std::nullopt;
    // BigTIFF states its offset width, which must be 8, and its header is 16 bytes long instead of
    // 8.
    if (big && (b.size() < 16 || load(b, 4, 2, little) != 8)) return std::nullopt;
    const std::uint64_t ifd = big ? load(b, 8, 8, little) : load(b, 4, 4, little);
    const std::size_t count_bytes = big ? 8 : 2, entry_bytes = big ? 20 : 12, value_at = big ? 12 : 8;
    // The offset comes from the file, so it is compared with the size first; otherwise the
    // subtraction could wrap around.
    if (ifd > b.size() || b.size() - ifd < count_bytes) return std::nullopt;
    const std::uint64_t count = load(b, ifd, count_bytes, little);
    // Dividing the bytes left, instead of multiplying the count, keeps a huge 64-bit count from
    // overflowing.
    if (count > (b.size() - ifd - count_bytes) / entry_bytes) return std::nullopt;
    std::uint64_t width = 0, height = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::size_t at = ifd + count_bytes + i * entry_bytes;
        const auto tag = load(b, at, 2, little), type = load(b, at + 2, 2, little);
        if (tag != 256 && tag != 257) continue;
        // SHORT, LONG or LONG8, held in the entry itself.
        const std::size_t n = type == 3 ? 2 : type == 4 ? 4 : type == 16 && big ? 8 : 0;
        if (n == 0) return std::nullopt;
        (tag == 256 ? width : height) = load(b, at + value_at, n, little);
    }
    // A tag that never turned up leaves its side at 0, which sized refuses.
    return sized(width, height);
}

Size webp_size(Bytes b) {
    int width = 0, height = 0;
    if (!WebPGetInfo(b.data(), b.size(), &width, &height)) return std::nullopt;
    return sized(static_cast<std::uint64_t>(std::max(width, 0)), static_cast<std::uint64_t>(std::max(height, 0)));
}

// A negative height is a top-down image of that many rows.
Size bmp_size(Bytes b) {
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
    // A 12-byte info header holds 16-bit sides; the other branch reads 32-bit ones.
    if (load(b, 14, 4, true) == 12) {
        const int height = static_cast<std::int16_t>(load(b, 20, 2, true));
        return sized(load(b, 18, 2, true), static_cast<std::uint64_t>(std::abs(height)));
    }
    const auto width = static_cast<std::int32_t>(load(b, 18, 4, true));
    const auto height = static_cast<std::int32_t>(load(b, 22, 4, true));
    // INT32_MIN has no positive counterpart in 32 bits, so std::abs of it would be undefined.
    if (width <= 0 || height == 0 || height == INT32_MIN) return std::nullopt;
    return sized(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(std::abs(height)));
}

// Falls back to 1, which swaps nothing, when the Exif data or the field is missing or the code
// lies outside 1 to 8.
std::uint32_t exif_orientation(Bytes file) {
    auto exif = vantrel_io::exif::read_from_container(file, vantrel_io::exif::Mode::strict);
    if (!exif) return 1;
    const auto* field = exif->get(vantrel_io::exif::tags::orientation);
    if (!field) return 1;
    const auto code = vantrel_io::exif::first_unsigned(field->value);
    return code && *code >= 1 && *code <= 8 ? *code : 1;
}

}  // namespace

std::optional<std::pair<std::uint32_t, std::uint32_t>> stored_size(std::span<const std::uint8_t> file, ImageFormat format) {
    switch (format) {
        case ImageFormat::Jpeg: return vantrel_io::preview::jpeg_size(file);
        case ImageFormat::Png: return png_size(file);
        case ImageFormat::Tiff: return tiff_size(file);
        case ImageFormat::Webp: return webp_size(file);
        case ImageFormat::Bmp: return bmp_size(file);
    }
    return std::nullopt;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> header_size(std::span<const std::uint8_t> file,
                                                                   std::optional<ImageFormat> by_extension) {
    std::optional<ImageFormat> format = by_extension;
    // Content wins over the name: a PNG called "a.jpg" is parsed as PNG. With no known signature,
    // the extension's format stands.
    if (auto sniffed = format_from_signature(file.first(std::min(file.size(), signature_length)))) format = sniffed;
    if (!format) return std::nullopt;
    auto size = stored_size(file, *format);
    // Codes 5 to 8 include a quarter turn, so a stored 4000 x 3000 with code 6 is reported as 3000
    // x 4000.
    if (size && exif_orientation(file) >= 5) std::swap(size->first, size->second);
    return size;
}

}  // namespace vantrel_core::photo
