#pragma once
// Small steps the TIFF-based maker decoders share: entries that must be there, I/O failures of
// sub-views, the raw directory, and the metadata record with its lens.
#include "brisco/camera/camera.hpp"
#include "brisco/decoders/decoder.hpp"
#include "brisco/error.hpp"
#include "brisco/exif.hpp"
#include "brisco/formats/tiff/ifd.hpp"
#include "brisco/io_error.hpp"
#include "brisco/lens/lens.hpp"
#include "brisco/pixarray.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace brisco::decoders {

// "I/O error: {}" with the view's text.
BriscoError io_failure(const IoError& error);

// The entry of this directory, or "Couldn't find tag {}" with the qualified name
// ("TiffCommonTag::ImageWidth", "OrfImageProcessing::CropTop").
BriscoResult<const formats::tiff::TiffEntry*> need_entry(const formats::tiff::Ifd& ifd, std::uint16_t tag,
                                                         std::string_view qualified_name);

// The first directory of the structure holding the tag (root directories in order, each
// followed by its sub-directories); nothing when none does.
const formats::tiff::Ifd* first_ifd_with_tag(std::span<const formats::tiff::Ifd> ifds, std::uint16_t tag);

// The metadata of a decoder: the camera's display names, the EXIF record and the lens the
// database named, else the EXIF lens fields.
RawMetadata resolve_lens(const Camera& camera, Exif exif, std::optional<lens::LensDescription> lens);

// A codec this build cannot decode: with `dummy` the room for the samples, as every decoder
// gives without reading; otherwise Unsupported with the text.
BriscoResult<PixU16> undecodable(const Camera& camera, std::string what, std::uint64_t width, std::uint64_t height,
                                 bool dummy);

}  // namespace brisco::decoders
