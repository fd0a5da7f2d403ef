// Mamiya MEF: packed 12-bit big-endian samples from the first strip to the end of the file.
#include "brisco/decoders/constructors.hpp"
#include "brisco/decoders/tag_numbers.hpp"
#include "brisco/decoders/container_setup.hpp"
#include "brisco/decoders/tiff_raw.hpp"
#include "brisco/decompressors/decompress.hpp"

namespace brisco::decoders {

namespace {


// Owns the directories and the camera, so raw_image can run repeatedly on the same decoder. No
// white balance is read from the file: the samples go out with unknown coefficients.
class MefDecoder final : public RawDecoder {
public:
    MefDecoder(TiffReader tiff, Camera camera) : tiff_(std::move(tiff)), camera_(std::move(camera)) {}

    BriscoResult<RawImage> raw_image(const RawSource& file, const RawDecodeParams&, bool dummy) const override {
        auto raw = find_raw_directory(tiff_.ifds(), CFA_PATTERN, "Failed to find a IFD with CFAPattern tag");
        if (!raw) return std::unexpected(raw.error());
        // The directory itself isn't needed past this point; its size and data offset are all the
        // unpacking takes.
        const auto [_, width, height, offset] = *raw;
        auto input = bytes_until_eof(file, offset);
        if (!input) return std::unexpected(input.error());
        // The view runs to the end of the file, not to a strip's length, so width and height
        // decide how many samples are taken from it.
        auto pixels = decompress_12be(*input, width, height, dummy);
        if (!pixels) return std::unexpected(pixels.error());
        return from_camera_samples(camera_, unknown_wb(), std::move(*pixels), dummy);
    }

    BriscoResult<RawMetadata> raw_metadata(const RawSource&, const RawDecodeParams&) const override {
        return tiff_metadata(tiff_.root_ifd(), camera_);
    }

    FormatHint format_hint() const override { return FormatHint::Mef; }

private:
    TiffReader tiff_;
    Camera camera_;
};

}  // namespace

DecoderResult new_mef(const RawSource&, TiffReader tiff, const CameraDb& cameras) {
    // The setup step takes the directories over and hands them back with the camera; tiff is moved
    // from after this call, so the decoder has to be built from s.
    auto s = setup::dcs(std::move(tiff), cameras);
    if (!s) return std::unexpected(s.error());
    return std::make_unique<MefDecoder>(std::move(s->tiff), std::move(s->camera));
}

}  // namespace brisco::decoders
