#include "brisco/decoders/srw.hpp"
#include "brisco/decoders/tag_numbers.hpp"

#include "base/log.hpp"
#include "brisco/decoders/bayer_samples.hpp"
#include "brisco/decoders/constructors.hpp"
#include "brisco/decoders/maker_tags.hpp"
#include "brisco/decompressors/decompress.hpp"

#include <fmt/format.h>

#include <cmath>

namespace brisco::decoders {
namespace {

using formats::tiff::Ifd;
using formats::tiff::TiffReader;

constexpr std::uint16_t BLOCK_TABLE = 0xA010;
constexpr std::uint16_t SRW_LENS_TYPE = 0xA003;
constexpr std::uint16_t RGGB_LEVELS = 0xA021;
constexpr std::uint16_t RGGB_BLACKS = 0xA028;

BriscoError unknown_bps(const Camera& camera, std::uint64_t bps) {
    return BriscoError::unsupported(camera, fmt::format("SRW: Don't know how to handle bps {}", bps));
}

}  // namespace

BriscoResult<SrwDecoder> SrwDecoder::create(const RawSource& file, TiffReader tiff, const CameraDb& cameras) {
    auto camera = camera_for_ifd(cameras, tiff.root_ifd(), "");
    if (!camera) return std::unexpected(camera.error());
    Ifd note;
    if (const Ifd* exif = Ifd::find_makernote_ifd(tiff.ifds())) {
        Cursor cursor(file.bytes());
        auto parsed = exif->parse_makernote(cursor, true);
        if (!parsed) return std::unexpected(BriscoError(parsed.error()));
        if (*parsed) note = std::move(**parsed);
    }
    return SrwDecoder(std::move(*camera), std::move(tiff), std::move(note));
}

namespace srw {

BriscoResult<std::array<float, 4>> white_balance(const Ifd& makernote) {
    auto levels = need_entry(makernote, RGGB_LEVELS, "SrwMakernote::SrwRGGBLevels");
    if (!levels) return std::unexpected(levels.error());
    auto blacks = need_entry(makernote, RGGB_BLACKS, "SrwMakernote::SrwRGGBBlacks");
    if (!blacks) return std::unexpected(blacks.error());
    if ((*levels)->value.count() != 4 || (*blacks)->value.count() != 4)
        return std::unexpected(BriscoError::decoder_failed("SRW: RGGB Levels and Blacks don't have 4 elements"));
    const auto part = [&](std::size_t i) {
        return (static_cast<float>((*levels)->value.force_u32(i)) - static_cast<float>((*blacks)->value.force_u32(i))) /
               4096.0f;
    };
    return std::array<float, 4>{part(0), part(1), part(3), std::nanf("")};
}

BriscoResult<PixU16> decompress_v1(const Camera& camera, std::span<const std::uint8_t>, std::span<const std::uint8_t>,
                                   std::uint64_t width, std::uint64_t height, bool dummy) {
    return undecodable(camera, "Samsung compressed raw data (version 1) isn't decoded by this build", width, height,
                       dummy);
}

BriscoResult<PixU16> decompress_v2(const Camera& camera, std::span<const std::uint8_t>, std::uint64_t width,
                                   std::uint64_t height, bool dummy) {
    return undecodable(camera, "Samsung compressed raw data (version 2) isn't decoded by this build", width, height,
                       dummy);
}

BriscoResult<PixU16> decompress_v3(const Camera& camera, std::span<const std::uint8_t>, std::uint64_t width,
                                   std::uint64_t height, bool dummy) {
    return undecodable(camera, "Samsung compressed raw data (version 3) isn't decoded by this build", width, height,
                       dummy);
}

}  // namespace srw

BriscoResult<RawImage> SrwDecoder::raw_image(const RawSource& file, const RawDecodeParams&, bool dummy) const {
    const Ifd* raw = first_ifd_with_tag(tiff_.ifds(), STRIP_OFFSETS);
    if (!raw) return std::unexpected(BriscoError::decoder_failed("Failed to find a IFD with StripOffsets tag"));
    const std::pair<std::uint16_t, std::string_view> tags[] = {{IMAGE_WIDTH, "TiffCommonTag::ImageWidth"},
                                                                {IMAGE_LENGTH, "TiffCommonTag::ImageLength"},
                                                                {STRIP_OFFSETS, "TiffCommonTag::StripOffsets"},
                                                                {COMPRESSION, "TiffCommonTag::Compression"},
                                                                {BITS_PER_SAMPLE, "TiffCommonTag::BitsPerSample"}};
    std::array<std::uint64_t, 5> v{};
    for (std::size_t i = 0; i < 5; ++i) {
        auto e = need_entry(*raw, tags[i].first, tags[i].second);
        if (!e) return std::unexpected(e.error());
        v[i] = (*e)->value.force_u32(0);
    }
    const auto [width, height, offset, compression, bps] = v;

    auto padded = file.subview_until_eof_padded(offset);
    if (!padded) return std::unexpected(io_failure(padded.error()));
    const auto bytes = padded->buffer();
    const ByteView input(bytes, Endian::Little);

    BriscoResult<PixU16> image = std::unexpected(BriscoError::decoder_failed(""));
    switch (compression) {
        case 32769:
            if (bps == 12) image = decompress_12le_unpacked(input, width, height, dummy);
            else if (bps == 14) image = decompress_14le_unpacked(input, width, height, dummy);
            else return std::unexpected(unknown_bps(camera_, bps));
            break;
        case 32770:
            if (const auto* table = raw->get_entry(BLOCK_TABLE)) {
                const std::uint64_t at = table->value.force_u32(0);
                if (at == 0)
                    return std::unexpected(BriscoError::decoder_failed("Surely this can't be the start of the file"));
                auto blocks = file.subview_until_eof(at);
                if (!blocks) return std::unexpected(io_failure(blocks.error()));
                image = srw::decompress_v1(camera_, bytes, *blocks, width, height, dummy);
            } else if (bps == 12) {
                image = camera_.has_hint("little_endian") ? decompress_12le(input, width, height, dummy)
                                                          : decompress_12be(input, width, height, dummy);
            } else if (bps == 14) {
                image = decompress_14le_unpacked(input, width, height, dummy);
            } else {
                return std::unexpected(unknown_bps(camera_, bps));
            }
            break;
        case 32772: image = srw::decompress_v2(camera_, bytes, width, height, dummy); break;
        case 32773: image = srw::decompress_v3(camera_, bytes, width, height, dummy); break;
        default:
            return std::unexpected(BriscoError::unsupported(
                camera_, fmt::format("SRW: Don't know how to handle compression {}", compression)));
    }
    if (!image) return std::unexpected(image.error());

    auto wb = srw::white_balance(makernote_);
    if (!wb) return std::unexpected(wb.error());
    return from_bayer_samples(camera_, *wb, {0, 0, 0, 0}, std::move(*image), dummy);
}

BriscoResult<RawMetadata> SrwDecoder::raw_metadata(const RawSource&, const RawDecodeParams&) const {
    Exif exif = Exif::from_ifd(tiff_.root_ifd());
    std::optional<lens::LensDescription> lens;
    if (const auto* type = makernote_.get_entry(SRW_LENS_TYPE)) {
        lens::LensResolver query;
        query.lens_id = lens::LensId{type->value.force_u16(0), 0};
        query.with_camera(camera_).with_mounts({"NX-mount"});
        auto found = query.resolve();
        if (!found) return std::unexpected(found.error());
        lens = std::move(*found);
    }
    return resolve_lens(camera_, std::move(exif), std::move(lens));
}

DecoderResult new_srw(const RawSource& file, TiffReader tiff, const CameraDb& cameras) {
    auto decoder = SrwDecoder::create(file, std::move(tiff), cameras);
    if (!decoder) return std::unexpected(decoder.error());
    return std::make_unique<SrwDecoder>(std::move(*decoder));
}

}  // namespace brisco::decoders
