#pragma once
// Small steps the TIFF-based decoders of the smaller makers share: finding the raw directory by a
// marker tag, required entries, the sample range from an offset to the end of the file, the raw
// image from the camera's own pattern and levels, and the shared metadata reader.
#include "brisco/byte_view.hpp"
#include "brisco/camera/camera.hpp"
#include "brisco/decoders/decoder.hpp"
#include "brisco/error.hpp"
#include "brisco/formats/tiff/ifd.hpp"
#include "brisco/pixarray.hpp"
#include "brisco/rawimage/rawimage.hpp"
#include "brisco/rawsource.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace brisco::decoders {

using formats::tiff::Ifd;
using formats::tiff::TiffEntry;

inline std::array<float, 4> unknown_wb() {
    const float n = std::nanf("");
    return {n, n, n, n};
}

// The first directory of the tree (each root directory followed by its sub-directories) that
// holds the tag; none: DecoderFailed with `missing`.
BriscoResult<const Ifd*> first_ifd_with_tag(std::span<const Ifd> ifds, std::uint16_t tag, std::string_view missing);

// The entry, or "Couldn't find tag TiffCommonTag::<name>".
BriscoResult<const TiffEntry*> required_entry(const Ifd& ifd, std::uint16_t tag, std::string_view name);
// Value 0 of a required entry, forced to an unsigned integer.
BriscoResult<std::uint64_t> required_u64(const Ifd& ifd, std::uint16_t tag, std::string_view name);

// The raw directory with what every maker decoder reads first: ImageWidth, ImageLength and the
// first data offset (value 0 of StripOffsets, or of another tag such as TileOffsets).
struct RawDirectory {
    const Ifd* ifd = nullptr;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t offset = 0;
};
BriscoResult<RawDirectory> raw_directory(const Ifd& ifd, std::uint16_t offset_tag = 273,
                                         std::string_view offset_name = "StripOffsets");
// The same for the first directory of the tree that holds `marker`; none: DecoderFailed with `missing`.
BriscoResult<RawDirectory> find_raw_directory(std::span<const Ifd> ifds, std::uint16_t marker, std::string_view missing,
                                              std::uint16_t offset_tag = 273,
                                              std::string_view offset_name = "StripOffsets");

// The maker note of the tree when it can be read. The note is optional to these decoders: an
// unreadable one is logged under `target` ("<format>: unreadable maker note: ...") and left out.
std::optional<Ifd> optional_makernote(const RawSource& file, std::span<const Ifd> ifds, std::string_view target,
                                      std::string_view format);

// The file from `offset` to its end; an offset beyond it is the view's I/O error.
BriscoResult<ByteView> bytes_until_eof(const RawSource& file, std::uint64_t offset, Endian endian = Endian::Big);
// The same followed by 16 zero bytes, all of which the unpackers may read.
BriscoResult<ByteView> padded_until_eof(const RawSource& file, std::uint64_t offset, PaddedView& keep,
                                        Endian endian = Endian::Big);

// An image without pixels (a width or height of 0 read from a file) is refused before the image
// model, which requires samples.
BriscoResult<void> require_pixels(const PixU16& pixels);

// One sample per pixel under the camera's colour filter array, with the camera's levels.
BriscoResult<RawImage> from_camera_samples(const Camera& camera, std::array<float, 4> wb, PixU16 pixels, bool dummy);

// The EXIF fields of a root directory with its EXIF and GPS sub-directories, named by the
// camera's display names.
RawMetadata tiff_metadata(const Ifd& root, const Camera& camera);

// A zero-filled (or, for a dummy decode, reserved) array of width x height, refused above the
// plug-in's sample cap.
BriscoResult<PixU16> sample_array(std::uint64_t width, std::uint64_t height, bool dummy);

}  // namespace brisco::decoders

namespace brisco::decoders {

// The stored bytes of an entry's value: byte kinds as they are, SHORT and LONG values in the
// directory's byte order; other types hold no bytes and fail naming `what`.
BriscoResult<std::vector<std::uint8_t>> entry_bytes(const formats::tiff::Value& value, Endian endian,
                                                    std::string_view what);

}  // namespace brisco::decoders
