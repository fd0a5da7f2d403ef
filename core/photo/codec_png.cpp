// PNG through libpng, 8 or 16 bits per channel as stored. Errors arrive by longjmp back into
// decode_png, whose C++ objects all exist before the jump point.
#include <fmt/format.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <optional>
#include <string>

#include "base/log.hpp"
#include "core/photo/codecs.hpp"
#include "records/image/data_bounds.hpp"
#include "records/image/png_rows.hpp"
#include "core/photo/input_colour.hpp"

namespace vantrel_core::photo::codecs {
namespace {

struct Reader {
    std::span<const std::uint8_t> file;
    std::size_t at = 0;
    std::string message;
    // The image's height once its header is read, and whether its rows were all read.
    png_uint_32 height = 0;
    bool rows_done = false;
};

void read_bytes(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    // What follows the last row isn't inflated.
    if (image::png_rows_all_read(png, reader->height)) {
        reader->rows_done = true;
        png_error(png, "the rows are all read");
    }
    if (length > reader->file.size() - reader->at) png_error(png, "unexpected end of file");
    std::memcpy(out, reader->file.data() + reader->at, length);
    reader->at += length;
}

void on_error(png_structp png, png_const_charp message) {
    auto* reader = static_cast<Reader*>(png_get_error_ptr(png));
    reader->message = message;
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// What a photographer can act on, from libpng's message (our own reader's "unexpected end of
// file" among them) and whether the header was read.
std::string reason_of(const std::string& message, bool in_header) {
    if (message == "unexpected end of file") return "the file ends before its image";
    if (message.find("memory") != std::string::npos) return "there isn't enough memory to decode the photo";
    if (message.find("Not a PNG") != std::string::npos) return "the file is not a PNG";
    return in_header ? "the PNG header is damaged" : "the PNG data is damaged";
}

// The bytes of compressed image data that the file's IDAT chunks really hold: a chunk's declared
// length counts only as far as the file goes, and nothing after IEND counts.
std::uint64_t image_data_bytes(std::span<const std::uint8_t> file) {
    std::uint64_t total = 0;
    for (std::size_t at = 8; at + 8 <= file.size();) {
        const std::uint64_t length = std::uint64_t{file[at]} << 24 | std::uint64_t{file[at + 1]} << 16 |
                                     std::uint64_t{file[at + 2]} << 8 | file[at + 3];
        const std::uint64_t present = std::min<std::uint64_t>(length, file.size() - at - 8);
        if (std::memcmp(file.data() + at + 4, "IDAT", 4) == 0) total += present;
        if (std::memcmp(file.data() + at + 4, "IEND", 4) == 0 || present < length) break;
        at += 12 + static_cast<std::size_t>(length);
    }
    return total;
}

struct Colours {
    std::vector<std::uint8_t> icc;
    std::optional<double> gamma;
    std::optional<colour::PngChromaticities> chromaticities;
};

void to_srgb(image::Image& out, const Colours& colours) {
    if (!colours.icc.empty()) colour::icc_to_srgb(out, colours.icc);
    else if (colours.gamma || colours.chromaticities) colour::png_chunks_to_srgb(out, colours.gamma, colours.chromaticities);
}

image::Layout layout_of(int channels, bool sixteen) {
    using image::Layout;
    switch (channels) {
        case 1: return sixteen ? Layout::Grey16 : Layout::Grey8;
        case 2: return sixteen ? Layout::GreyAlpha16 : Layout::GreyAlpha8;
        case 3: return sixteen ? Layout::Rgb16 : Layout::Rgb8;
        default: return sixteen ? Layout::Rgba16 : Layout::Rgba8;
    }
}

}  // namespace

Decoded decode_png(std::span<const std::uint8_t> file, bool* incomplete) {
    Reader reader{file, 0, {}, 0, false};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, on_error, on_warning);
    if (!png) return setup_failure("out of memory");
    png_infop info = png_create_info_struct(png);
    // Everything the error path reads lives outside the jump's reach: made before setjmp, changed
    // only through memory.
    std::optional<image::Image> out;
    std::vector<png_bytep> rows;
    Colours colours;
    volatile bool header_read = false;
    volatile bool interlaced = false;
    volatile png_uint_32 rows_read = 0;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return setup_failure("out of memory");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        // The last row was made: the read ended there, before what follows it.
        if (reader.rows_done && out) rows_read = out->height;
        // libpng's words go to the log, what a photographer can act on to them.
        else base::log::info("vantrel_core::io::source", "libpng: {}", reader.message);
        if (!header_read) {
            const std::string reason = reason_of(reader.message, true);
            const bool damaged = reason == "the PNG header is damaged" || reason == "the file ends before its image";
            return damaged ? damage_failure(reason) : setup_failure(reason);
        }
        // The data broke off: the rows before it are the photo, the rest shows grey.
        if (!out || rows_read == 0 || (interlaced && rows_read < out->height)) return decode_failure(reason_of(reader.message, false));
        to_srgb(*out, colours);
        if (rows_read < out->height) {
            fill_missing_rows(*out, rows_read);
            if (incomplete) *incomplete = true;
        }
        return std::move(*out);
    }
    png_set_read_fn(png, &reader, read_bytes);
    // The size is held to our own limits below, not to libpng's million pixels a side.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    // Only the chunks that make the picture are read: libpng allocates an eXIf, text or sPLT
    // chunk's declared length before it knows the bytes are there, and skips what it ignores in
    // small pieces.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    static constexpr png_byte colour_chunks[] = "sRGB\0iCCP\0gAMA\0cHRM";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, colour_chunks, 4);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Every mutation would otherwise stop at its chunk's checksum.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#endif
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (auto refused = refuse_size(width, height)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return *refused;
    }
    const std::uint64_t stored = std::uint64_t{height} * (std::uint64_t{png_get_rowbytes(png, info)} + 1);
    // Checked before libpng allocates its rows (png_read_update_info), so against the widest
    // expanded row there is, 16-bit RGBA: the image itself comes to no more.
    const Claim claim{stored, std::uint64_t{height} * (std::uint64_t{width} * 8 + sizeof(png_bytep))};
    if (auto refused = refuse_unfillable("PNG", width, height, claim, image_data_bytes(file), image::data_bounds::deflate)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return *refused;
    }
    interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    reader.height = height;

    // libpng's order: sRGB says all, an ICC profile comes next, then gamma and chromaticities.
    int intent = 0;
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profile_length = 0;
    if (png_get_sRGB(png, info, &intent)) {
    } else if (png_get_iCCP(png, info, &name, &compression, &profile, &profile_length) && profile) {
        colours.icc.assign(profile, profile + profile_length);
    } else {
        double g = 0;
        if (png_get_gAMA(png, info, &g)) colours.gamma = g;
        colour::PngChromaticities c{};
        if (png_get_cHRM(png, info, &c.white_x, &c.white_y, &c.red_x, &c.red_y, &c.green_x, &c.green_y, &c.blue_x, &c.blue_y))
            colours.chromaticities = c;
    }

    png_set_expand(png);  // palettes to RGB, low-bit grey to 8 bits, tRNS to alpha
    if (png_get_bit_depth(png, info) == 16) png_set_swap(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);
    const bool sixteen = png_get_bit_depth(png, info) == 16;
    if (channels < 1 || channels > 4) png_error(png, "unexpected channel count");
    const std::size_t stride = std::size_t{width} * static_cast<std::size_t>(channels) * (sixteen ? 2 : 1);
    header_read = true;

    out = image::Image::blank(width, height, layout_of(channels, sixteen));
    if (png_get_rowbytes(png, info) != stride) png_error(png, "unexpected row size");
    auto* base = sixteen ? reinterpret_cast<png_bytep>(out->as<std::uint16_t>().data()) : out->as<std::uint8_t>().data();
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = base + y * stride;
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, rows[y], nullptr);
            if (pass == passes - 1) rows_read = y + 1;
        }
    // Nothing after the image data is read: the colour chunks come before it.
    png_destroy_read_struct(&png, &info, nullptr);
    to_srgb(*out, colours);
    return std::move(*out);
}

}  // namespace vantrel_core::photo::codecs
