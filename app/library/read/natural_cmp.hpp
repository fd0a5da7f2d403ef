#pragma once
// File names in natural order: digit runs compare by value, letters without regard to case.
#include <compare>
#include <string_view>

namespace vantrel::library {

// Digit runs by value (leading zeros skipped; equal values: more leading zeros is greater);
// other characters after lower-casing (ASCII, the Latin-1 capitals, else the Unicode mapping).
// A name that ends first is less.
std::strong_ordering natural_cmp(std::string_view a, std::string_view b);

}  // namespace vantrel::library
