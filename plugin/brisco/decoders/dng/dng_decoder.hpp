/*
 * Declares the DNG decoder, which overrides the optional preview, dump and directory calls of
 * RawDecoder on top of the required ones. All calls are const and work from the same TIFF tree, so
 * none depends on an earlier one.
 */
#pragma once
// The decoder of Digital Negative files: nearly everything comes from the file's own tags, so
// a camera the database lacks still decodes.
#include "brisco/camera/camera_db.hpp"
#include "brisco/decoders/decoder.hpp"
#include "brisco/formats/tiff/reader.hpp"

namespace brisco::decoders {

class DngDecoder final : public RawDecoder {
public:
    DngDecoder(formats::tiff::TiffReader tiff, const CameraDb& cameras) : tiff_(std::move(tiff)), cameras_(cameras) {}

    BriscoResult<RawImage> raw_image(const RawSource& file, const RawDecodeParams& params, bool dummy) const override;
    BriscoResult<RawMetadata> raw_metadata(const RawSource& file, const RawDecodeParams& params) const override;
    BriscoResult<std::optional<PreviewImage>> thumbnail_image(const RawSource& file,
                                                              const RawDecodeParams& params) const override;
    BriscoResult<std::optional<PreviewImage>> preview_image(const RawSource& file,
                                                            const RawDecodeParams& params) const override;
    std::optional<FormatDump> format_dump() const override;
    BriscoResult<std::shared_ptr<const formats::tiff::Ifd>> ifd(WellKnownIfd role) const override;
    FormatHint format_hint() const override { return FormatHint::Dng; }

private:
    // Owned by the decoder; the directory pointers used while decoding lead into it.
    formats::tiff::TiffReader tiff_;
    // Held by reference and looked up on each raw_image and raw_metadata call, so the database has
    // to outlive the decoder.
    const CameraDb& cameras_;
};

}  // namespace brisco::decoders
