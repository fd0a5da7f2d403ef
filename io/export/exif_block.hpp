#pragma once
// Our Exif writer: a field list as a little-endian Exif block in TIFF form.
#include "base/error.hpp"
#include "io/export/field_list.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel_io::export_ {

inline constexpr std::string_view metadata_target = "vantrel_io::export::metadata";

// "II", 42, the first directory with the TIFF fields and the links to an Exif and a GPS
// directory, each directory's entries in ascending tag order. Fails for a value that can't be
// written (an unknown type, a field of another context) or a block beyond 4 GiB.
base::Result<std::vector<std::uint8_t>> write_exif_block(const metadata::FieldList& fields);

// The block for the list, or none for an empty list; a failure is logged and gives none.
std::optional<std::vector<std::uint8_t>> exif_block(const metadata::FieldList& fields);

}  // namespace vantrel_io::export_
