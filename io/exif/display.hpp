#pragma once
// Display texts of Exif values, with their units.
#include "io/exif/data.hpp"

#include <string>

namespace vantrel_io::exif {

// A double as the shortest decimal text that reads back as the same value, never with an
// exponent, without a decimal point for whole values.
std::string shortest_decimal(double value);

// Every element in its plain form, separated by ", " (rationals as "n/d").
std::string general_display(const Value& value);

// The field's value as a user reads it, with the tag's unit; a tag's unit may name another tag
// of the same IFD, looked up in `data` (its default when missing).
std::string display_value(const Field& field, const ExifData& data);

}  // namespace vantrel_io::exif
