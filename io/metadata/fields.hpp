#pragma once
// Texts of Exif fields: as the File Info panel and the card scan show them, and the ASCII texts
// that export copies.
#include "io/exif/data.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace vantrel_io::metadata {

// The field's display text; may be empty.
std::string display_fields(const exif::Field& field, const exif::ExifData& data);

struct AsciiEntry {
    std::uint16_t output = 0;  // the tag number to write
    std::uint16_t source = 0;  // the tag number to read
    exif::Context context = exif::Context::tiff;
};

// For each entry in order: (output number, text) of the first field with the source tag, in
// any IFD, whose value is ASCII and whose text isn't empty.
std::vector<std::pair<std::uint16_t, std::string>> ascii_texts(const exif::ExifData& data,
                                                               std::span<const AsciiEntry> entries);

// Make, Model, DateTime, Software, Artist and Copyright, each copied under its own number.
std::span<const AsciiEntry> export_ascii_entries();

// Capital first letter: when the text starts with a lower-case character followed by a letter,
// the first character becomes its full upper-case mapping (ß gives SS).
std::string capitalize_first(std::string text);

}  // namespace vantrel_io::metadata
