#pragma once
// Numbers of the common TIFF, EXIF and DNG tags the decoders look up by number.
#include "brisco/formats/tiff/tags.hpp"

#include <cstdint>
#include <utility>

namespace brisco::decoders {

using formats::tiff::TiffCommonTag;

inline constexpr std::uint16_t NEW_SUBFILE_TYPE = std::to_underlying(TiffCommonTag::SubfileType);
inline constexpr std::uint16_t IMAGE_WIDTH = std::to_underlying(TiffCommonTag::ImageWidth);
inline constexpr std::uint16_t IMAGE_LENGTH = std::to_underlying(TiffCommonTag::ImageLength);
inline constexpr std::uint16_t BITS_PER_SAMPLE = std::to_underlying(TiffCommonTag::BitsPerSample);
inline constexpr std::uint16_t COMPRESSION = std::to_underlying(TiffCommonTag::Compression);
inline constexpr std::uint16_t MAKE = std::to_underlying(TiffCommonTag::Make);
inline constexpr std::uint16_t MODEL = std::to_underlying(TiffCommonTag::Model);
inline constexpr std::uint16_t STRIP_OFFSETS = std::to_underlying(TiffCommonTag::StripOffsets);
inline constexpr std::uint16_t SAMPLES_PER_PIXEL = std::to_underlying(TiffCommonTag::SamplesPerPixel);
inline constexpr std::uint16_t STRIP_BYTE_COUNTS = std::to_underlying(TiffCommonTag::StripByteCounts);
inline constexpr std::uint16_t TILE_OFFSETS = std::to_underlying(TiffCommonTag::TileOffsets);
inline constexpr std::uint16_t XMP = 700;
inline constexpr std::uint16_t CFA_PATTERN = std::to_underlying(TiffCommonTag::CFAPattern);
inline constexpr std::uint16_t EXIF_IFD = std::to_underlying(TiffCommonTag::ExifOffset);
inline constexpr std::uint16_t MAKER_NOTE = std::to_underlying(TiffCommonTag::MakerNotes);
inline constexpr std::uint16_t FOCAL_LENGTH = 0x920A;
inline constexpr std::uint16_t LINEARIZATION_TABLE = std::to_underlying(TiffCommonTag::LinearizationTable);
inline constexpr std::uint16_t BLACK_LEVEL_REPEAT_DIM = std::to_underlying(TiffCommonTag::BlackLevelRepeatDim);
inline constexpr std::uint16_t BLACK_LEVEL = std::to_underlying(TiffCommonTag::BlackLevels);
inline constexpr std::uint16_t WHITE_LEVEL = std::to_underlying(TiffCommonTag::WhiteLevel);
inline constexpr std::uint16_t ACTIVE_AREA = std::to_underlying(TiffCommonTag::ActiveArea);

}  // namespace brisco::decoders
