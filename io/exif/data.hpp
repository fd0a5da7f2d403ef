#pragma once
// The parsed Exif metadata of one photo.
#include "io/exif/tags.hpp"
#include "io/exif/value.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantrel_io::exif {

// Which IFD of the chain a field came from.
enum class In : std::uint8_t { primary = 0, thumbnail = 1 };

struct Field {
    Tag tag;
    In ifd = In::primary;
    Value value;
};

class ExifData {
public:
    ExifData() = default;
    explicit ExifData(std::vector<Field> fields) : fields_(std::move(fields)) {}

    // All fields in reading order: IFD0 with its sub-IFDs, then IFD1 with its sub-IFDs.
    const std::vector<Field>& fields() const { return fields_; }
    // The primary image's field with this tag.
    const Field* get(Tag tag) const { return get(tag, In::primary); }
    const Field* get(Tag tag, In ifd) const;

private:
    std::vector<Field> fields_;
};

enum class ErrorKind : std::uint8_t {
    format,     // a damaged or foreign structure; `text` says what
    io,         // the data ended inside a structure
    not_found,  // the container holds no Exif block
    partial,    // lenient parse: the data read, and the errors skipped
};

struct Issue {
    ErrorKind kind = ErrorKind::format;
    std::string text;
    bool operator==(const Issue&) const = default;
};

struct Error {
    ErrorKind kind = ErrorKind::format;
    std::string text;
    // For `partial` only.
    std::shared_ptr<const ExifData> data;
    std::vector<Issue> skipped;
};

inline constexpr std::string_view unknown_image_format = "Unknown image format";
inline constexpr std::string_view truncated_field_value = "Truncated field value";

}  // namespace vantrel_io::exif
