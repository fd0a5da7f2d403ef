// Kodak KDC: the DC50 and DC120 (whose codecs this build lacks) and the later models' packed
// 12-bit samples at the offset the KDC directory gives.
#include "base/log.hpp"
#include "brisco/decoders/tag_numbers.hpp"
#include "brisco/decoders/constructors.hpp"
#include "brisco/decoders/tiff_raw.hpp"
#include "brisco/decompressors/decompress.hpp"

namespace brisco::decoders {

namespace {

constexpr std::string_view KDC_TARGET = "brisco::decoders::kdc";
constexpr std::uint16_t COMPRESSED_BPP = 0x9102;
// KDC_WB is looked up in the maker note, the other three in the directory that holds KDC_WIDTH.
constexpr std::uint16_t KDC_WIDTH = 0xFD00, KDC_LENGTH = 0xFD01, KDC_OFFSET = 0xFD04, KDC_WB = 0xFA2A;

// Holds the parsed directories, the matched camera and the optional maker note, and changes none
// of them after construction. raw_image picks its path from the camera's clean_model, so a DC50 or
// DC120 never reaches the KDC tags.
class KdcDecoder final : public RawDecoder {
public:
    KdcDecoder(TiffReader tiff, Camera camera, std::optional<Ifd> maker)
        : tiff_(std::move(tiff)), camera_(std::move(camera)), maker_(std::move(maker)) {}

    BriscoResult<RawImage> raw_image(const RawSource& file, const RawDecodeParams&, bool dummy) const override {
        if (camera_.clean_model == "DC50") return dc50(file);
        if (camera_.clean_model == "DC120") return dc120(file);

        // The directory with KdcWidth must also hold KdcLength and KdcOffset; a missing one ends
        // the decode with an error.
        auto kdc = first_ifd_with_tag(tiff_.ifds(), KDC_WIDTH, "Failed to find a IFD with KdcWidth tag");
        if (!kdc) return std::unexpected(kdc.error());
        auto kdc_width = required_u64(**kdc, KDC_WIDTH, "KdcWidth");
        if (!kdc_width) return std::unexpected(kdc_width.error());
        auto kdc_length = required_u64(**kdc, KDC_LENGTH, "KdcLength");
        if (!kdc_length) return std::unexpected(kdc_length.error());
        auto kdc_offset = required_entry(**kdc, KDC_OFFSET, "KdcOffset");
        if (!kdc_offset) return std::unexpected(kdc_offset.error());
        // The level itself is dropped here: the call makes a camera without a configured
        // whitepoint fail before any sample is read.
        if (auto white = white_level(); !white) return std::unexpected(white.error());

        const auto& values = (*kdc_offset)->value;
        // Indices 4 and 12 are read below, so the entry needs at least 13 values.
        if (values.count() <= 12)
            return std::unexpected(BriscoError::decoder_failed("KDC Decoder: Couldn't find the KDC offset"));
        std::uint64_t offset = 0;
        // The start of the samples is the sum of two values from the file; a sum that wraps past
        // 64 bits would point to an unrelated place, so it is refused.
        if (__builtin_add_overflow(values.force_u64(4), values.force_u64(12), &offset))
            return std::unexpected(BriscoError::decoder_failed("KDC Decoder: KDC offset out of range"));
        // For cameras with this hint the computed offset merely selects one of two fixed
        // positions: 0x14000 gives 0x15000, while 0x15000 and anything above give 0x17000.
        if (camera_.has_hint("easyshare_offset_hack")) offset = offset < 0x15000 ? 0x15000 : 0x17000;

        // The sample array is larger than the tags say, by 80 columns and 70 rows: tags of 4000 x
        // 3000 give 4080 x 3070. Unpacking with the tag width alone would start each row after the
        // first at the wrong sample.
        std::uint64_t width = 0, height = 0;
        if (__builtin_add_overflow(*kdc_width, 80, &width) || __builtin_add_overflow(*kdc_length, 70, &height))
            return std::unexpected(BriscoError::decoder_failed("KDC Decoder: image size out of range"));
        auto input = bytes_until_eof(file, offset);
        if (!input) return std::unexpected(input.error());
        // With dummy set, the tag, offset and size checks above have still run, so a file they
        // refuse fails in both modes.
        auto pixels = decompress_12be(*input, width, height, dummy);
        if (!pixels) return std::unexpected(pixels.error());
        return from_camera_samples(camera_, white_balance(), std::move(*pixels), dummy);
    }

    BriscoResult<RawMetadata> raw_metadata(const RawSource&, const RawDecodeParams&) const override {
        return tiff_metadata(tiff_.root_ifd(), camera_);
    }

    FormatHint format_hint() const override { return FormatHint::Kdc; }

    // Tag 0xFA2A of the Kodak maker-note directory; not-a-number where it gives nothing.
    std::array<float, 4> white_balance() const {
        // Starts with all four coefficients unknown and fills the first three. Without a maker
        // note, without the tag, or with fewer than three values, the result stays wholly unknown
        // and the decode goes on.
        auto wb = unknown_wb();
        if (!maker_) return wb;
        if (const TiffEntry* e = maker_->get_entry(KDC_WB); e && e->value.count() >= 3)
            for (std::size_t i = 0; i < 3; ++i) wb[i] = e->value.force_f32(i);
        return wb;
    }

private:
    // The first configured whitepoint; an absent list and an empty one are the same error.
    BriscoResult<std::uint32_t> white_level() const {
        if (!camera_.whitepoint || camera_.whitepoint->empty())
            return std::unexpected(BriscoError::decoder_failed("KDC needs a whitelevel in camera config"));
        return camera_.whitepoint->front();
    }

    // The Kodak RADC codec is not part of this build: the file is read and checked up to the
    // samples.
    BriscoResult<RawImage> dc50(const RawSource& file) const {
        // The directory is found by its CFAPattern tag, and its StripOffsets value is where the
        // compressed data starts.
        auto raw = first_ifd_with_tag(tiff_.ifds(), CFA_PATTERN, "KDC DC50: no IFD with CFAPattern");
        if (!raw) return std::unexpected(raw.error());
        auto offset = required_u64(**raw, STRIP_OFFSETS, "StripOffsets");
        if (!offset) return std::unexpected(offset.error());
        if (auto white = white_level(); !white) return std::unexpected(white.error());
        // Three bits unless the first rational of COMPRESSED_BPP has the numerator 243, which
        // means two; the denominator isn't looked at. A missing tag, another value type or an
        // empty list keeps three. The result goes into the debug message.
        std::uint32_t bits = 3;
        if (const TiffEntry* e = (*raw)->get_entry(COMPRESSED_BPP))
            if (const auto* r = e->value.as_rational(); r && !r->empty() && r->front().n == 243) bits = 2;
        // Reading to the end of the file comes before the Unsupported error, so a bad offset is
        // reported as a read failure.
        if (auto input = bytes_until_eof(file, *offset); !input) return std::unexpected(input.error());
        base::log::debug(KDC_TARGET, "KDC DC50: {} bits per compressed value", bits);
        return std::unexpected(BriscoError::unsupported(
            camera_, "KDC: DC50: Kodak RADC compressed data can't be decoded by this build"));
    }

    BriscoResult<RawImage> dc120(const RawSource& file) const {
        auto raw = first_ifd_with_tag(tiff_.ifds(), CFA_PATTERN, "KDC DC120: no IFD with CFAPattern");
        if (!raw) return std::unexpected(raw.error());
        auto offset = required_u64(**raw, STRIP_OFFSETS, "StripOffsets");
        if (!offset) return std::unexpected(offset.error());
        if (auto white = white_level(); !white) return std::unexpected(white.error());
        if (auto input = bytes_until_eof(file, *offset); !input) return std::unexpected(input.error());
        // Compression is read after the strip data, so an unreadable strip is reported first. Each
        // value ends in Unsupported; the branches differ in the text that tells the user which
        // variant the file holds.
        auto compression = required_u64(**raw, COMPRESSION, "Compression");
        if (!compression) return std::unexpected(compression.error());
        if (*compression == 1)
            return std::unexpected(BriscoError::unsupported(
                camera_, "KDC: DC120: uncompressed interleaved rows can't be decoded by this build"));
        if (*compression == 7)
            return std::unexpected(
                BriscoError::unsupported(camera_, "KDC: DC120: JPEG compressed data can't be decoded by this build"));
        return std::unexpected(BriscoError::unsupported(
            camera_, fmt::format("KDC: DC120: Don't know how to handle compression type {}", *compression)));
    }

    TiffReader tiff_;
    Camera camera_;
    std::optional<Ifd> maker_;
};

}  // namespace

DecoderResult new_kdc(const RawSource& file, TiffReader tiff, const CameraDb& cameras) {
    auto camera = camera_for_ifd(cameras, tiff.root_ifd(), "");
    if (!camera) return std::unexpected(camera.error());
    // Must run before tiff is moved into the decoder, as it searches the same directories. The
    // result is optional: without a maker note the decoder is still built and its white balance
    // stays unknown.
    auto maker = optional_makernote(file, tiff.ifds(), KDC_TARGET, "KDC");
    return std::make_unique<KdcDecoder>(std::move(tiff), std::move(*camera), std::move(maker));
}

}  // namespace brisco::decoders
