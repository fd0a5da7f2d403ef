// TIFF through libtiff over the file in memory. Grey and RGB images of 8 to 16-bit integers or
// 16 to 64-bit floats keep their samples, CMYK and CIELab images are converted to sRGB; palettes,
// YCbCr and the rest go through libtiff's RGBA reader. An embedded ICC profile is applied.
#include <tiffio.h>

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "base/log.hpp"

#include "core/photo/codecs.hpp"
#include "records/image/data_bounds.hpp"
#include "core/photo/input_colour.hpp"
#include "core/photo/tiff_old_jpeg.hpp"
#include "core/photo/tiff_rows.hpp"
#include "core/photo/tiff_samples.hpp"
#include "io/preview/jpeg_leftover.hpp"

namespace vantrel_core::photo::codecs {
namespace {

namespace bounds = image::data_bounds;

struct Memory {
    std::span<const std::uint8_t> file;
    toff_t at = 0;
    std::string message;
    // Read instead of `file` where set: the file seen in the other byte order.
    const tiff_old_jpeg::Swapped* swapped = nullptr;
    std::uint64_t size() const { return swapped ? swapped->size() : file.size(); }
    // A strip's coded data ended before its rows did: libtiff's fax and JPEG decoders only warn of
    // it and leave the rest of the strip as it was (another strip's pixels), so it is watched here.
    bool data_ended = false;
    // The data ended where the reads had reached the file's end: a file cut short, where the
    // strips' byte counts don't say so (none, or "to the end").
    bool ran_out = false;
    // How far the reads have reached, and whether one started before that since `watching` was
    // set: an old-style JPEG decoder that went back started its stream again.
    toff_t reach = 0;
    bool watching = false, went_back = false;
};

tmsize_t read_proc(thandle_t handle, void* out, tmsize_t size) {
    auto* m = static_cast<Memory*>(handle);
    if (size < 0 || m->at >= m->size()) return 0;
    const auto n = std::min<std::uint64_t>(static_cast<std::uint64_t>(size), m->size() - m->at);
    if (m->watching && m->at < m->reach) m->went_back = true;
    if (m->swapped) m->swapped->read(m->at, {static_cast<std::uint8_t*>(out), static_cast<std::size_t>(n)});
    else std::memcpy(out, m->file.data() + m->at, n);
    m->at += n;
    m->reach = std::max(m->reach, m->at);
    return static_cast<tmsize_t>(n);
}
tmsize_t write_proc(thandle_t, void*, tmsize_t) { return -1; }
toff_t seek_proc(thandle_t handle, toff_t offset, int whence) {
    auto* m = static_cast<Memory*>(handle);
    toff_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->at : m->size();
    m->at = base + offset;
    return m->at;
}
int close_proc(thandle_t) { return 0; }
toff_t size_proc(thandle_t handle) { return static_cast<Memory*>(handle)->size(); }
// The file is in memory already: libtiff reads it in place, as it would a mapped file. (Read
// through read_proc instead, libtiff refuses uncompressed tiles its RGBA reader asks for.) A file
// seen in the other byte order is only read: an old-style JPEG, whose decoder reads for itself.
int map_proc(thandle_t handle, void** base, toff_t* size) {
    auto* m = static_cast<Memory*>(handle);
    if (m->swapped) return 0;
    *base = const_cast<std::uint8_t*>(m->file.data());
    *size = m->file.size();
    return 1;
}
void unmap_proc(thandle_t, void*, toff_t) {}

int on_error(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* m = static_cast<Memory*>(user);
    if (m->message.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        m->message = module ? std::string(module) + ": " + text : std::string(text);
    }
    return 1;
}

// Whether libjpeg's words `text` tell of bytes a JPEG strip's (or tile's) scan left before its end
// marker that are padding after a whole scan (jpeg_leftover).
bool padding_before_strip_end(TIFF* tiff, const Memory& memory, const char* text) {
    std::uint16_t compression = 0;
    std::size_t discarded = 0;
    const char* said = std::strstr(text, "Corrupt JPEG data: ");
    if (!tiff || !said || std::sscanf(said, "Corrupt JPEG data: %zu extraneous", &discarded) != 1) return false;
    if (!TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression) || compression != COMPRESSION_JPEG) return false;
    const std::uint32_t strile = TIFFIsTiled(tiff) ? TIFFCurrentTile(tiff) : TIFFCurrentStrip(tiff);
    const std::uint64_t offset = TIFFGetStrileOffset(tiff, strile), count = TIFFGetStrileByteCount(tiff, strile);
    if (offset >= memory.file.size()) return false;
    const auto strip = memory.file.subspan(offset, std::min<std::uint64_t>(count, memory.file.size() - offset));
    return vantrel_io::preview::left_before_end_is_padding(strip, discarded);
}

int on_warning(TIFF* tiff, void* user, const char*, const char* format, va_list args) {
    // "Premature EOF at line …", "Premature EOL at line …" (fax), "Premature end of JPEG data",
    // "Only decoded … bytes, whereas … requested" (JBIG), PackBits' "Discarding … bytes to avoid
    // buffer overrun" (runs longer than the strip) and "Terminating PackBitsDecode due to lack of
    // data", PixarLog's "…, data truncated.", and libjpeg's words for a scan whose data ran out,
    // broke (it goes on with grey, or with zeros) or left bytes before the end marker. Searched in
    // the text as formatted: libtiff hands libjpeg's and some of the fax decoder's as arguments of
    // "%s".
    if (!format) return 1;
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    static constexpr const char* ended[] = {"Premature", "Only decoded", "premature end of data segment",
                                            "bad Huffman code", "bad arithmetic code", "instead of RST",
                                            "to avoid buffer overrun", "PackBitsDecode due to lack of data",
                                            "data truncated", "extraneous bytes before marker 0xd9"};
    auto* memory = static_cast<Memory*>(user);
    if (std::any_of(std::begin(ended), std::end(ended), [&](const char* words) { return std::strstr(text, words); }) &&
        !padding_before_strip_end(tiff, *memory, text)) {
        // Where the read's data first ended: what libjpeg says after that follows from it.
        if (!memory->data_ended && memory->reach >= memory->size()) memory->ran_out = true;
        memory->data_ended = true;
    }
    return 1;
}

struct Closer {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

constexpr std::string_view log_target = "vantrel_core::photo::tiff";

// libtiff's own words name its functions and limits, which a photographer can't act on: they go
// to the log, and the user reads what became of the file.
std::string failure_text(const Memory& memory, const char* said) {
    if (!memory.message.empty()) base::log::warn(log_target, "libtiff: {}", memory.message);
    return said;
}

// The RGBA reader's refusals name the layout it can't convert (its photometric, bits, samples).
std::string reader_refusal(const char* message) {
    base::log::warn(log_target, "libtiff: {}", message);
    return "this kind of TIFF isn't supported";
}

// The ICC profile the file embeds, if any.
std::vector<std::uint8_t> icc_profile(TIFF* tiff) {
    std::uint32_t count = 0;
    void* data = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &count, &data) || !data) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return {bytes, bytes + count};
}

// What the first extra sample is: EXTRASAMPLE_ASSOCALPHA (colours premultiplied by it),
// EXTRASAMPLE_UNASSALPHA, or none (0, also for an unspecified extra sample).
std::uint16_t extra_alpha(TIFF* tiff) {
    std::uint16_t count = 0;
    std::uint16_t* types = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &types) || count == 0 || !types) return 0;
    return types[0] == EXTRASAMPLE_ASSOCALPHA || types[0] == EXTRASAMPLE_UNASSALPHA ? types[0] : 0;
}

std::uint16_t extra_count(TIFF* tiff) {
    std::uint16_t count = 0;
    std::uint16_t* types = nullptr;
    return TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &types) ? count : 0;
}

// Colours divided by their alpha again (alpha 0 leaves black), in the image's layout.
void unpremultiply(image::Image& image) {
    const std::size_t n = image::channels(image.layout);
    if (n != 2 && n != 4) return;
    std::visit(
        [&](auto& s) {
            using T = typename std::decay_t<decltype(s)>::value_type;
            for (std::size_t i = 0; i + n <= s.size(); i += n) {
                const T a = s[i + n - 1];
                for (std::size_t c = 0; c + 1 < n; ++c) {
                    if constexpr (std::is_floating_point_v<T>) {
                        s[i + c] = a > 0 ? s[i + c] / a : T(0);
                    } else {
                        constexpr std::uint64_t top = std::numeric_limits<T>::max();
                        const std::uint64_t v = a ? (std::uint64_t{s[i + c]} * top + a / 2) / a : 0;
                        s[i + c] = static_cast<T>(std::min(v, top));
                    }
                }
            }
        },
        image.samples);
}

// CMYK as printed: through the file's profile, else ink as the complement of light.
image::Image cmyk_image(const tiff_samples::Samples& samples, const tiff_samples::Shape& shape,
                        const std::vector<std::uint8_t>& icc) {
    const std::size_t pixels = std::size_t{shape.width} * shape.height;
    std::vector<std::uint8_t> cmyk(pixels * 4);
    for (std::uint32_t y = 0; y < shape.height; ++y)
        for (std::uint32_t x = 0; x < shape.width; ++x)
            for (std::uint16_t c = 0; c < 4; ++c)
                cmyk[(std::size_t{y} * shape.width + x) * 4 + c] = static_cast<std::uint8_t>(samples.integer(x, y, c) >> 8);
    image::Image out = image::Image::blank(shape.width, shape.height, image::Layout::Rgb8);
    auto& rgb = out.as<std::uint8_t>();
    if (colour::cmyk_to_srgb(icc, cmyk.data(), rgb.data(), pixels, false)) return out;
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned k = 255u - cmyk[i * 4 + 3];
        for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = static_cast<std::uint8_t>(((255u - cmyk[i * 4 + c]) * k + 127) / 255);
    }
    return out;
}

// CIELab (a* and b* signed) or ICC's Lab encoding (offset by 128), relative to D50, as sRGB.
image::Image lab_image(const tiff_samples::Samples& samples, const tiff_samples::Shape& shape, bool icc_encoding) {
    const std::size_t pixels = std::size_t{shape.width} * shape.height;
    std::vector<float> lab(pixels * 3);
    const bool eight = shape.bits == 8;
    for (std::uint32_t y = 0; y < shape.height; ++y)
        for (std::uint32_t x = 0; x < shape.width; ++x) {
            float* o = lab.data() + (std::size_t{y} * shape.width + x) * 3;
            // integer() scales to 16 bits: L* over its full range, a* and b* as unsigned codes.
            const unsigned l = samples.integer(x, y, 0);
            o[0] = icc_encoding && !eight ? std::min(100.0f, l * 100.0f / 65280.0f) : l * 100.0f / 65535.0f;
            for (int c = 1; c < 3; ++c) {
                const unsigned v = samples.integer(x, y, static_cast<std::uint16_t>(c));
                const float code = eight ? static_cast<float>(v >> 8) : v / 256.0f;
                // Signed samples: two's complement, so the codes above the middle are negative.
                o[c] = icc_encoding ? code - 128.0f : (code >= 128.0f ? code - 256.0f : code);
            }
        }
    image::Image out = image::Image::blank(shape.width, shape.height, eight ? image::Layout::Rgb8 : image::Layout::Rgb16);
    if (eight) colour::lab_to_srgb(lab.data(), pixels, out.as<std::uint8_t>().data());
    else colour::lab_to_srgb(lab.data(), pixels, out.as<std::uint16_t>().data());
    return out;
}

bool is_fax(std::uint16_t compression) {
    return compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTRLEW ||
           compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4;
}

// The widest row of fax coding decoded: over 20 metres at 1200 dpi.
constexpr std::uint32_t largest_fax_row = std::uint32_t{1} << 20;

// Fax and JBIG: a blank row costs a bit or less, whatever its width.
bool is_bilevel_coding(std::uint16_t compression) { return is_fax(compression) || compression == COMPRESSION_JBIG; }

// The largest ratio of each compression's output (the samples as stored) to its coded input, so
// that a header claiming more than the file's strips or tiles can fill is refused before
// anything is allocated for it. The bilevel codings' bound in rows holds for samples of one bit
// only, one a pixel (rows of any other samples they can't code), in strips or tiles.
std::uint64_t largest_ratio(std::uint16_t compression, std::uint64_t row_bytes, std::uint32_t width, bool one_bit_pixels) {
    switch (compression) {
        // Not a ratio: half the samples must be there, the rest shows as missing (as for the
        // rows of a fax page).
        case COMPRESSION_NONE: return 2;
        case COMPRESSION_PACKBITS: return bounds::packbits;
        case COMPRESSION_LZW: return bounds::lzw;
        case COMPRESSION_DEFLATE:
        case COMPRESSION_ADOBE_DEFLATE: return bounds::deflate;
        case COMPRESSION_JPEG:
        case COMPRESSION_OJPEG: return bounds::tiff_jpeg;
        case COMPRESSION_THUNDERSCAN: return bounds::thunderscan;
        case COMPRESSION_PIXARLOG: return bounds::pixarlog;
        case COMPRESSION_SGILOG: return bounds::sgilog;
        case COMPRESSION_SGILOG24: return bounds::sgilog24;
        case COMPRESSION_NEXT: {
            const std::uint64_t row_cost = std::min<std::uint64_t>(bounds::next_span_bytes, (width + bounds::next_run_pixels - 1) / bounds::next_run_pixels);
            return std::max<std::uint64_t>(row_bytes / std::max<std::uint64_t>(row_cost, 1), 1);
        }
        default: break;
    }
    if (is_bilevel_coding(compression))
        return one_bit_pixels ? bounds::bilevel_rows_per_bit * 8 * std::max<std::uint64_t>(row_bytes, 1) : bounds::packbits;
    return bounds::unbounded;
}

// The image's samples as stored, uncompressed (chroma subsampling and planes counted). Tiles
// hold what lies past the image's edges too, all of it decoded: a tile far wider or longer than
// its image is as much to fill.
std::uint64_t stored_bytes(TIFF* tiff, std::uint32_t height, std::uint16_t spp, std::uint16_t planar) {
    const std::uint64_t row = TIFFScanlineSize64(tiff);
    const std::uint64_t image = row * height * (planar == PLANARCONFIG_SEPARATE ? spp : 1);
    if (!TIFFIsTiled(tiff)) return image;
    const std::uint64_t tile = static_cast<std::uint64_t>(std::max<tmsize_t>(TIFFTileSize64(tiff), 0));
    const std::uint64_t tiles = TIFFNumberOfTiles(tiff);
    // Past 2^64 (or where libtiff's own product overflows) the claim is as large as can be said.
    if (tile == 0) return std::max<std::uint64_t>(image, std::numeric_limits<std::uint64_t>::max() / 2);
    if (tiles > std::numeric_limits<std::uint64_t>::max() / tile) return std::numeric_limits<std::uint64_t>::max() / 2;
    return std::max(image, tiles * tile);
}

// Each JBIG strip (or tile) states its own size in its first 20 bytes, and libjbig allocates for
// that size alone (aborting the process when it can't): a stream whose size isn't its strip's, or
// of more than one plane, is refused before it is decoded. A strip too short to hold it is left
// to the decoder, which fails on it like on any data broken off.
bool jbig_streams_match(TIFF* tiff, std::span<const std::uint8_t> file, std::uint32_t width, std::uint32_t height) {
    const bool tiled = TIFFIsTiled(tiff);
    std::uint32_t part_width = width, part_rows = height;
    if (tiled) {
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &part_width);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &part_rows);
    } else {
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &part_rows);
        part_rows = std::clamp<std::uint32_t>(part_rows, 1, std::max<std::uint32_t>(height, 1));
    }
    const auto be32 = [](const std::uint8_t* p) {
        return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
    };
    std::uint16_t fill_order = FILLORDER_MSB2LSB;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_FILLORDER, &fill_order);
    const std::uint32_t count = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    for (std::uint32_t i = 0; i < count; ++i) {
        int error = 0;
        const std::uint64_t offset = TIFFGetStrileOffsetWithErr(tiff, i, &error);
        const std::uint64_t bytes = error ? 0 : TIFFGetStrileByteCountWithErr(tiff, i, &error);
        if (error || bytes < 20 || offset >= file.size() || file.size() - offset < 20) continue;
        std::uint8_t bih[20];
        std::memcpy(bih, file.data() + offset, sizeof bih);
        // libtiff hands the stream to libjbig bit-reversed under the default fill order.
        if (fill_order == FILLORDER_MSB2LSB) TIFFReverseBits(bih, sizeof bih);
        // The last strip holds the rows left over.
        const std::uint64_t first = std::uint64_t{i} * part_rows;
        const std::uint64_t rows = tiled ? part_rows : first >= height ? 0 : std::min<std::uint64_t>(part_rows, height - first);
        if (bih[2] != 1 || be32(bih + 4) != part_width || be32(bih + 8) > rows) return false;
    }
    return true;
}

// The rows read and decoded together: a strip or a row of tiles.
std::uint32_t band_rows(TIFF* tiff, std::uint32_t height) {
    std::uint32_t rows = height;
    if (TIFFIsTiled(tiff)) TIFFGetField(tiff, TIFFTAG_TILELENGTH, &rows);
    else TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
    return std::clamp<std::uint32_t>(rows, 1, height);
}

// Bytes per pixel of what the sample reader and the conversion after it allocate together.
std::uint64_t plain_pixel_bytes(const tiff_samples::Shape& shape, bool cmyk, bool lab) {
    const std::uint64_t stored = (std::uint64_t{shape.spp} * shape.bits + 7) / 8;
    if (cmyk) return stored + 4 + 3;
    if (lab) return stored + 12 + 6;
    const std::uint64_t sample = shape.format == SAMPLEFORMAT_IEEEFP ? 4 : shape.bits == 8 ? 1 : 2;
    return stored + 4 * sample;
}

// Rows of an old-style JPEG read first, alone, before the image is allocated: junk under its
// tables breaks down within them.
constexpr std::uint32_t old_jpeg_first_rows = 16;

// Whether the first half of an old-style JPEG's rows decodes, read as stored, strip by strip in
// file order, into a buffer that grows with them to four times the rows read so far: a large strip
// is read again in longer parts from its top (its decoder restarts the stream for each). Junk
// under a large claim costs the rows it decodes, before the image is allocated.
bool old_jpeg_half_decodes(TIFF* tiff, Memory& memory, std::uint32_t height, std::uint32_t band) {
    const std::uint32_t half = height - height / 2;
    std::vector<std::uint8_t> buffer;
    std::uint32_t y = 0;
    while (y < half) {
        const std::uint32_t top = y - y % band;
        const std::uint64_t strip_end = std::min<std::uint64_t>(std::uint64_t{top} + band, height);
        const std::uint64_t grown = std::max<std::uint64_t>(std::uint64_t{top} + old_jpeg_first_rows, std::uint64_t{y} * 4);
        // Parts of whole MCU rows (16 at most): the decoder's state after a part that ends within
        // one shifts the rows of the next read.
        const std::uint64_t part = (std::min<std::uint64_t>(grown, half) - top + old_jpeg_first_rows - 1) / old_jpeg_first_rows * old_jpeg_first_rows;
        const auto to = static_cast<std::uint32_t>(std::min<std::uint64_t>(strip_end, top + part));
        const tmsize_t size = TIFFVStripSize(tiff, to - top);
        if (size <= 0) return false;
        if (buffer.size() < static_cast<std::size_t>(size)) buffer.resize(static_cast<std::size_t>(size));
        memory.data_ended = false;
        if (TIFFReadEncodedStrip(tiff, top / band, buffer.data(), size) != size || memory.data_ended) return false;
        y = to;
    }
    return true;
}

// What reading an old-style JPEG's rows once came to: all of them; the data ended or broke down
// within the rows that must decode (the first half), or after them; or a layout that this read
// doesn't take (a strip larger than the rows above it, a decoder that started its stream again).
enum class OnePass { whole, broke_early, broke, not_taken };

// An old-style JPEG's rows decoded once, as stored, from the top: strip by strip in file order,
// or a single strip in parts over a decoder that goes on from one part to the next (a big-endian
// handle: see tiff_old_jpeg::Swapped::big_endian). No read decodes more than the rows above it hold
// (or always_fillable_bytes), and none reaches far past `half` before the rows above it have
// decoded. Until then the rows are kept as they decode; then `out` is allocated and every row is
// converted into it by the RGBA reader's own conversion, `put`.
OnePass old_jpeg_once(TIFF* tiff, Memory& memory, TIFFRGBAImage& put, image::Image& out, std::uint32_t width,
                      std::uint32_t height, std::uint32_t band, std::uint32_t half) {
    const bool in_parts = band >= height;
    const std::uint64_t row_bytes = static_cast<std::uint64_t>(std::max<tmsize_t>(TIFFScanlineSize64(tiff), 1));
    // Parts of whole MCU rows (16 at most) but the last.
    const std::uint64_t half_end = (std::uint64_t{half} + old_jpeg_first_rows - 1) / old_jpeg_first_rows * old_jpeg_first_rows;
    // Rows decoded alone before the image is allocated, as any old-style JPEG's first rows are.
    const std::uint32_t alone = std::max(half, std::min(height, old_jpeg_first_rows));
    // Each read's rows, kept apart (a buffer grown by copying would touch them twice).
    struct Read {
        std::uint32_t from, to;
        std::unique_ptr<std::uint8_t[]> raw;
    };
    std::vector<Read> kept;
    const auto convert = [&] {
        if (out.as<std::uint8_t>().empty()) out = image::Image::blank(width, height, image::Layout::Rgba8);
        auto* raster = reinterpret_cast<std::uint32_t*>(out.as<std::uint8_t>().data());
        for (const Read& r : kept) put.put.contig(&put, raster + std::size_t{r.from} * width, 0, r.from, width, r.to - r.from, 0, 0, r.raw.get());
        kept.clear();
    };
    memory.reach = 0;
    memory.watching = memory.went_back = false;
    std::uint32_t y = 0;
    std::uint64_t decoded = 0;
    while (y < height) {
        const std::uint64_t allowed = std::max<std::uint64_t>(always_fillable_bytes, decoded);
        std::uint64_t to = std::uint64_t{y} + band;
        if (in_parts) {
            to = y + std::max<std::uint64_t>(allowed / row_bytes / old_jpeg_first_rows * old_jpeg_first_rows, old_jpeg_first_rows);
            if (y < half) to = std::min(to, half_end);
        }
        to = std::min<std::uint64_t>(to, height);
        const tmsize_t size = TIFFVStripSize(tiff, static_cast<std::uint32_t>(to - y));
        if (size <= 0 || static_cast<std::uint64_t>(size) > allowed) return OnePass::not_taken;
        Read& read = kept.emplace_back(Read{y, static_cast<std::uint32_t>(to), std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(size))});
        memory.data_ended = false;
        const bool whole = TIFFReadEncodedStrip(tiff, in_parts ? 0 : y / band, read.raw.get(), size) == size;
        if (memory.went_back) return OnePass::not_taken;
        if (!whole || memory.data_ended) return y < half ? OnePass::broke_early : OnePass::broke;
        memory.watching = in_parts;
        decoded += static_cast<std::uint64_t>(size);
        y = static_cast<std::uint32_t>(to);
        if (y >= alone) convert();
    }
    return OnePass::whole;
}

// An old-style JPEG's rows through the RGBA reader, from the top, strip by strip in file order (its
// decoder restarts the whole stream to read a strip again): its first rows decoded alone, then the
// image allocated and its rows read into it. A strip whose data ends with the file decodes on in
// libjpeg's uniform grey and is kept as decoded; one that breaks down is read again in growing
// parts from its top, to keep the rows before the break. The rows read; `broke` is set when the
// data ended or broke down before the image did.
std::uint32_t old_jpeg_rows(TIFFRGBAImage& reader, Memory& memory, image::Image& out, std::uint32_t width,
                            std::uint32_t height, std::uint32_t band, bool& broke) {
    bool decoded = false;
    const auto read = [&](std::uint32_t y, std::uint32_t n, std::uint32_t* into) {
        memory.data_ended = false;
        reader.row_offset = static_cast<int>(y);
        reader.col_offset = 0;
        decoded = TIFFRGBAImageGet(&reader, into, width, n) != 0;
        return decoded && !memory.data_ended;
    };
    // Whole strips when they are shorter than the first rows, so that the next strip follows on.
    const std::uint32_t first = std::min(height, band >= old_jpeg_first_rows ? old_jpeg_first_rows
                                                                             : (old_jpeg_first_rows + band - 1) / band * band);
    // Decoded as stored, into a buffer of their own: the RGBA reader takes one of a whole strip,
    // which can be the image.
    if (!TIFFIsTiled(reader.tif)) {
        memory.data_ended = false;
        std::vector<std::uint8_t> strip(static_cast<std::size_t>(std::max<tmsize_t>(TIFFVStripSize(reader.tif, std::min(band, first)), 0)));
        for (std::uint32_t y = 0; y < first; y += band) {
            const tmsize_t size = TIFFVStripSize(reader.tif, std::min(band, first - y));
            if (size <= 0 || static_cast<std::size_t>(size) > strip.size() ||
                TIFFReadEncodedStrip(reader.tif, y / band, strip.data(), size) != size || memory.data_ended) {
                broke = true;
                return 0;
            }
        }
    }
    out = image::Image::blank(width, height, image::Layout::Rgba8);
    auto* raster = reinterpret_cast<std::uint32_t*>(out.as<std::uint8_t>().data());
    if (!read(0, first, raster)) {
        broke = true;
        std::uint32_t sound = 0;
        for (std::uint32_t k = 8; k < first && read(0, k, raster); k *= 2) sound = k;
        return sound;
    }
    std::uint32_t y = first;
    while (y < height) {
        const std::uint32_t n = std::min(band - y % band, height - y);
        if (read(y, n, raster + std::size_t{y} * width)) {
            y += n;
            continue;
        }
        broke = true;
        // Its rows before the data's end are exact only as this one read gave them: read again
        // in parts, they come out wrong.
        if (decoded) return y + n;
        std::uint32_t sound = 0;
        for (std::uint32_t k = old_jpeg_first_rows; k < n && read(y, k, raster + std::size_t{y} * width); k *= 2) sound = k;
        return y + sound;
    }
    return height;
}

// No single buffer of libtiff's own beyond this: the checks above bound the image first.
constexpr tmsize_t largest_libtiff_buffer = tmsize_t{1} << 30;

std::unique_ptr<TIFF, Closer> open_tiff(Memory& memory) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, on_error, &memory);
    TIFFOpenOptionsSetWarningHandlerExtR(options, on_warning, &memory);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, largest_libtiff_buffer);
    std::unique_ptr<TIFF, Closer> tiff(TIFFClientOpenExt("image", "r", &memory, read_proc, write_proc, seek_proc,
                                                         close_proc, size_proc, map_proc, unmap_proc, options));
    TIFFOpenOptionsFree(options);
    return tiff;
}

// The image's PhotometricInterpretation, which has no default in the format: libtiff's reader
// takes one colour for grey (black at zero) and three for RGB, and so does this one (set on the
// handle for the readers after it). False when there is none to take.
bool set_photometric(TIFF* tiff, std::uint16_t& photometric) {
    if (TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric)) return true;
    std::uint16_t spp = 1;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &spp);
    const int colours = int{spp} - extra_count(tiff);
    if (colours == 1) photometric = PHOTOMETRIC_MINISBLACK;
    else if (colours == 3) photometric = PHOTOMETRIC_RGB;
    else return false;
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, photometric);
    return true;
}

// An old-style JPEG of strips (samples of 8 bits, in one plane) decoded once into `out` through
// the RGBA reader's own conversion; a single strip is read over the file that `memory` reads seen
// big-endian, in parts.
OnePass old_jpeg_in_one_pass(TIFF* tiff, TIFFRGBAImage& reader, Memory& memory, image::Image& out, std::uint32_t width,
                             std::uint32_t height, std::uint32_t band, std::uint32_t half) {
    std::uint16_t bits = 0;
    if (TIFFIsTiled(tiff) || !reader.isContig || !reader.put.contig || !TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits) || bits != 8)
        return OnePass::not_taken;
    if (band < height) return old_jpeg_once(tiff, memory, reader, out, width, height, band, half);
    const auto big_endian = memory.swapped ? tiff_old_jpeg::Swapped::big_endian(*memory.swapped)
                                           : tiff_old_jpeg::Swapped::big_endian(memory.file);
    if (!big_endian) return OnePass::not_taken;
    Memory parts{{}, 0, {}};
    parts.swapped = &*big_endian;
    std::unique_ptr<TIFF, Closer> big = open_tiff(parts);
    char message[1024] = "";
    TIFFRGBAImage big_reader{};
    std::uint16_t photometric = 0;
    if (!big || !set_photometric(big.get(), photometric) || !TIFFRGBAImageBegin(&big_reader, big.get(), 1, message))
        return OnePass::not_taken;
    big_reader.req_orientation = big_reader.orientation;
    const OnePass pass = big_reader.isContig && big_reader.put.contig
                             ? old_jpeg_once(big.get(), parts, big_reader, out, width, height, band, half)
                             : OnePass::not_taken;
    // What ended the rows, in libtiff's words, for the log.
    if (pass == OnePass::broke_early) memory.message = parts.message;
    memory.ran_out = memory.ran_out || parts.ran_out;
    TIFFRGBAImageEnd(&big_reader);
    return pass;
}

}  // namespace

Decoded decode_tiff(std::span<const std::uint8_t> file, bool* incomplete, bool* damaged) {
    Memory memory{file, 0, {}};
    std::unique_ptr<TIFF, Closer> tiff = open_tiff(memory);
    if (!tiff) return setup_failure(failure_text(memory, "the file is not a TIFF, or its header is damaged"));
    TIFF* t = tiff.get();

    tiff_samples::Shape shape;
    std::uint16_t photometric = 0, compression = COMPRESSION_NONE, inkset = INKSET_CMYK;
    if (!TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &shape.width) || !TIFFGetField(t, TIFFTAG_IMAGELENGTH, &shape.height))
        return setup_failure("the TIFF image has no width or length");
    // Each of these has a default that libtiff answers with when the tag is absent.
    if (!TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &shape.spp) ||
        !TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &shape.bits) ||
        !TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &shape.format) ||
        !TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &shape.planar) ||
        !TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression))
        return setup_failure("the TIFF header is damaged");
    if (!TIFFGetFieldDefaulted(t, TIFFTAG_INKSET, &inkset)) inkset = INKSET_CMYK;
    // An old-style JPEG is read in the byte order in which libtiff keeps its strips in order. Its
    // strips are the file's own: what is counted of them is counted in `file`.
    std::optional<tiff_old_jpeg::Swapped> little_endian;
    if (compression == COMPRESSION_OJPEG && TIFFIsByteSwapped(t) && (little_endian = tiff_old_jpeg::Swapped::little_endian(file))) {
        tiff.reset();
        memory = Memory{file, 0, {}};
        memory.swapped = &*little_endian;
        tiff = open_tiff(memory);
        if (!tiff) return setup_failure(failure_text(memory, "the TIFF header is damaged"));
        t = tiff.get();
    }
    // Refused before a byte is allocated for a codec that isn't there to decode it.
    if (!TIFFIsCODECConfigured(compression))
        return setup_failure(fmt::format("TIFF compression {} is not supported", compression));
    if (!set_photometric(t, photometric)) return setup_failure("the TIFF image has no PhotometricInterpretation tag");
    if (auto refused = refuse_size(shape.width, shape.height)) return *refused;
    if (is_fax(compression)) {
        // libtiff's fax decoder sets up two rows of runs, 16 bytes a pixel of a strip's or tile's
        // width, before it reads a bit: no page, however large a drawing, is this wide.
        std::uint32_t tile_width = 0;
        const bool tiled = TIFFIsTiled(t) && TIFFGetField(t, TIFFTAG_TILEWIDTH, &tile_width);
        if ((tiled ? tile_width : shape.width) > largest_fax_row)
            return decode_failure(tiled ? fmt::format("the TIFF image's tiles are too large ({} px wide)", tile_width)
                                        : fmt::format("the image is too large ({} × {} px)", shape.width, shape.height));
    }
    if (compression == COMPRESSION_JBIG && !jbig_streams_match(t, file, shape.width, shape.height))
        return decode_failure("the JBIG data doesn't match the TIFF image's size");

    const bool grey = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    const bool rgb = photometric == PHOTOMETRIC_RGB;
    const bool cmyk = photometric == PHOTOMETRIC_SEPARATED && inkset == INKSET_CMYK && shape.spp >= 4 &&
                      shape.format != SAMPLEFORMAT_IEEEFP;
    const bool lab = (photometric == PHOTOMETRIC_CIELAB || photometric == PHOTOMETRIC_ICCLAB) && shape.spp >= 3 &&
                     (shape.bits == 8 || shape.bits == 16) && shape.format != SAMPLEFORMAT_IEEEFP;
    const bool enough = grey ? shape.spp >= 1 : rgb ? shape.spp >= 3 : true;
    // Old-style JPEG goes to the RGBA reader, its rows read as they come.
    const bool old_jpeg = compression == COMPRESSION_OJPEG;
    const bool plain = (grey || rgb || cmyk || lab) && enough && !old_jpeg && tiff_samples::readable(shape, TIFFIsTiled(t));
    // Samples neither reader takes are refused before a strip is decoded for them: a row of them can
    // be as large as the header likes.
    if (!plain) {
        char message[1024] = "";
        if (!TIFFRGBAImageOK(t, message)) return setup_failure(reader_refusal(message));
    }

    const std::uint64_t pixels = std::uint64_t{shape.width} * shape.height;
    const std::uint64_t stored = stored_bytes(t, shape.height, shape.spp, shape.planar);
    // The RGBA reader allocates 32 bits a pixel, whatever the samples (1-bit fax among them).
    const Claim claim{stored, plain ? pixels * plain_pixel_bytes(shape, cmyk, lab) : pixels * 4 + stored};
    const std::uint64_t row_bytes = static_cast<std::uint64_t>(std::max<tmsize_t>(TIFFScanlineSize64(t), 0));
    const std::uint64_t data_bytes = old_jpeg ? tiff_old_jpeg::data_bytes(t, file) : tiff_rows::distinct_bytes(t, file.size());
    const std::uint64_t ratio = largest_ratio(compression, row_bytes, shape.width, shape.bits == 1 && shape.spp == 1);
    if (auto refused = refuse_unfillable("TIFF image", shape.width, shape.height, claim, data_bytes, ratio)) return *refused;

    // The rows that the data really decodes, counted before the image is allocated, a strip or
    // tile at a time: a few bytes of fax, LERC or Zstandard can be a blank page of any size, or
    // junk under a forged size. Counted too where a strip breaks off at the file's end (libtiff
    // refuses such a strip whole), or the decode would commit many times the data's bytes. Not
    // old-style JPEG's: its decoder reads the file itself, strips in order, none alone.
    const std::uint64_t past_end = tiff_rows::reach_past_end(t, file.size());
    // Rows missing from a file cut short end with it; rows missing from a whole file are damaged.
    const bool cut = tiff_rows::cut_short(t, file.size());
    const bool large = claim.allocated > always_fillable_bytes;
    const bool count_rows = !old_jpeg && (is_bilevel_coding(compression) || past_end > 0 ||
                                          (large && compression != COMPRESSION_NONE &&
                                           (ratio == bounds::unbounded || claim.allocated / bounds::committed_per_data_byte > data_bytes)));
    std::uint32_t rows = shape.height;
    // Strips or rows of tiles within the file that don't decode, with rows after them that do.
    tiff_rows::Gaps gaps;
    if (count_rows) {
        rows = tiff_rows::decodable(t, file, memory.data_ended, static_cast<std::uint64_t>(largest_libtiff_buffer), ratio, &gaps);
        // What ended the rows, in libtiff's words, for the log.
        if (rows < shape.height || !gaps.empty()) failure_text(memory, "");
        memory.message.clear();
        std::uint32_t sound = rows;
        for (const auto& gap : gaps) sound -= gap.to - gap.from;
        // At least half of the image must be there to be shown as an incomplete photo. Rows the
        // file's end cut off need more data than it holds; rows within it that don't decode are
        // damaged.
        if (large && sound < shape.height - shape.height / 2)
            return past_end > 0 && gaps.empty() ? unfillable("TIFF image", shape.width, shape.height)
                                                : decode_failure("the TIFF data is damaged");
        if (sound == 0) return decode_failure("the TIFF data is damaged");
    }
    // Opened again for the decode, which starts afresh: over a copy that the missing end of a strip
    // cut short lengthens with zeros (never decoded: only the rows counted above are read), so that
    // libtiff reads the rows before the cut.
    std::unique_ptr<std::uint8_t, decltype(&std::free)> lengthened(nullptr, &std::free);
    if (count_rows) {
        tiff.reset();
        if (past_end > 0 && past_end <= claim.allocated) {
            // calloc: the zeros past the file's bytes take no memory until something reads them.
            lengthened.reset(static_cast<std::uint8_t*>(std::calloc(file.size() + past_end, 1)));
            if (lengthened) {
                std::memcpy(lengthened.get(), file.data(), file.size());
                memory.file = {lengthened.get(), file.size() + past_end};
            }
        }
        memory.at = 0;
        tiff = open_tiff(memory);
        if (!tiff) return decode_failure(failure_text(memory, "the TIFF data is damaged"));
        t = tiff.get();
        set_photometric(t, photometric);
    }
    memory.data_ended = false;
    memory.message.clear();
    const std::vector<std::uint8_t> icc = icc_profile(t);
    const std::uint32_t band = band_rows(t, shape.height);

    image::Image out;
    if (plain) {
        auto read = tiff_samples::read(t, shape, memory.data_ended, rows, gaps);
        if (!read.rows) return decode_failure(failure_text(memory, "the TIFF data is damaged"));
        rows = std::min(rows, read.rows);
        gaps = std::move(read.gaps);
        const tiff_samples::Samples samples(read.bytes, shape);
        if (cmyk) out = cmyk_image(samples, shape, icc);
        else if (lab) out = lab_image(samples, shape, photometric == PHOTOMETRIC_ICCLAB);
        else {
            const std::uint16_t colours = grey ? 1 : 3;
            const std::uint16_t alpha = shape.spp > colours ? extra_alpha(t) : 0;
            out = tiff_samples::plain_image(samples, shape, grey, alpha != 0, photometric == PHOTOMETRIC_MINISWHITE);
            if (alpha == EXTRASAMPLE_ASSOCALPHA) unpremultiply(out);
            colour::icc_to_srgb(out, icc);
        }
    } else {
        // Palettes, YCbCr, fewer than 8 bits and the rest: libtiff's RGBA reader, band by band, a
        // strip or row of tiles it can't read a gap.
        char message[1024] = "";
        if (!TIFFRGBAImageOK(t, message)) return setup_failure(reader_refusal(message));
        TIFFRGBAImage reader{};
        // Rows counted above decode: the reader keeps what it decodes of them even where the
        // decoder complains of what follows them.
        if (!TIFFRGBAImageBegin(&reader, t, count_rows ? 0 : 1, message)) return setup_failure(reader_refusal(message));
        // Rows as stored: the Exif orientation is applied afterwards, like for every format.
        reader.req_orientation = reader.orientation;
        // Each packed pixel holds red, green, blue and alpha from its lowest byte up: on a
        // little-endian machine the raster is 8-bit RGBA as it stands.
        static_assert(std::endian::native == std::endian::little);
        std::uint32_t y = 0;
        if (old_jpeg) {
            // Held to the half rule of every other TIFF, its rows decoded before the image is
            // allocated: a large image whose data can't fill half of it is refused, as cut short
            // where the file's end cuts its data, else as damaged.
            const bool held = large && (past_end > 0 || claim.allocated / bounds::committed_per_data_byte > data_bytes);
            const std::uint32_t half = held ? shape.height - shape.height / 2 : 0;
            // Data that ends with the file is a file cut short, whether or not its byte counts
            // reach past the end; data that breaks down within it is damaged.
            const bool ends_with_file = tiff_old_jpeg::ends_with_the_file(t, file);
            const auto ran_out = [&] { return ends_with_file && memory.ran_out; };
            const auto cut_short = [&] { return cut || ran_out(); };
            const auto refused = [&]() -> Decoded {
                TIFFRGBAImageEnd(&reader);
                return past_end > 0 || ran_out() ? unfillable("TIFF image", shape.width, shape.height)
                                                 : decode_failure(failure_text(memory, "the TIFF data is damaged"));
            };
            const OnePass pass = old_jpeg_in_one_pass(t, reader, memory, out, shape.width, shape.height, band, half);
            if (pass == OnePass::broke_early) return refused();
            if (pass == OnePass::whole) y = shape.height;
            else {
                // Read again as the RGBA reader reads it, to keep the rows before a break.
                if (pass == OnePass::not_taken && held && !TIFFIsTiled(t) && !old_jpeg_half_decodes(t, memory, shape.height, band))
                    return refused();
                out = image::Image{};
                bool broke = false;
                y = old_jpeg_rows(reader, memory, out, shape.width, shape.height, band, broke);
                if (y < half) return refused();
                if (broke && y > 0) {
                    if (incomplete) *incomplete = true;
                    if (damaged && !cut_short()) *damaged = true;
                }
            }
            // Junk that decodes to no row is no photo.
            if (y == 0) {
                TIFFRGBAImageEnd(&reader);
                if (cut_short()) failure_text(memory, "");
                return cut_short() ? decode_failure("the file ends before its image")
                                   : decode_failure(failure_text(memory, "the TIFF data is damaged"));
            }
        } else {
            out = image::Image::blank(shape.width, shape.height, image::Layout::Rgba8);
            auto* raster = reinterpret_cast<std::uint32_t*>(out.as<std::uint8_t>().data());
            tiff_rows::Gaps found;
            std::uint32_t reach = 0;
            for (; y < rows; y += band) {
                // Of a strip that breaks off, only the rows counted before the break: libtiff
                // decodes no further than the rows asked for.
                const std::uint32_t n = std::min(band, rows - y);
                bool read = !tiff_rows::in_gap(gaps, y, y + n);
                if (read) {
                    reader.row_offset = static_cast<int>(y);
                    reader.col_offset = 0;
                    memory.data_ended = false;
                    read = TIFFRGBAImageGet(&reader, raster + std::size_t{y} * shape.width, shape.width, n);
                    // The fax decoder may still warn of the data's end after the last row counted.
                    read = read && (!memory.data_ended || count_rows);
                }
                if (read) reach = y + n;
                else found.push_back({y, y + n});
            }
            y = tiff_rows::rows_before_gaps(found, reach);
            gaps = std::move(found);
        }
        TIFFRGBAImageEnd(&reader);
        rows = std::min(rows, y);
        if (!rows) return decode_failure(failure_text(memory, "the TIFF data is damaged"));
        // libtiff's reader hands colours premultiplied by their alpha (it multiplies unassociated
        // alpha in), grey with alpha as stored.
        if (reader.alpha == EXTRASAMPLE_ASSOCALPHA || (reader.alpha == EXTRASAMPLE_UNASSALPHA && !grey)) unpremultiply(out);
        colour::icc_to_srgb(out, icc);
    }
    // A strip that doesn't decode while the ones after it do is damage, wherever the file ends.
    for (const auto& gap : gaps) fill_missing_rows(out, gap.from, gap.to);
    if (rows < shape.height) fill_missing_rows(out, rows);
    if (rows < shape.height || !gaps.empty()) {
        if (incomplete) *incomplete = true;
        if (damaged && (!cut || !gaps.empty())) *damaged = true;
    }
    return out;
}

}  // namespace vantrel_core::photo::codecs
