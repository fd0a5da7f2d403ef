/*
 * Turns one TIFF directory into an array of samples, and optionally into a displayable image.
 * plain_image_from_ifd checks size and format tags, then sends the data to decode_float or
 * decode_integer, which pick a codec from compression and storage. The decoded array is cropped to
 * the image; integer data then goes through the linearization table and de-interleaving, in that
 * order. A dummy call stops after the checks and returns an array of the right shape without
 * decoding. preview_image runs the same path and repacks the samples by bit depth and sample
 * count. Failures travel up as error results, and no state is kept between calls.
 */
#include "brisco/decoders/plain_image.hpp"

#include "base/log.hpp"
#include "brisco/decoders/data_bound.hpp"
#include "brisco/decoders/ifd_strips.hpp"
#include "brisco/decoders/ifd_tiles.hpp"
#include "brisco/decoders/jpegxl_proof.hpp"
#include "brisco/decoders/scale_to_16bit.hpp"
#include "brisco/decompressors/deflate.hpp"
#include "brisco/decompressors/deinterleave.hpp"
#include "brisco/decompressors/lookup_table.hpp"
#include "brisco/decompressors/parallel.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace brisco::decoders {
namespace {

using formats::tiff::DataMode;
using formats::tiff::Ifd;
using formats::tiff::TiffError;

constexpr const char* TARGET = "brisco::decoders";

// Returns a bare std::unexpected, so the same helper converts to the result type of whichever
// function reports the bad value.
std::unexpected<BriscoError> unknown_value(std::uint64_t v, const char* tag) {
    return std::unexpected(BriscoError(TiffError::general(fmt::format("Unknown value {} for {}", v, tag))));
}

// Tells three outcomes apart: an absent tag is a success holding nothing, a known code is
// returned, and an unlisted code is an error. The caller picks the default for an absent tag. The
// test is a plain function pointer, so only lambdas without captures can be passed.
BriscoResult<std::optional<std::uint16_t>> coded(const Ifd& ifd, std::uint16_t tag, const char* name,
                                                 bool (*known)(std::uint16_t)) {
    const auto* e = ifd.get_entry(tag);
    if (!e) return std::optional<std::uint16_t>{};
    const std::uint16_t v = e->value.force_u16(0);
    if (!known(v)) return unknown_value(v, name);
    return std::optional<std::uint16_t>{v};
}

// One bit width stands for all samples of a pixel. Rows are counted in samples, width * spp,
// wherever an array is sized.
struct Basics {
    std::uint64_t width, height, spp;
    std::uint32_t bits;
};

// All four tags are required, and the first one missing is the one named in the error. TIFF
// defines a default of 1 for SamplesPerPixel and BitsPerSample, but it isn't applied here.
BriscoResult<Basics> basics(const Ifd& ifd) {
    const auto* w = ifd.get_entry(256);
    if (!w) return std::unexpected(BriscoError::missing_tag("ImageWidth"));
    const auto* h = ifd.get_entry(257);
    if (!h) return std::unexpected(BriscoError::missing_tag("ImageLength"));
    const auto* s = ifd.get_entry(277);
    if (!s) return std::unexpected(BriscoError::missing_tag("SamplesPerPixel"));
    const auto* b = ifd.get_entry(258);
    if (!b) return std::unexpected(BriscoError::missing_tag("BitsPerSample"));
    return Basics{w->value.force_u64(0), h->value.force_u64(0), s->value.force_u64(0), b->value.force_u32(0)};
}

// The frame type of a JPEG stream: true for a lossless (SOF3) frame.
bool is_lossless_jpeg(std::span<const std::uint8_t> d) {
    // The stream must open with the SOI marker, FF D8. Anything else counts as not lossless.
    if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
    std::size_t p = 2;
    // Each step needs four bytes: two for the marker and two for the segment length. A truncated
    // stream, or a length pointing past the end, leaves the loop and gives false.
    while (p + 4 <= d.size()) {
        if (d[p] != 0xFF) return false;
        const std::uint8_t m = d[p + 1];
        // A marker may be preceded by extra FF fill bytes, so move on by one byte and look again.
        if (m == 0xFF) {
            ++p;
            continue;
        }
        // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // conditioning). The first frame header settles the answer, and only C3 is accepted as
        // lossless.
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) return m == 0xC3;
        // A scan or the end of the image came before any frame header, and entropy-coded data
        // can't be walked by segment.
        if (m == 0xDA || m == 0xD9) return false;
        // The big-endian length counts its own two bytes but not the marker, hence the extra 2. A
        // segment FF DB 00 43 at p = 2 has length 67, so the next marker is looked for at 2 + 2 +
        // 67 = 71.
        p += 2 + ((std::size_t(d[p + 2]) << 8) | d[p + 3]);
    }
    return false;
}

// Only used to peek at a stream's header. A read error and an empty list both become nothing, so
// the error isn't reported from here.
std::optional<std::span<const std::uint8_t>> first_slice(const Ifd& ifd, const RawSource& file, DataMode mode) {
    if (mode == DataMode::Strips) {
        auto s = ifd.strip_data(file);
        if (s && !s->strips.empty()) return s->strips.front();
    } else {
        auto t = ifd.tile_data(file);
        if (t && !t->empty()) return t->front();
    }
    return std::nullopt;
}

// The compression code picks the codec and the storage mode picks its tile or strip form.
// Photometric interpretation matters only for code 7. The returned array may be larger than the
// image, so the caller has to crop it.
BriscoResult<PixU16> decode_integer(const Ifd& ifd, const RawSource& file, DataMode mode, std::uint16_t comp,
                                    std::uint16_t photometric, std::uint32_t bits) {
    const bool tiles = mode == DataMode::Tiles;
    const packed::PackedScheme scheme{bits, ifd.endian};
    // The array is cropped to the image below: tiles below it need not decode their overhang.
    auto lossy = [&]() { return tiles ? decode_ifd_tiles(ifd, file, lossy_jpeg_tiles(), true)
                                      : decode_ifd_strips(ifd, file, StripKind::lossy_jpeg()); };
    auto lossless = [&]() { return tiles ? decode_ifd_tiles(ifd, file, lossless_jpeg_tiles(), true)
                                         : decode_ifd_strips(ifd, file, StripKind::lossless_jpeg()); };
    switch (comp) {
    case 1:
        if (tiles)
            return decode_ifd_tiles(ifd, file, [scheme](std::span<const std::uint8_t> t,
                                                        const TileWindow<std::uint16_t>& w) -> BriscoResult<void> {
                // The unpacker has a window type of its own, so the tile's window is rebuilt over
                // the same memory and the samples land directly in the output array.
                const packed::TileWindow<std::uint16_t> pw{w.data, w.row_len, 0, w.rows, w.stride};
                auto r = packed::unpack_tile(scheme, pw, ByteView(t), w.row_len);
                if (!r) return fail(r.error());
                return {};
            });
        return decode_ifd_strips(ifd, file, StripKind::packed(scheme));
    case 7:
        // 8-bit grey and YCbCr data are baseline JPEG, unless the stream itself says lossless
        // (grey 8-bit lossless images exist).
        if ((photometric == 6 || photometric == 1) && bits == 8) {
            // The first strip or tile speaks for the whole directory. If it can't be fetched, the
            // lossy decoder is chosen.
            auto first = first_slice(ifd, file, mode);
            if (first && is_lossless_jpeg(*first)) return lossless();
            return lossy();
        }
        // Code 7 with another photometric interpretation or bit depth, such as 14-bit mosaic data,
        // is taken as lossless without looking at the stream.
        return lossless();
    case 34892: return lossy();
    case 52546:
        // This has to pass before the decoder is started; its error is returned in place of an
        // image.
        if (auto proved = prove_cheap_jpegxl(ifd, file, mode, bits); !proved) return std::unexpected(proved.error());
        return tiles ? decode_ifd_tiles(ifd, file, jpegxl_tiles(bits))
                     : decode_ifd_strips(ifd, file, StripKind::jpegxl(bits));
    default: break;
    }
    // Codes that compression() accepts can still end here: integer data with code 8 in tiles gives
    // "Unsupported compression method: 8, storage: Tiles".
    return fail(fmt::format("Unsupported compression method: {}, storage: {}", comp, tiles ? "Tiles" : "Strips"));
}

// Float data is read uncompressed from strips or tiles, and with code 8 from tiles only. Every
// other pairing is an error.
BriscoResult<PixF32> decode_float(const Ifd& ifd, const RawSource& file, DataMode mode, std::uint16_t comp,
                                  std::uint64_t spp, std::uint32_t bits) {
    const bool tiles = mode == DataMode::Tiles;
    const packed::PackedScheme scheme{bits, ifd.endian};
    if (comp == 1) {
        if (tiles)
            return decode_ifd_tiles_f32(ifd, file, [scheme](std::span<const std::uint8_t> t,
                                                            const TileWindow<float>& w) -> BriscoResult<void> {
                const packed::TileWindow<float> pw{w.data, w.row_len, 0, w.rows, w.stride};
                auto r = packed::unpack_f32_tile(scheme, pw, ByteView(t), w.row_len);
                if (!r) return fail(r.error());
                return {};
            });
        return decode_ifd_strips_f32(ifd, file, scheme);
    }
    if (comp == 8 && tiles) {
        // The predictor must be known to undo the differencing after inflation. A missing tag is
        // an error here, although TIFF gives it a default.
        const auto* p = ifd.get_entry(317);
        if (!p) return std::unexpected(BriscoError::missing_tag("Predictor"));
        auto codec = decompressors::DeflateDecompressor::create(spp, p->value.force_u16(0), bits);
        if (!codec) return std::unexpected(codec.error());
        return decode_ifd_tiles_f32(ifd, file, deflate_tiles(*codec));
    }
    return fail(fmt::format("Unsupported compression method: {}, storage: {}", comp, tiles ? "Tiles" : "Strips"));
}

// Keeps the top-left corner of the array. The width is in samples, not pixels: an image 1000
// pixels wide with 3 samples per pixel is cropped to 3000 columns.
template <class T>
BriscoResult<Pix<T>> crop_to(Pix<T> array, std::uint64_t width, std::uint64_t height) {
    return crop(std::move(array), Rect{Point{0, 0}, Dim2{width, height}});
}

// Handles the column (0xCD43) and row (0xC71F) interleave factors. No tags, or factors of 1,
// return the array unchanged, and 2 with 2 is de-interleaved. Other pairs are errors: a row factor
// of 2 without a column tag compares 2 with the default 1 and is refused.
BriscoResult<PixU16> interleave(PixU16 array, const Ifd& ifd) {
    const auto* c = ifd.get_entry(0xCD43);
    const auto* r = ifd.get_entry(0xC71F);
    if (!c && !r) return array;
    const std::uint16_t cv = c ? c->value.force_u16(0) : 1;
    if (!r) {
        if (cv == 1) return array;
        return fail("not yet implemented");
    }
    const std::uint16_t rv = r->value.force_u16(0);
    if (rv == cv && rv == 1) return array;
    if (rv == cv && rv == 2) return deinterleave_2x2(array);
    return fail("not yet implemented");
}

}  // namespace

// Passing this test means only that the code is recognised. Whether it can be decoded depends on
// sample format and storage, which is settled later.
BriscoResult<std::optional<std::uint16_t>> compression(const Ifd& ifd) {
    return coded(ifd, 259, "Compression", [](std::uint16_t v) {
        return (v >= 1 && v <= 8) || v == 32773 || v == 32946 || v == 34892 || v == 52546;
    });
}

BriscoResult<std::optional<std::uint16_t>> photometric_interpretation(const Ifd& ifd) {
    return coded(ifd, 262, "PhotometricInt",
                 [](std::uint16_t v) { return v <= 6 || v == 8 || v == 32803 || v == 34892; });
}

BriscoResult<void> apply_linearization_table(PixU16& array, const formats::tiff::Value& table, std::uint32_t bits) {
    // as_short gives null when the table isn't stored as SHORT values, and such a table is refused
    // rather than converted.
    const auto* values = table.as_short();
    if (!values) return fail("Unsupported linear table");
    // Tested before the bit depth, so an empty table is accepted even for samples wider than 16
    // bits.
    if (values->empty() || array.width == 0) return {};
    if (bits > 16) return fail(fmt::format("Linearization table for {} bits per sample not supported", bits));
    const LookupTable lut = LookupTable::create_with_bits(*values, bits);
    return dither_rows(array, lut);
}

// Checks run from cheap to costly: tags, size, sample format and unpacker support all come before
// pixel data is decoded or an array reserved. Keep new checks above the dummy branch if they
// should also apply to dummy calls.
BriscoResult<IfdPixels> plain_image_from_ifd(const Ifd& ifd, const RawSource& file, bool dummy) {
    auto b = basics(ifd);
    if (!b) return std::unexpected(b.error());
    std::uint16_t sample_format = 1;
    if (const auto* e = ifd.get_entry(339)) {
        sample_format = e->value.force_u16(0);
        if (sample_format < 1 || sample_format > 4) return unknown_value(sample_format, "SampleFormat");
    }
    auto comp = compression(ifd);
    if (!comp) return std::unexpected(comp.error());
    auto photo = photometric_interpretation(ifd);
    if (!photo) return std::unexpected(photo.error());
    // Absent tags fall back to 1, which for compression means uncompressed.
    const std::uint16_t c = comp->value_or(1), pi = photo->value_or(1);
    auto mode = ifd.data_mode();
    if (!mode) return std::unexpected(BriscoError(mode.error()));
    base::log::debug(TARGET,
                     "plain_image_from_ifd(): {}x{}, cpp={}, bits={}, compression={}, sample_format={}, data_mode={}, "
                     "endian={}",
                     b->width, b->height, b->spp, b->bits, c, sample_format,
                     *mode == DataMode::Strips ? "Strips" : "Tiles", ifd.endian == Endian::Little ? "Little" : "Big");

    // Both products are checked for overflow before the limit is tested, since a wrapped product
    // could look small enough to pass. out_w, the samples in a row, is the array width from here
    // on.
    std::uint64_t out_w = 0, samples = 0;
    if (__builtin_mul_overflow(b->width, b->spp, &out_w) || __builtin_mul_overflow(out_w, b->height, &samples) ||
        samples > MAX_IMAGE_SAMPLES)
        return fail(fmt::format("Image of {} x {} pixels with {} samples per pixel is too large", b->width, b->height,
                                b->spp));
    if (sample_format == 2 || sample_format == 4) return fail("not implemented: other sample-formats");
    // Uncompressed samples of a width no unpacker reads are refused as such, before the data
    // that width would need is counted: a 33-bit image isn't short of data.
    if (c == 1) {
        const packed::PackedScheme scheme{b->bits, ifd.endian};
        if (auto known = sample_format == 3 ? packed::check_f32_scheme(scheme) : packed::check_scheme(scheme); !known)
            return fail(known.error());
    }
    if (dummy) {
        // An image that isn't decoded still reserves its array: its data must be able to fill it.
        if (auto enough = data_can_fill(ifd, file, *mode, samples,
                                        fmt::format("Image of {} x {} pixels with {} samples per pixel", b->width,
                                                    b->height, b->spp));
            !enough)
            return std::unexpected(enough.error());
        if (sample_format == 3) return IfdPixels{PixF32::with_capacity(out_w, b->height)};
        return IfdPixels{PixU16::with_capacity(out_w, b->height)};
    }

    if (sample_format == 3) {
        auto f = decode_float(ifd, file, *mode, c, b->spp, b->bits);
        if (!f) return std::unexpected(f.error());
        auto cropped = crop_to(std::move(*f), out_w, b->height);
        if (!cropped) return std::unexpected(cropped.error());
        return IfdPixels{std::move(*cropped)};
    }
    auto u = decode_integer(ifd, file, *mode, c, pi, b->bits);
    if (!u) return std::unexpected(u.error());
    auto cropped = crop_to(std::move(*u), out_w, b->height);
    if (!cropped) return std::unexpected(cropped.error());
    // Runs after the crop, so overhanging tile samples aren't mapped, and before de-interleaving.
    // Float images return earlier and never get here.
    if (const auto* lin = ifd.get_entry(0xC618))
        if (auto r = apply_linearization_table(*cropped, lin->value, b->bits); !r) return std::unexpected(r.error());
    auto out = interleave(std::move(*cropped), ifd);
    if (!out) return std::unexpected(out.error());
    return IfdPixels{std::move(*out)};
}

BriscoResult<PreviewImage> preview_image(const Ifd& ifd, const RawSource& file, bool dummy) {
    auto b = basics(ifd);
    if (!b) return std::unexpected(b.error());
    // This applies the size checks too, so it must succeed before the product below is computed.
    auto pixels = plain_image_from_ifd(ifd, file, dummy);
    if (!pixels) return std::unexpected(pixels.error());
    PreviewImage img;
    img.width = static_cast<std::uint32_t>(b->width);
    img.height = static_cast<std::uint32_t>(b->height);
    // Can't overflow: the same three factors were multiplied with overflow checks in the call
    // above.
    const std::uint64_t need = b->width * b->height * b->spp;
    if (auto* u = std::get_if<PixU16>(&*pixels)) {
        const std::span<const std::uint16_t> s(u->data.data(), u->data.size());
        if (b->bits == 8 && (b->spp == 1 || b->spp == 3)) {
            // The copy reads exactly need samples, so a shorter array has to be refused first.
            if (s.size() < need) return fail("Create RGB thumbnail from strip failed");
            std::vector<std::uint8_t> v(need);
            for (std::uint64_t i = 0; i < need; ++i) v[i] = static_cast<std::uint8_t>(s[i]);
            img.kind = b->spp == 1 ? PreviewImage::Kind::Grey8 : PreviewImage::Kind::Rgb8;
            img.pixels = std::move(v);
            return img;
        }
        // Depths of 9 to 15 bits are stretched to the 16-bit range, while 16-bit samples are
        // copied as they are. Integer images with fewer than 8 bits, or with 2 or 4 samples per
        // pixel, match neither branch and are refused.
        if (b->bits >= 9 && b->bits <= 16 && (b->spp == 1 || b->spp == 3)) {
            if (s.size() < need) return fail(b->spp == 1 ? "Create Y image failed" : "Create RGB image failed");
            std::vector<std::uint16_t> v = b->bits == 16 ? std::vector<std::uint16_t>(s.begin(), s.begin() + need)
                                                         : scale_to_16bit(s.first(need), b->bits);
            img.kind = b->spp == 1 ? PreviewImage::Kind::Grey16 : PreviewImage::Kind::Rgb16;
            img.pixels = std::move(v);
            return img;
        }
        return fail("not implemented");
    }
    const auto& f = std::get<PixF32>(*pixels);
    // Float previews exist only as RGB, so a single-channel float image is refused. Values are
    // copied without scaling or clamping.
    if (b->spp != 3) return fail("not implemented");
    if (f.data.size() < need) return fail("Create RGB image failed");
    img.kind = PreviewImage::Kind::RgbF32;
    img.pixels = std::vector<float>(f.data.data(), f.data.data() + need);
    return img;
}

}  // namespace brisco::decoders
