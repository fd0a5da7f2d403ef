#pragma once
// The record directory of a Fujifilm RAF file (big-endian tag, size, data), kept as a TIFF
// directory so the decoder reads the records like any tag.
#include "brisco/error.hpp"
#include "brisco/formats/tiff/ifd.hpp"

#include <cstdint>

namespace brisco {
class RawSource;
}

namespace brisco::decoders::raf {

enum class RafTags : std::uint16_t {
    RawImageFullSize = 0x0100,
    RawImageCropTopLeft = 0x0110,
    RawImageCroppedSize = 0x0111,
    RawImageAspectRatio = 0x0115,
    FujiLayout = 0x0130,
    XTransLayout = 0x0131,
    WbGrbLevels = 0x2FF0,
    RafData = 0xC000,
};

inline constexpr std::uint32_t MAX_RECORDS = 4000;

// The directory at `offset`; a later record of a tag replaces an earlier one.
BriscoResult<formats::tiff::Ifd> parse_fuji_records(const RawSource& file, std::uint32_t offset);

}  // namespace brisco::decoders::raf
