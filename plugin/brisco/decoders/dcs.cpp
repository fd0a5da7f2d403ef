// Kodak DCS: one byte per pixel through the gray-response curve.
#include "brisco/decoders/constructors.hpp"
#include "brisco/decoders/container_setup.hpp"
#include "brisco/decoders/tiff_raw.hpp"
#include "brisco/decompressors/decompress.hpp"

namespace brisco::decoders {

namespace {

// The TIFF tag of the gray response curve.
constexpr std::uint16_t GRAY_RESPONSE = 291;

// Needs nothing beyond the standard TIFF directories: the main image directory locates the samples
// and a root directory holds the curve. No white balance is read, so images carry the unknown one.
class DcsDecoder final : public RawDecoder {
public:
    DcsDecoder(TiffReader tiff, Camera camera) : tiff_(std::move(tiff)), camera_(std::move(camera)) {}

    BriscoResult<RawImage> raw_image(const RawSource& file, const RawDecodeParams&, bool dummy) const override {
        // The image is the directory with subfile type 0, so a reduced copy elsewhere in the file
        // isn't taken for it.
        const Ifd* main = formats::tiff::main_image_ifd(tiff_.ifds());
        if (!main) return std::unexpected(BriscoError::decoder_failed("Failed to find IFD with subfile type 0"));
        auto raw = raw_directory(*main);
        if (!raw) return std::unexpected(raw.error());
        const auto [_, width, height, offset] = *raw;
        PaddedView keep;
        auto input = padded_until_eof(file, offset, keep);
        if (!input) return std::unexpected(input.error());

        const TiffEntry* gray = nullptr;
        // The curve may sit in another root directory than the image, so the first root that has
        // the tag wins. Subdirectories aren't searched, and gray is null again if the loop runs
        // out.
        for (const Ifd& root : tiff_.ifds())
            if ((gray = root.get_entry(GRAY_RESPONSE))) break;
        if (!gray) return std::unexpected(BriscoError::missing_tag("GrayResponse"));
        // One entry for each value a byte can take, 0 to 255, so a sample indexes the curve
        // directly.
        std::vector<std::uint16_t> curve(256);
        for (std::size_t i = 0; i < curve.size(); ++i) curve[i] = static_cast<std::uint16_t>(gray->value.force_u64(i));
        const LookupTable table = LookupTable::create(curve);

        auto pixels = decompress_8bit_wtable(*input, table, width, height, dummy);
        if (!pixels) return std::unexpected(pixels.error());
        return from_camera_samples(camera_, unknown_wb(), std::move(*pixels), dummy);
    }

    BriscoResult<RawMetadata> raw_metadata(const RawSource&, const RawDecodeParams&) const override {
        return tiff_metadata(tiff_.root_ifd(), camera_);
    }

    FormatHint format_hint() const override { return FormatHint::Dcs; }

private:
    TiffReader tiff_;
    Camera camera_;
};

}  // namespace

// The source isn't needed for setup; raw_image receives it again when the samples are read.
DecoderResult new_dcs(const RawSource&, TiffReader tiff, const CameraDb& cameras) {
    auto s = setup::dcs(std::move(tiff), cameras);
    if (!s) return std::unexpected(s.error());
    return std::make_unique<DcsDecoder>(std::move(s->tiff), std::move(s->camera));
}

}  // namespace brisco::decoders
