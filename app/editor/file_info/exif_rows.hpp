#pragma once
// The EXIF sections of the File Info window: a static table of rows, each a label and a tag
// of the primary image, and the rule that keeps the rows that have a text.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantrel::file_info {

// The main image directory ("TIFF") or the EXIF sub-directory ("Exif").
enum class ExifDirectory : std::uint8_t { Tiff, Exif };

struct ExifTag {
    std::uint16_t number;
    ExifDirectory directory;
    bool operator==(const ExifTag&) const = default;
};

struct ExifRow {
    std::string_view label;
    ExifTag tag;
};

struct ExifGroup {
    std::string_view title;
    std::span<const ExifRow> rows;
};

extern const std::array<ExifGroup, 3> EXIF_GROUPS;

}  // namespace vantrel::file_info

namespace vantrel::editor {

// The display text of a tag in the photo's primary image, or none when the field isn't there
// (the caller looks up the EXIF data and asks the metadata for its display text).
using ExifLookup = std::function<std::optional<std::string>(const file_info::ExifTag&)>;

struct InfoRow {
    std::string label;
    std::string value;
    bool operator==(const InfoRow&) const = default;
};

// Yields the group's rows that have a non-empty display text, in table order.
class ExifRows {
public:
    ExifRows(std::span<const file_info::ExifRow> rows, ExifLookup lookup) : rows_(rows), lookup_(std::move(lookup)) {}
    std::optional<InfoRow> next();

private:
    std::span<const file_info::ExifRow> rows_;
    std::size_t position_ = 0;
    ExifLookup lookup_;
};

ExifRows exif_rows(std::span<const file_info::ExifRow> rows, ExifLookup lookup);

}  // namespace vantrel::editor
