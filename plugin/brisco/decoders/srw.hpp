#pragma once
// Samsung SRW files: a TIFF structure with a Samsung maker note holding the levels.
#include "brisco/camera/camera_db.hpp"
#include "brisco/decoders/decoder.hpp"
#include "brisco/formats/tiff/reader.hpp"
#include "brisco/rawsource.hpp"

#include <array>
#include <cstdint>
#include <span>

namespace brisco::decoders {

class SrwDecoder final : public RawDecoder {
public:
    // Fails with the camera lookup's error or the maker note's; a file without a maker note gets
    // an empty one (its white balance then fails).
    static BriscoResult<SrwDecoder> create(const RawSource& file, formats::tiff::TiffReader tiff,
                                           const CameraDb& cameras);

    BriscoResult<RawImage> raw_image(const RawSource& file, const RawDecodeParams& params, bool dummy) const override;
    BriscoResult<RawMetadata> raw_metadata(const RawSource& file, const RawDecodeParams& params) const override;
    FormatHint format_hint() const override { return FormatHint::Srw; }

    const Camera& camera() const { return camera_; }
    const formats::tiff::Ifd& makernote() const { return makernote_; }

private:
    SrwDecoder(Camera camera, formats::tiff::TiffReader tiff, formats::tiff::Ifd makernote)
        : camera_(std::move(camera)), tiff_(std::move(tiff)), makernote_(std::move(makernote)) {}

    Camera camera_;
    formats::tiff::TiffReader tiff_;
    formats::tiff::Ifd makernote_;
};

namespace srw {

// [(L0 - B0) / 4096, (L1 - B1) / 4096, (L3 - B3) / 4096, NaN] from SrwRGGBLevels and SrwRGGBBlacks.
BriscoResult<std::array<float, 4>> white_balance(const formats::tiff::Ifd& makernote);

// The three Samsung compressed codecs.
BriscoResult<PixU16> decompress_v1(const Camera& camera, std::span<const std::uint8_t> image,
                                   std::span<const std::uint8_t> block_table, std::uint64_t width,
                                   std::uint64_t height, bool dummy);
BriscoResult<PixU16> decompress_v2(const Camera& camera, std::span<const std::uint8_t> image, std::uint64_t width,
                                   std::uint64_t height, bool dummy);
BriscoResult<PixU16> decompress_v3(const Camera& camera, std::span<const std::uint8_t> image, std::uint64_t width,
                                   std::uint64_t height, bool dummy);

}  // namespace srw

}  // namespace brisco::decoders
