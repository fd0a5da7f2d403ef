#pragma once
// Olympus and OM System ORF files: a TIFF structure whose maker note holds the Olympus
// equipment and image-processing directories.
#include "brisco/camera/camera_db.hpp"
#include "brisco/decoders/decoder.hpp"
#include "brisco/formats/tiff/reader.hpp"
#include "brisco/rawsource.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace brisco::decoders {

class OrfDecoder final : public RawDecoder {
public:
    // Fails with the camera lookup's error or "ORF makernote not found".
    static BriscoResult<OrfDecoder> create(const RawSource& file, formats::tiff::TiffReader tiff,
                                           const CameraDb& cameras);

    BriscoResult<RawImage> raw_image(const RawSource& file, const RawDecodeParams& params, bool dummy) const override;
    BriscoResult<RawMetadata> raw_metadata(const RawSource& file, const RawDecodeParams& params) const override;
    FormatHint format_hint() const override { return FormatHint::Orf; }

    const Camera& camera() const { return camera_; }
    const formats::tiff::TiffReader& tiff() const { return tiff_; }
    // With the equipment and image-processing directories in its `sub` map.
    const formats::tiff::Ifd& makernote() const { return makernote_; }

private:
    OrfDecoder(Camera camera, formats::tiff::TiffReader tiff, formats::tiff::Ifd makernote, const CameraDb& cameras)
        : camera_(std::move(camera)), tiff_(std::move(tiff)), makernote_(std::move(makernote)), cameras_(&cameras) {}

    Camera camera_;
    formats::tiff::TiffReader tiff_;
    formats::tiff::Ifd makernote_;
    const CameraDb* cameras_;
};

namespace orf {

// (left, top, width, height) of the first maker-note directory holding CropLeft.
BriscoResult<std::optional<std::array<std::uint64_t, 4>>> crop(const OrfDecoder& decoder);
// [red, 256, 256, blue] before normalising.
BriscoResult<std::array<float, 4>> white_balance(const OrfDecoder& decoder);
// The four OrfBlackLevels as a 2 x 2 pattern (x 4 for 14-bit data); nothing without them.
BriscoResult<std::optional<Blacklevel>> black_levels(const OrfDecoder& decoder, std::uint16_t bps);
// [r, (g1 + g2) / 2, b, NaN] over the first green.
std::array<float, 4> normalize_wb(std::array<float, 4> levels);
// The Olympus compressed codec; `input` carries 16 zero bytes behind its data.
BriscoResult<PixU16> decompress_compressed(const Camera& camera, const PaddedView& input, std::uint64_t width,
                                           std::uint64_t height, std::uint16_t bps, bool dummy);

}  // namespace orf

}  // namespace brisco::decoders
