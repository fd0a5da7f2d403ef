#pragma once
// The metadata fields an export writes: an ordered list of Exif fields of the primary image.
#include "io/exif/data.hpp"

#include <cstdint>
#include <vector>

namespace vantrel_io::metadata {

using FieldList = std::vector<exif::Field>;

// Removes every field with this tag number and context (keeping the others' order), then
// appends the new one.
void set_field(FieldList& fields, std::uint16_t number, exif::Context context, exif::Value value);

}  // namespace vantrel_io::metadata
