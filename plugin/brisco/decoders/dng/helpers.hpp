#pragma once
// The pieces of a DNG decode that read the file's own tags: which directory holds the raw data,
// the camera definition the tags describe, levels, white balance and orientation.
#include "brisco/camera/camera.hpp"
#include "brisco/error.hpp"
#include "brisco/formats/tiff/ifd.hpp"
#include "brisco/rawimage/blacklevel.hpp"
#include "brisco/rawimage/rawimage.hpp"
#include "brisco/rawimage/white_level.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace brisco::decoders::dng {

using formats::tiff::Ifd;

inline constexpr const char* TARGET = "brisco::decoders::dng";

// The first directory of the tree, depth first, with a compression the decoder reads (1, 7, 8,
// 34892, 52546) and without bit 0 of NewSubFileType; "TODO: Unsupported DNG compression" else.
BriscoResult<const Ifd*> raw_ifd(std::span<const Ifd> ifds);

// The camera the file's tags describe (mode "dng"): names, active area, default crop, colour
// filter pattern, colour matrices and bit depth.
BriscoResult<Camera> camera_from_tags(std::span<const Ifd> root_ifds, const Ifd& raw, std::uint32_t width,
                                      std::uint32_t height);

// As-shot coefficients (red, green, blue, NaN): reciprocals of AsShotNeutral, else AsShotWhiteXY
// through the camera's D65 matrix, else all NaN.
std::array<float, 4> white_balance(std::span<const Ifd> root_ifds, const Camera& camera);

// BlackLevel of the raw directory with its repeat pattern; nothing when the tag is absent.
BriscoResult<std::optional<Blacklevel>> black_level(const Ifd& raw);
// WhiteLevel of the raw directory, one value per sample, or the full range of the bit depth.
BriscoResult<WhiteLevel> white_level(const Ifd& raw, std::uint32_t bits_per_sample);

// Orientation (274) of a directory; any other value or none is Unknown.
Orientation orientation(const Ifd& ifd);

// A new directory holding copies of those of `tags` that `source` has.
Ifd copy_entries(const Ifd& source, std::span<const std::uint16_t> tags);

}  // namespace brisco::decoders::dng
