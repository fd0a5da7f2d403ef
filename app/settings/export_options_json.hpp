#pragma once
// The JSON form of the export options inside the settings file.
#include "app/settings/export_options_names.hpp"
#include "records/json/error.hpp"

#include <string_view>

namespace vantrel_core::json {
class TextReader;
class Writer;
}  // namespace vantrel_core::json

namespace vantrel::settings {

namespace json = vantrel_core::json;

// Reads the value at the reader's position: an object whose absent keys take the defaults,
// unknown keys skipped, a repeated key refused.
json::Result<ExportOptions> read_export_options(json::TextReader& in);

// Writes the record as an object value. The caller makes sure the watermark graphic's path
// is UTF-8; numbers that are not finite are written so that they read back (see below).
void write_export_options(json::Writer& out, const ExportOptions& options);

// A float as the settings file stores it: a NaN as `fallback`, an infinity as the largest
// finite float of its sign, since JSON has no form for either.
void write_stored_f32(json::Writer& out, float value, float fallback);

}  // namespace vantrel::settings
