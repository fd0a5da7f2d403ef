/*
 * Decodes the strips of a TIFF directory into one array of 16-bit or float samples. The tags are
 * first reduced to a geometry, which is weighed against the bytes the strips hold, and then the
 * strip kind picks the route. Packed samples are read row by row where the strips form one usable
 * run of bytes and strip by strip otherwise, while compressed kinds go strip by strip. The
 * parallel bodies share read-only views of the file's data, and each writes to the row or band it
 * is given.
 */
#include "brisco/decoders/ifd_strips.hpp"

#include "brisco/decoders/data_bound.hpp"
#include "brisco/decoders/ifd_tiles.hpp"
#include "brisco/decompressors/jpeg.hpp"
#include "brisco/decompressors/jpegxl.hpp"
#include "brisco/decompressors/ljpeg.hpp"
#include "brisco/decompressors/parallel.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <new>

namespace brisco::decoders {
namespace {

using formats::tiff::Ifd;
using Strips = std::span<const std::span<const std::uint8_t>>;

// row_len counts samples, not pixels: a width of 1000 with 3 samples per pixel is 3000.
struct Geometry {
    std::uint64_t row_len, height, rows_per_strip;
};

BriscoResult<Geometry> geometry(const Ifd& ifd) {
    const auto* w = ifd.get_entry(256);
    if (!w) return std::unexpected(BriscoError::missing_tag("ImageWidth"));
    const auto* h = ifd.get_entry(257);
    if (!h) return std::unexpected(BriscoError::missing_tag("ImageLength"));
    const auto* s = ifd.get_entry(277);
    if (!s) return std::unexpected(BriscoError::missing_tag("SamplesPerPixel"));
    const std::uint64_t width = w->value.force_u64(0), height = h->value.force_u64(0), spp = s->value.force_u64(0);
    const auto* r = ifd.get_entry(278);
    // Without RowsPerStrip the whole image is one strip.
    const std::uint64_t rows = r ? r->value.force_u64(0) : height;
    std::uint64_t row_len = 0, samples = 0;
    // Both products are checked for overflow before the cap is applied, since a wrapped product
    // could slip under it.
    if (__builtin_mul_overflow(width, spp, &row_len) || __builtin_mul_overflow(row_len, height, &samples) ||
        samples > MAX_IMAGE_SAMPLES)
        return fail(fmt::format("Strip image of {} x {} pixels with {} samples per pixel is too large", width, height,
                                spp));
    // Row length is a divisor in decode_padded_rows, and strips of zero rows would never cover the
    // image, so zeros stop here.
    if (row_len == 0 || height == 0 || rows == 0)
        return fail(fmt::format("Strip image of {} x {} pixels with {} samples per pixel in strips of {} rows can't "
                                "be decoded",
                                width, height, spp, rows));
    return Geometry{row_len, height, rows};
}

// The strips must hold the data of every sample the header claims before the array is allocated.
BriscoResult<void> check_strips(const Ifd& ifd, const Geometry& g, Strips strips) {
    // This product can't wrap, because geometry has already formed it with an overflow check.
    return check_yield(g.row_len * g.height, strips, sample_yield(ifd),
                       fmt::format("Strip image of {} x {} samples", g.row_len, g.height));
}

// The number of strips asked for follows from the geometry, not from the list, so k can run past
// the end when the file lists too few.
BriscoResult<std::span<const std::uint8_t>> strip_of(Strips strips, std::uint64_t k) {
    if (k >= strips.size()) return fail(fmt::format("strip {} of the image is missing ({} strips listed)", k, strips.size()));
    return strips[k];
}

// TIFF pads every row of uncompressed samples to a whole byte. When a row's length in bits is
// not a multiple of 8 and the strips hold that padded size, this is the padded row's byte length;
// otherwise 0, and the rows are read as one continuous bit stream (shorter data: files written
// with their rows back to back).
std::uint64_t padded_pitch(Strips strips, const Geometry& g, std::uint32_t bits) {
    // Worked in 128 bits so that a long row times its bit depth can't wrap.
    const unsigned __int128 row_bits = static_cast<unsigned __int128>(g.row_len) * bits;
    if (row_bits % 8 == 0) return 0;
    // Five 12-bit samples take 60 bits, which is 7 whole bytes and a part, so the pitch is 8. Ten
    // such rows need 80 bytes in the strips; with 79 the result is 0 and the rows are read back to
    // back.
    const auto pitch = static_cast<std::uint64_t>(row_bits / 8 + 1);
    unsigned __int128 have = 0;
    for (const auto& s : strips) have += s.size();
    return have >= static_cast<unsigned __int128>(pitch) * g.height ? pitch : 0;
}

// Row i of padded rows in `bytes`: from byte i × pitch on (the unpacker checks the length).
ByteView padded_row(std::span<const std::uint8_t> bytes, std::uint64_t i, std::uint64_t pitch) {
    const unsigned __int128 at = static_cast<unsigned __int128>(i) * pitch;
    // A row that starts past the end gets an empty view, because subspan must not be given an
    // offset beyond the size.
    return ByteView(bytes.subspan(at < bytes.size() ? static_cast<std::size_t>(at) : bytes.size()));
}

// Reads rows that each start on a byte boundary, either from one run of bytes, where the row
// number counts through the image, or from separate strips, where it restarts at 0 in each strip.
BriscoResult<PixU16> decode_padded_rows(Strips strips, const std::optional<std::span<const std::uint8_t>>& contiguous,
                                        const Geometry& g, packed::PackedScheme scheme, std::uint64_t pitch) {
    const std::uint64_t w = g.row_len;
    if (contiguous)
        return decode_rows_parallel<std::uint16_t>(w, g.height, false,
                                                   [&](std::uint64_t k, std::span<std::uint16_t> row) {
                                                       // padded_row has already moved the view to the start
                                                       // of row k, so the unpacker is told to read row 0 of
                                                       // it. Passing k as well would skip ahead twice.
                                                       return packed::unpack_row(scheme, row, padded_row(*contiguous, k, pitch), 0, w);
                                                   });
    return decode_strips_parallel<std::uint16_t>(
        w, g.height, g.rows_per_strip, [&](std::uint64_t k, std::span<std::uint16_t> band) -> packed::UnpackResult {
            if (k >= strips.size())
                return std::unexpected(fmt::format("strip {} of the image is missing ({} strips listed)", k, strips.size()));
            // The row count comes from the band, not from RowsPerStrip, because the last band may
            // be shorter.
            for (std::uint64_t i = 0; i < band.size() / w; ++i)
                if (auto r = packed::unpack_row(scheme, band.subspan(i * w, w), padded_row(strips[k], i, pitch), 0, w); !r)
                    return r;
            return {};
        });
}

}  // namespace

BriscoResult<void> lossy_jpeg_strip(Strips strips, std::uint64_t k, std::span<std::uint16_t> band,
                                    std::uint64_t row_len) {
    auto strip = strip_of(strips, k);
    if (!strip) return std::unexpected(strip.error());
    // Cut down to whole rows, with a row length of 0 giving 0 instead of a division by zero. A
    // band of 4000 samples with rows of 1500 wants 3000.
    const std::uint64_t wanted = row_len ? band.size() / row_len * row_len : 0;
    auto image = decompressors::JpegDecompressor::decode(*strip, wanted);
    if (!image) return std::unexpected(image.error());
    // Checked before the copy, so that a frame too small for the band is refused and not shown
    // with blank rows.
    if (auto fills = lossy_frame_fills(*image, wanted); !fills) return fills;
    copy_rows<std::uint8_t>(image->samples, TileWindow<std::uint16_t>::band(band, row_len));
    return {};
}

BriscoResult<void> lossless_jpeg_strip(Strips strips, std::uint64_t k, std::span<std::uint16_t> band,
                                       std::uint64_t row_len, std::uint64_t strip_rows) {
    auto strip = strip_of(strips, k);
    if (!strip) return std::unexpected(strip.error());
    auto d = decompressors::LJPEGDecompressor::create(*strip, false, false);
    if (!d) return std::unexpected(d.error());
    const std::uint64_t rows = row_len ? band.size() / row_len : 0;
    // The last strip may still be coded at full strip height. With 8 rows per strip and 3 left in
    // the band, a frame matching either 8 or 3 rows is accepted, and just the 3 are wanted. A
    // strip_rows of 0 leaves the band's own count in force.
    auto buf = decode_frame_samples(*d, row_len, std::max(rows, strip_rows), rows);
    if (!buf) return std::unexpected(buf.error());
    copy_rows<std::uint16_t>(*buf, TileWindow<std::uint16_t>::band(band, row_len));
    return {};
}

// Each lambda takes its locals by reference, which holds as long as the parallel helpers return
// only after their last row or strip is done.
BriscoResult<PixU16> decode_ifd_strips(const Ifd& ifd, const RawSource& file, const StripKind& kind) {
    auto data = ifd.strip_data(file);
    if (!data) return std::unexpected(BriscoError(data.error()));
    auto g = geometry(ifd);
    if (!g) return std::unexpected(g.error());
    const std::uint64_t w = g->row_len;
    // This is a view of the list inside data, so data has to stay alive until decoding returns.
    const Strips strips(data->strips);
    if (auto enough = check_strips(ifd, *g, strips); !enough) return std::unexpected(enough.error());
    switch (kind.kind) {
    case StripKind::Kind::Packed:
        // Padding is settled first: the continuous readers below would take the pad bits for the
        // start of the next row.
        if (const std::uint64_t pitch = padded_pitch(strips, *g, kind.scheme.bits))
            return decode_padded_rows(strips, data->contiguous, *g, kind.scheme, pitch);
        // Rows are read from one stream over back-to-back strips only where no strip ends inside a byte.
        if (data->contiguous &&
            (strips.size() <= 1 ||
             static_cast<unsigned __int128>(w) * kind.scheme.bits * std::min(g->rows_per_strip, g->height) % 8 == 0)) {
            // Rows of five 12-bit samples in strips of 4 rows fill 30 bytes exactly and can be
            // read here. In strips of 3 rows they fill 22.5, so the next strip starts on a fresh
            // byte and the stream would be half a byte off; those go strip by strip below.
            const ByteView all(*data->contiguous);
            return decode_rows_parallel<std::uint16_t>(w, g->height, false,
                                                       [&](std::uint64_t k, std::span<std::uint16_t> row) {
                                                           return packed::unpack_row(kind.scheme, row, all, k, w);
                                                       });
        }
        // Every strip is unpacked from its own first byte, so neither gaps between strips nor a
        // partly filled last byte shifts the following rows.
        return decode_strips_parallel<std::uint16_t>(w, g->height, g->rows_per_strip,
                                                     [&](std::uint64_t k, std::span<std::uint16_t> band) {
                                                         return packed::unpack_strip_chunk(kind.scheme, strips, k,
                                                                                           band, w);
                                                     });
    case StripKind::Kind::LossyJpeg:
        return decode_strips_parallel<std::uint16_t>(
            w, g->height, g->rows_per_strip,
            [&](std::uint64_t k, std::span<std::uint16_t> band) { return lossy_jpeg_strip(strips, k, band, w); });
    case StripKind::Kind::LosslessJpeg:
        return decode_strips_parallel<std::uint16_t>(
            w, g->height, g->rows_per_strip,
            [&](std::uint64_t k, std::span<std::uint16_t> band) {
                // RowsPerStrip may be far larger than the image, so it is cut to the height:
                // 4294967295 on an image of 3000 rows counts as 3000.
                return lossless_jpeg_strip(strips, k, band, w, std::min(g->rows_per_strip, g->height));
            });
    case StripKind::Kind::JpegXl:
        return decode_strips_parallel<std::uint16_t>(
            w, g->height, g->rows_per_strip, [&](std::uint64_t k, std::span<std::uint16_t> band) -> BriscoResult<void> {
                auto strip = strip_of(strips, k);
                if (!strip) return std::unexpected(strip.error());
                // A strip holds no more rows than the image.
                return decompressors::decode_jpegxl(*strip, TileWindow<std::uint16_t>::band(band, w), kind.bits,
                                                    std::min(g->rows_per_strip, g->height) * w);
            });
    }
    // Each case above returns, so this is reached only by a kind outside the enumeration.
    return fail("unknown strip kind");
}

// The float version makes the same tag and size checks but handles packed samples only.
// Back-to-back strips are read as one run with the row number counted through the image; otherwise
// each strip is unpacked into its band.
BriscoResult<PixF32> decode_ifd_strips_f32(const Ifd& ifd, const RawSource& file, packed::PackedScheme scheme) {
    auto data = ifd.strip_data(file);
    if (!data) return std::unexpected(BriscoError(data.error()));
    auto g = geometry(ifd);
    if (!g) return std::unexpected(g.error());
    const std::uint64_t w = g->row_len;
    const Strips strips(data->strips);
    if (auto enough = check_strips(ifd, *g, strips); !enough) return std::unexpected(enough.error());
    if (data->contiguous) {
        const ByteView all(*data->contiguous);
        return decode_rows_parallel<float>(w, g->height, false, [&](std::uint64_t k, std::span<float> row) {
            return packed::unpack_f32_row(scheme, row, all, k, w);
        });
    }
    return decode_strips_parallel<float>(w, g->height, g->rows_per_strip, [&](std::uint64_t k, std::span<float> band) {
        return packed::unpack_f32_strip_chunk(scheme, strips, k, band, w);
    });
}

}  // namespace brisco::decoders
