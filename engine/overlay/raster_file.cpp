#include "engine/overlay/raster_file.hpp"

#include "engine/overlay/gif_data.hpp"

#include <fmt/format.h>
#include <png.h>
#include <zlib.h>
#include <stb/stb_image.h>

#include "records/image/data_bounds.hpp"
#include "records/image/png_rows.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace irisel::overlay {
namespace {

constexpr unsigned char png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool is_png(std::span<const std::byte> file) {
    return file.size() >= sizeof png_signature && std::memcmp(file.data(), png_signature, sizeof png_signature) == 0;
}

std::string too_large(std::uint64_t w, std::uint64_t h) { return fmt::format("the image is too large ({} × {} px)", w, h); }

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// Every mutation would otherwise stop at its chunk's checksum.
constexpr bool check_crc = false;
#else
constexpr bool check_crc = true;
#endif

// Deflate expands its data at most 1032 times.
constexpr std::uint64_t largest_deflate_ratio = vantrel_core::image::data_bounds::deflate;

std::string chunk_name(const unsigned char* type) {
    const bool letters = std::all_of(type, type + 4, [](unsigned char c) { return std::isalpha(c); });
    return letters ? fmt::format("{} chunk", std::string_view(reinterpret_cast<const char*>(type), 4)) : "chunk";
}

// The bytes of image data in the file's IDAT chunks, once every chunk up to IEND (or up to the
// end of the file, at a chunk's border) lies whole in the file, each critical one with its CRC
// right: a file cut short or damaged is refused as it is kept, not first where it is drawn.
std::expected<std::uint64_t, std::string> image_data_bytes(std::span<const std::byte> file) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    std::uint64_t total = 0;
    for (std::size_t at = 8; at < file.size();) {
        if (file.size() - at < 12) return std::unexpected("the file is cut short");
        const std::uint64_t length = std::uint64_t{bytes[at]} << 24 | std::uint64_t{bytes[at + 1]} << 16 |
                                     std::uint64_t{bytes[at + 2]} << 8 | bytes[at + 3];
        const unsigned char* type = bytes + at + 4;
        if (length > file.size() - at - 12) return std::unexpected(fmt::format("the file ends inside its {}", chunk_name(type)));
        const auto body = static_cast<std::size_t>(length) + 4;
        const unsigned char* stored = type + body;
        const std::uint32_t crc = std::uint32_t{stored[0]} << 24 | std::uint32_t{stored[1]} << 16 |
                                  std::uint32_t{stored[2]} << 8 | stored[3];
        // As libpng reads them: a damaged ancillary chunk (lower-case first letter) is dropped.
        const bool critical = (type[0] & 0x20) == 0;
        if (critical && check_crc && crc32_z(crc32_z(0, nullptr, 0), type, body) != crc)
            return std::unexpected(fmt::format("its {} is damaged", chunk_name(type)));
        if (std::memcmp(type, "IDAT", 4) == 0) total += length;
        if (std::memcmp(type, "IEND", 4) == 0) break;
        at += body + 8;
    }
    return total;
}

// Rows are decoded and resampled across in bands of a few MB, the band's rows on every core.
std::uint32_t band_rows(std::size_t stride) {
    return static_cast<std::uint32_t>(std::clamp<std::size_t>((std::size_t{4} << 20) / std::max<std::size_t>(stride, 1), 1, 64));
}

void push_in_bands(const std::uint8_t* pixels, std::size_t stride, std::uint32_t height, RasterResampler& into) {
    const std::uint32_t band = band_rows(stride);
    for (std::uint32_t y = 0; y < height && into.wants_rows(); y += band)
        into.push(pixels + y * stride, stride, std::min(band, height - y));
}

// libpng reports errors by longjmp back into the function that set the jump point; everything
// with a destructor there exists before it.
struct PngReader {
    std::span<const std::byte> file;
    std::size_t at = 0;
    std::string message;
    png_structp png = nullptr;
    png_infop info = nullptr;
    // The image's height once its header is read, whether its rows were all read, and the first
    // row of the band being read.
    png_uint_32 height = 0;
    bool rows_done = false;
    std::uint32_t band_first = 0;

    explicit PngReader(std::span<const std::byte> bytes) : file(bytes) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, on_error, on_warning);
        if (png) info = png_create_info_struct(png);
    }
    ~PngReader() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    static void read(png_structp png, png_bytep out, png_size_t length) {
        auto* self = static_cast<PngReader*>(png_get_io_ptr(png));
        // What follows the last row isn't inflated.
        if (vantrel_core::image::png_rows_all_read(png, self->height)) {
            self->rows_done = true;
            png_error(png, "the rows are all read");
        }
        if (length > self->file.size() - self->at) png_error(png, "unexpected end of file");
        std::memcpy(out, self->file.data() + self->at, length);
        self->at += length;
    }
    static void on_error(png_structp png, png_const_charp message) {
        static_cast<PngReader*>(png_get_error_ptr(png))->message = message;
        png_longjmp(png, 1);
    }
    static void on_warning(png_structp, png_const_charp) {}
};

// Reads up to the image data and checks the size; called with the jump point set.
std::string png_header(PngReader& r, std::uint64_t max_pixels, RasterHeader& header) {
    // libpng allocates a chunk's declared length before it reads the chunk: every chunk must lie
    // whole in the file first, and the ones the drawing doesn't use (text, profiles, Exif and
    // the like; tRNS stays) are skipped in small pieces.
    const auto data = image_data_bytes(r.file);
    if (!data) return data.error();
    png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_read_fn(r.png, &r, PngReader::read);
    // The size is checked against our own limits below, not libpng's million pixels a side.
    png_set_user_limits(r.png, 0x7fffffff, 0x7fffffff);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    png_set_crc_action(r.png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#endif
    png_read_info(r.png, r.info);
    const std::uint64_t w = png_get_image_width(r.png, r.info), h = png_get_image_height(r.png, r.info);
    if (w == 0 || h == 0) return "the image has no pixels";
    if (w * h > max_pixels) return too_large(w, h);
    const std::uint64_t bits = std::uint64_t{png_get_bit_depth(r.png, r.info)} * png_get_channels(r.png, r.info);
    const std::uint64_t stored = h * ((w * bits + 7) / 8 + 1);
    if ((stored + largest_deflate_ratio - 1) / largest_deflate_ratio > *data + 1)
        return fmt::format("a PNG of {} × {} px needs more data than the file holds", w, h);
    header = {static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
    r.height = header.height;
    return {};
}

std::expected<RasterHeader, std::string> read_png_header(std::span<const std::byte> file, std::uint64_t max_pixels) {
    PngReader r(file);
    if (!r.info) return std::unexpected("out of memory");
    RasterHeader header;
    std::string refused;
    if (setjmp(png_jmpbuf(r.png))) return std::unexpected(r.message);
    refused = png_header(r, max_pixels, header);
    if (!refused.empty()) return std::unexpected(refused);
    return header;
}

std::expected<void, std::string> decode_png(std::span<const std::byte> file, std::uint64_t max_pixels,
                                            RasterResampler& into) {
    PngReader r(file);
    if (!r.info) return std::unexpected("out of memory");
    RasterHeader header;
    std::string refused;
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(r.png))) {
        if (!r.rows_done) return std::unexpected(r.message);
        // The read ended after the last row, made into `pixels`: the rest of its band (of a
        // single pass), or the whole interlaced image.
        if (rows.empty()) into.push(pixels.data(), std::size_t{header.width} * 4, header.height - r.band_first);
        else push_in_bands(pixels.data(), std::size_t{header.width} * 4, header.height, into);
        return {};
    }
    refused = png_header(r, max_pixels, header);
    if (!refused.empty()) return std::unexpected(refused);

    // As the small reader converted them: 16 bits to their high byte, palettes, low-bit grey
    // and transparency keys expanded, grey to RGB, opaque alpha added; no gamma applied.
    png_set_strip_16(r.png);
    png_set_expand(r.png);
    png_set_gray_to_rgb(r.png);
    png_set_add_alpha(r.png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    const std::size_t stride = std::size_t{header.width} * 4;
    if (png_get_rowbytes(r.png, r.info) != stride) png_error(r.png, "unexpected row size");
    const std::uint32_t band = band_rows(stride);
    if (passes == 1) {
        pixels.resize(stride * band);
        for (std::uint32_t y = 0; y < header.height && into.wants_rows();) {
            const std::uint32_t n = std::min(band, header.height - y);
            r.band_first = y;
            for (std::uint32_t i = 0; i < n; ++i) png_read_row(r.png, pixels.data() + i * stride, nullptr);
            into.push(pixels.data(), stride, n);
            y += n;
        }
        return {};
    }
    // Interlaced rows are only whole after the last pass.
    pixels.resize(stride * header.height);
    rows.resize(header.height);
    for (std::uint32_t y = 0; y < header.height; ++y) rows[y] = pixels.data() + y * stride;
    png_read_image(r.png, rows.data());
    push_in_bands(pixels.data(), stride, header.height, into);
    return {};
}

bool is_gif(std::span<const std::byte> file) { return file.size() >= 6 && std::memcmp(file.data(), "GIF8", 4) == 0; }

// Below this, a canvas is allocated whatever its picture covers.
constexpr std::uint64_t always_fillable_bytes = vantrel_core::image::data_bounds::always_fillable_bytes;
// Above it, the canvas may be at most this many times the pixels its picture's data makes.
constexpr std::uint64_t largest_canvas_per_picture = 2;

std::string stb_reason() { return stbi_failure_reason() ? stbi_failure_reason() : "the GIF is damaged"; }

// stb allocates the whole canvas from the header (nine bytes a pixel): only a picture whose data
// really makes its pixels, covering enough of the canvas, is given one of more than a few MB.
std::expected<RasterHeader, std::string> read_gif_header(std::span<const std::byte> file, std::uint64_t max_pixels) {
    if (file.size() > INT_MAX) return std::unexpected("the file is too large");
    auto data = gif_data(file);
    if (!data) return std::unexpected(data.error());
    const std::uint64_t w = data->screen_width, h = data->screen_height;
    if (w * h > max_pixels) return std::unexpected(too_large(w, h));
    if (w * h * 4 > always_fillable_bytes && w * h > largest_canvas_per_picture * data->picture_pixels)
        return std::unexpected(fmt::format("a GIF of {} × {} px needs more data than the file holds", w, h));
    return RasterHeader{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
}

}  // namespace

void push_rows(const std::uint8_t* pixels, std::size_t stride, std::uint32_t height, RasterResampler& into) {
    push_in_bands(pixels, stride, height, into);
}

std::expected<RasterHeader, std::string> read_raster_header(std::span<const std::byte> file, std::uint64_t max_pixels) {
    if (is_png(file)) return read_png_header(file, max_pixels);
    if (is_gif(file)) return read_gif_header(file, max_pixels);
    return std::unexpected("not an image format watermarks read");
}

std::expected<void, std::string> decode_raster(std::span<const std::byte> file, std::uint64_t max_pixels,
                                               RasterResampler& into) {
    if (is_png(file)) return decode_png(file, max_pixels, into);
    auto header = read_raster_header(file, max_pixels);
    if (!header) return std::unexpected(header.error());
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.data()), static_cast<int>(file.size()), &w, &h,
                              &channels, 4),
        stbi_image_free);
    if (!pixels) return std::unexpected(stb_reason());
    if (std::uint32_t(w) != header->width || std::uint32_t(h) != header->height)
        return std::unexpected("the image's size differs from its header's");
    push_in_bands(pixels.get(), std::size_t(w) * 4, header->height, into);
    return {};
}

}  // namespace irisel::overlay
