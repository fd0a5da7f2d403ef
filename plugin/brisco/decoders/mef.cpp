// Mamiya MEF: packed 12-bit big-endian samples from the first strip to the end of the file.
#include "brisco/decoders/constructors.hpp"
#include "brisco/decoders/tiff_raw.hpp"
#include "brisco/decompressors/decompress.hpp"

namespace brisco::decoders {

namespace {

constexpr std::uint16_t IMAGE_WIDTH = 256, IMAGE_LENGTH = 257, STRIP_OFFSETS = 273, CFA_PATTERN = 33422;

class MefDecoder final : public RawDecoder {
public:
    MefDecoder(TiffReader tiff, Camera camera) : tiff_(std::move(tiff)), camera_(std::move(camera)) {}

    BriscoResult<RawImage> raw_image(const RawSource& file, const RawDecodeParams&, bool dummy) const override {
        auto raw = first_ifd_with_tag(tiff_.ifds(), CFA_PATTERN, "Failed to find a IFD with CFAPattern tag");
        if (!raw) return std::unexpected(raw.error());
        auto width = required_u64(**raw, IMAGE_WIDTH, "ImageWidth");
        if (!width) return std::unexpected(width.error());
        auto height = required_u64(**raw, IMAGE_LENGTH, "ImageLength");
        if (!height) return std::unexpected(height.error());
        auto offset = required_u64(**raw, STRIP_OFFSETS, "StripOffsets");
        if (!offset) return std::unexpected(offset.error());
        auto input = bytes_until_eof(file, *offset);
        if (!input) return std::unexpected(input.error());
        auto pixels = decompress_12be(*input, *width, *height, dummy);
        if (!pixels) return std::unexpected(pixels.error());
        return from_camera_samples(camera_, unknown_wb(), std::move(*pixels), dummy);
    }

    BriscoResult<RawMetadata> raw_metadata(const RawSource&, const RawDecodeParams&) const override {
        return tiff_metadata(tiff_.root_ifd());
    }

    FormatHint format_hint() const override { return FormatHint::Mef; }

private:
    TiffReader tiff_;
    Camera camera_;
};

}  // namespace

DecoderResult new_mef(const RawSource&, TiffReader tiff, const CameraDb& cameras) {
    auto camera = camera_for_ifd(cameras, tiff.root_ifd(), "");
    if (!camera) return std::unexpected(camera.error());
    return std::make_unique<MefDecoder>(std::move(tiff), std::move(*camera));
}

}  // namespace brisco::decoders
