#pragma once
// One entry of a TIFF directory.
#include "brisco/formats/tiff/value.hpp"

#include <cstdint>
#include <optional>

namespace brisco::formats::tiff {

struct TiffEntry {
    std::uint16_t tag = 0;
    Value value = Value::byte({});
    // Where the value's bytes lie, relative to the directory's base; always set for entries read
    // from a file.
    std::optional<std::uint32_t> offset;

    friend bool operator==(const TiffEntry&, const TiffEntry&) = default;
};

}  // namespace brisco::formats::tiff
