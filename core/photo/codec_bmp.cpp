// BMP, every variant a photo may come in: Windows headers of 40 bytes (with bit-field masks after
// it) and the 52-, 56-, 108- and 124-byte ones with their masks inside, OS/2 1.x (12 bytes, three-
// byte palette entries) and OS/2 2.x (16 to 64 bytes); palettes of 1, 2, 4 and 8 bits, RLE4 and
// RLE8, 16 and 32 bits with or without bit fields, 24 bits, rows bottom-up or top-down, and JPEG
// or PNG data inside. Every read is checked against the file.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/photo/codecs.hpp"
#include "records/image/data_bounds.hpp"

namespace vantrel_core::photo::codecs {
namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint32_t u16(Bytes b, std::size_t at) { return b[at] | b[at + 1] << 8; }
std::uint32_t u32(Bytes b, std::size_t at) {
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
           std::uint32_t{b[at + 3]} << 24;
}

enum Compression : std::uint32_t { rgb = 0, rle8 = 1, rle4 = 2, bitfields = 3, jpeg = 4, png = 5, alpha_bitfields = 6 };

// One colour channel of a bit-field pixel: its mask's lowest bit and width, scaled to 8 bits
// with rounding.
struct Channel {
    std::uint32_t shift = 0;
    std::uint32_t bits = 0;

    static Channel of(std::uint32_t mask) {
        if (mask == 0) return {};
        const auto shift = static_cast<std::uint32_t>(std::countr_zero(mask));
        return {shift, static_cast<std::uint32_t>(std::countr_one(mask >> shift))};
    }
    std::uint8_t operator()(std::uint32_t pixel) const {
        if (bits == 0) return 0;
        const std::uint64_t top = (std::uint64_t{1} << bits) - 1;
        const std::uint64_t v = (pixel >> shift) & top;
        return static_cast<std::uint8_t>((v * 255 + top / 2) / top);
    }
};

struct Header {
    std::uint32_t data_offset = 0;
    std::uint32_t header_size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative: rows top-down
    std::uint32_t bits = 0;
    std::uint32_t compression = rgb;
    std::uint32_t colours_used = 0;
    std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
    bool os2 = false;
    std::size_t palette_at = 0;
    std::size_t palette_entry = 4;
};

std::unexpected<Failure> damaged(std::string_view what) { return decode_failure(fmt::format("the BMP {}", what)); }

std::expected<Header, Failure> read_header(Bytes file) {
    if (file.size() < 18 || file[0] != 'B' || file[1] != 'M') return setup_failure("not a BMP image");
    Header h;
    h.data_offset = u32(file, 10);
    h.header_size = u32(file, 14);
    const std::size_t info = 14;
    if (h.header_size < 12 || h.header_size > file.size() - info) return damage_failure("the BMP header is damaged");
    if (h.header_size == 12) {
        h.os2 = true;
        h.width = u16(file, 18);
        h.height = static_cast<std::int16_t>(u16(file, 20));
        h.bits = u16(file, 24);
        h.palette_entry = 3;
    } else {
        if (h.header_size < 16) return damage_failure("the BMP header is damaged");
        // The fields a shorter OS/2 2.x header leaves out are zero.
        std::array<std::uint8_t, 124> fields{};
        std::memcpy(fields.data(), file.data() + info, std::min<std::size_t>(h.header_size, fields.size()));
        const Bytes f(fields);
        h.width = static_cast<std::int32_t>(u32(f, 4));
        h.height = static_cast<std::int32_t>(u32(f, 8));
        h.bits = u16(f, 14);
        h.compression = u32(f, 16);
        h.colours_used = u32(f, 32);
        const bool windows = h.header_size == 40 || h.header_size == 52 || h.header_size == 56 ||
                             h.header_size == 108 || h.header_size == 124;
        h.os2 = !windows;
        // OS/2 2.x numbers Huffman 1D and RLE24 where Windows has bit fields and JPEG.
        if (h.os2 && h.compression == 3) return setup_failure("OS/2 BMP images with Huffman coding are not supported");
        if (h.os2 && h.compression == 4) return setup_failure("OS/2 BMP images with RLE24 coding are not supported");
        if (h.compression == bitfields || h.compression == alpha_bitfields) {
            if (h.header_size >= 52) {
                for (int c = 0; c < (h.header_size >= 56 ? 4 : 3); ++c) h.masks[c] = u32(f, 40 + 4 * c);
            } else {
                // After a 40-byte header: three masks, or four for alpha bit fields.
                const int count = h.compression == alpha_bitfields ? 4 : 3;
                const std::size_t at = info + h.header_size;
                if (file.size() < at + 4 * count) return damage_failure("the BMP header is damaged");
                for (int c = 0; c < count; ++c) h.masks[c] = u32(file, at + 4 * c);
                h.palette_at = at + 4 * count;
            }
        }
    }
    if (h.palette_at == 0) h.palette_at = info + h.header_size;
    if (h.width <= 0) return setup_failure("the BMP image has no pixels");
    if (h.height == 0 || h.height == INT32_MIN) return setup_failure("the BMP image has no pixels");
    if (auto refused = refuse_size(static_cast<std::uint64_t>(h.width), static_cast<std::uint64_t>(std::abs(h.height))))
        return std::unexpected(refused->error());
    if (h.data_offset < h.palette_at || h.data_offset > file.size()) return damage_failure("the BMP pixel data is out of place");

    const std::uint32_t b = h.bits;
    const bool palette = b == 1 || b == 2 || b == 4 || b == 8;
    switch (h.compression) {
        case rgb:
            if (!palette && b != 16 && b != 24 && b != 32)
                return setup_failure(fmt::format("BMP images of {} bits per pixel are not supported", b));
            break;
        case rle8:
            if (b != 8) return damage_failure("the BMP header is damaged");
            break;
        case rle4:
            if (b != 4) return damage_failure("the BMP header is damaged");
            break;
        case bitfields:
        case alpha_bitfields:
            if (b != 16 && b != 32) return damage_failure("the BMP header is damaged");
            break;
        case jpeg:
        case png: break;
        default: return setup_failure(fmt::format("BMP compression {} is not supported", h.compression));
    }
    if (h.compression == rgb && b == 16) h.masks = {0x7C00, 0x03E0, 0x001F, 0};
    if (h.compression == rgb && b == 32) h.masks = {0xFF0000, 0xFF00, 0xFF, 0};
    return h;
}

// The palette: as many entries as the header says, or as fit before the pixel data (OS/2 1.x
// files say nothing), at most one per index; entries the header leaves out are black. Entries
// that the header counts but the file has no room for are missing: pixels of them show grey and
// the image is incomplete.
struct Palette {
    std::vector<std::array<std::uint8_t, 3>> colours;
    std::size_t held = 0;
    bool short_of_room = false;
};

Palette read_palette(Bytes file, const Header& h) {
    if (h.bits > 8) return {};
    const std::size_t most = std::size_t{1} << h.bits;
    const std::size_t room = (h.data_offset - h.palette_at) / h.palette_entry;
    const std::size_t declared = h.colours_used && h.colours_used < most ? h.colours_used : most;
    Palette palette;
    palette.held = std::min(declared, room);
    // OS/2 1.x headers declare nothing: their palette is what fits.
    palette.short_of_room = room < declared && !(h.header_size == 12 && room > 0);
    palette.colours.assign(most, std::array<std::uint8_t, 3>{0, 0, 0});
    for (std::size_t i = 0; i < palette.held; ++i) {
        const std::size_t at = h.palette_at + i * h.palette_entry;
        palette.colours[i] = {file[at + 2], file[at + 1], file[at]};
    }
    if (palette.short_of_room)
        for (std::size_t i = palette.held; i < most; ++i) palette.colours[i] = {128, 128, 128};
    return palette;
}

// The rows of an uncompressed image; a file may leave out the last row's padding. One cut
// shorter shows the rows it holds, the rest missing, if it holds at least half of them.
Decoded read_uncompressed(Bytes file, const Header& h, std::uint32_t width, std::uint32_t height, bool* incomplete) {
    const std::uint64_t stride = (std::uint64_t{width} * h.bits + 31) / 32 * 4;
    const std::uint64_t row_length = (std::uint64_t{width} * h.bits + 7) / 8;
    const Bytes data = file.subspan(h.data_offset);
    const std::uint32_t held = data.size() < row_length ? 0
                               : static_cast<std::uint32_t>(std::min<std::uint64_t>(height, (data.size() - row_length) / stride + 1));
    if (held == 0 || held < height - height / 2)
        return decode_failure(fmt::format("a BMP image of {} × {} px needs more data than the file holds", width, height));
    const bool alpha = h.masks[3] != 0;
    const auto palette = read_palette(file, h);
    const std::array<Channel, 4> channels{Channel::of(h.masks[0]), Channel::of(h.masks[1]), Channel::of(h.masks[2]),
                                          Channel::of(h.masks[3])};
    image::Image out = image::Image::blank(width, height, alpha ? image::Layout::Rgba8 : image::Layout::Rgb8);
    auto& samples = out.as<std::uint8_t>();
    const std::size_t channels_out = alpha ? 4 : 3;
    const bool top_down = h.height < 0;
    bool missing = false;
    for (std::uint32_t row = 0; row < held; ++row) {
        const std::uint8_t* in = data.data() + row * stride;
        const std::uint64_t row_bytes = std::min<std::uint64_t>(stride, data.size() - row * stride);
        std::uint8_t* o = samples.data() + std::size_t{top_down ? row : height - 1 - row} * width * channels_out;
        for (std::uint32_t x = 0; x < width; ++x, o += channels_out) {
            if (h.bits <= 8) {
                const std::uint64_t bit = std::uint64_t{x} * h.bits;
                const unsigned index = (in[bit / 8] >> (8 - h.bits - bit % 8)) & ((1u << h.bits) - 1);
                std::memcpy(o, palette.colours[index].data(), 3);
                missing = missing || index >= palette.held;
            } else if (h.bits == 24) {
                o[0] = in[x * 3 + 2], o[1] = in[x * 3 + 1], o[2] = in[x * 3];
            } else {
                const std::size_t at = std::size_t{x} * (h.bits / 8);
                const std::uint32_t pixel = h.bits == 16 ? in[at] | in[at + 1] << 8 : u32(Bytes(in, row_bytes), at);
                for (std::size_t c = 0; c < channels_out; ++c) o[c] = channels[c](pixel);
            }
        }
    }
    // Writers that fill an alpha mask but never the alpha itself mean an opaque image.
    if (alpha) {
        bool any = false;
        for (std::size_t i = 3; i < samples.size() && !any; i += 4) any = samples[i] != 0;
        if (!any)
            for (std::size_t i = 3; i < samples.size(); i += 4) samples[i] = 255;
    }
    if (missing && palette.short_of_room && incomplete) *incomplete = true;
    if (held < height) {
        // The rows never reached: the top of a picture stored bottom up.
        const std::size_t row_samples = std::size_t{width} * channels_out;
        for (std::uint32_t row = held; row < height; ++row) {
            std::uint8_t* o = samples.data() + std::size_t{top_down ? row : height - 1 - row} * row_samples;
            for (std::size_t i = 0; i < row_samples; ++i) o[i] = alpha && i % 4 == 3 ? 255 : 128;
        }
        if (incomplete) *incomplete = true;
    }
    return out;
}

// The bytes of RLE data up to and including its end-of-image escape (or all there are): what
// follows it is no image data, however much there is.
std::size_t rle_data_bytes(Bytes data, bool four) {
    std::size_t at = 0;
    while (at + 2 <= data.size()) {
        const unsigned count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) continue;
        if (value == 1) return at;
        if (value == 2) at += 2;
        else if (value > 2) at += ((four ? (value + 1) / 2 : value) + 1) / 2 * 2;
    }
    return std::min(at, data.size());
}

// RLE8 and RLE4: runs and literal groups of palette indices, with end-of-row, end-of-image and
// move escapes. Pixels the data never reaches stay black; data that ends before its end-of-image
// escape leaves the image incomplete, the rows it never reached grey.
Decoded read_rle(Bytes file, const Header& h, std::uint32_t width, std::uint32_t height, bool* incomplete) {
    const Bytes data = file.subspan(h.data_offset);
    const bool four = h.compression == rle4;
    // Moves and early ends can skip more than runs fill, which no photo needs.
    const std::uint64_t rgb = std::uint64_t{width} * height * 3;
    if (auto refused = refuse_unfillable("BMP image", width, height, Claim{rgb, rgb}, rle_data_bytes(data, four), image::data_bounds::bmp_rle))
        return *refused;
    const auto palette = read_palette(file, h);
    image::Image out = image::Image::blank(width, height, image::Layout::Rgb8);
    auto& samples = out.as<std::uint8_t>();
    std::uint64_t x = 0, y = 0;  // y counts rows from the bottom
    bool missing = false;
    auto put = [&](unsigned index) {
        index &= 0xFF;
        if (x < width && y < height) {
            std::memcpy(samples.data() + ((height - 1 - y) * std::size_t{width} + x) * 3, palette.colours[index].data(), 3);
            missing = missing || index >= palette.held;
        }
        ++x;
    };
    std::size_t at = 0;
    bool ended = false;
    while (!ended && y < height && at + 2 <= data.size()) {
        const unsigned count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i) put(four ? (i % 2 ? value & 0x0F : value >> 4) : value);
            continue;
        }
        switch (value) {
            case 0: x = 0, ++y; break;
            case 1: ended = true; break;
            case 2:
                if (at + 2 > data.size()) return damaged("RLE data is damaged");
                x += data[at], y += data[at + 1];
                at += 2;
                break;
            default: {
                const std::size_t bytes = four ? (value + 1) / 2 : value;
                if (at + bytes > data.size()) {
                    at = data.size();
                    break;
                }
                for (unsigned i = 0; i < value; ++i) put(four ? (i % 2 ? data[at + i / 2] & 0x0F : data[at + i / 2] >> 4) : data[at + i]);
                at += (bytes + 1) / 2 * 2;  // groups end on a 16-bit boundary
            }
        }
    }
    // Reaching the last row's end counts as complete even without its end-of-image escape.
    const bool cut = !ended && y < height && !(y + 1 == height && x >= width);
    if (cut) {
        // Rows above the one the data stopped in, and the rest of that row, never came.
        const std::size_t row_start = (height - 1 - y) * std::size_t{width};
        std::fill(samples.begin() + static_cast<std::ptrdiff_t>((row_start + std::min<std::uint64_t>(x, width)) * 3),
                  samples.begin() + static_cast<std::ptrdiff_t>((row_start + width) * 3), 128);
        std::fill(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(row_start * 3), 128);
    }
    if ((cut || (missing && palette.short_of_room)) && incomplete) *incomplete = true;
    return out;
}

}  // namespace

Decoded decode_bmp(std::span<const std::uint8_t> file, bool* incomplete) {
    auto header = read_header(file);
    if (!header) return std::unexpected(header.error());
    const Header& h = *header;
    const auto width = static_cast<std::uint32_t>(h.width);
    const auto height = static_cast<std::uint32_t>(std::abs(h.height));
    switch (h.compression) {
        case rle8:
        case rle4: return read_rle(file, h, width, height, incomplete);
        case jpeg: return decode_jpeg(file.subspan(h.data_offset), SampleLayout::stored, incomplete);
        case png: return decode_png(file.subspan(h.data_offset), incomplete);
        default: return read_uncompressed(file, h, width, height, incomplete);
    }
}

}  // namespace vantrel_core::photo::codecs
