#pragma once
// Which metadata an exported file carries: fields copied from the source photo by scope, the
// artist and copyright of the options, and the export's own fields.
#include "records/options/export_options.hpp"
#include "io/exif/data.hpp"
#include "io/export/field_list.hpp"

#include <cstdint>
#include <optional>

namespace vantrel_io::export_ {

// `source` is the source photo's Exif data, when it has any; `width` and `height` the final size.
metadata::FieldList export_fields(const vantrel_core::options::MetadataOptions& options,
                                  const std::optional<exif::ExifData>& source, vantrel_core::options::OutputSpace space,
                                  std::uint32_t width, std::uint32_t height);

}  // namespace vantrel_io::export_
