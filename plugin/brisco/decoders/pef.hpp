#pragma once
// Pentax (and Ricoh) PEF files: a TIFF structure whose Pentax maker note holds the levels, the
// lens record and the embedded JPEG preview.
#include "brisco/camera/camera_db.hpp"
#include "brisco/decoders/decoder.hpp"
#include "brisco/formats/tiff/reader.hpp"
#include "brisco/rawsource.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace brisco::decoders {

class PefDecoder final : public RawDecoder {
public:
    // Fails with the camera lookup's error or the maker note's; a file without a maker note gets
    // an empty one.
    static BriscoResult<PefDecoder> create(const RawSource& file, formats::tiff::TiffReader tiff,
                                           const CameraDb& cameras);

    BriscoResult<RawImage> raw_image(const RawSource& file, const RawDecodeParams& params, bool dummy) const override;
    BriscoResult<RawMetadata> raw_metadata(const RawSource& file, const RawDecodeParams& params) const override;
    BriscoResult<std::optional<PreviewImage>> preview_image(const RawSource& file,
                                                            const RawDecodeParams& params) const override;
    std::optional<FormatDump> format_dump() const override;
    FormatHint format_hint() const override { return FormatHint::Pef; }

    const Camera& camera() const { return camera_; }
    const formats::tiff::Ifd& makernote() const { return makernote_; }
    std::int32_t makernote_offset() const { return makernote_offset_; }

private:
    PefDecoder(Camera camera, formats::tiff::TiffReader tiff, formats::tiff::Ifd makernote, std::int32_t offset)
        : camera_(std::move(camera)), tiff_(std::move(tiff)), makernote_(std::move(makernote)), makernote_offset_(offset) {}

    Camera camera_;
    formats::tiff::TiffReader tiff_;
    formats::tiff::Ifd makernote_;
    std::int32_t makernote_offset_ = 0;
};

namespace pef {

// Entry 0x0200: 2 x 2 when the camera has a colour pattern, else 1 x 1; nothing without it.
std::optional<Blacklevel> black_level(const PefDecoder& decoder);
// Entry 0x0201 normalised to [r, (1 + g2 / g1) / 2, b, NaN] over the first green; NaN without it.
std::array<float, 4> white_balance(const formats::tiff::Ifd& makernote);
// The Pentax Huffman codec.
BriscoResult<PixU16> decompress_huffman(const PefDecoder& decoder, std::span<const std::uint8_t> input,
                                        std::uint64_t width, std::uint64_t height, bool dummy);

}  // namespace pef

}  // namespace brisco::decoders
