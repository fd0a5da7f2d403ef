#pragma once
// The colour filter pattern a TIFF-based file records about its own sensor, for camera
// definitions that carry none.
#include "brisco/camera/camera.hpp"
#include "brisco/cfa.hpp"
#include "brisco/error.hpp"
#include "brisco/formats/tiff/ifd.hpp"

#include <optional>
#include <span>

namespace brisco::decoders {

// The EXIF CFAPattern (0xA302: the repeat's columns and rows as two SHORTs, then one colour per
// cell) or the TIFF/EP CFAPattern (0x828E) with its CFARepeatPatternDim (0x828D), searched in the
// directories and their sub-directories; only 2 x 2 and 6 x 6 patterns of known colours count.
std::optional<Cfa> file_pattern(std::span<const formats::tiff::Ifd> ifds);

// Gives a definition without a pattern the file's own; a clear failure when neither has one.
BriscoResult<void> complete_pattern(Camera& camera, std::span<const formats::tiff::Ifd> ifds);

}  // namespace brisco::decoders
