#include "io/export/metadata_fields.hpp"

#include "base/unicode.hpp"
#include "io/metadata/ascii.hpp"

#include <algorithm>
#include <array>

#ifndef VANTREL_VERSION
#error "VANTREL_VERSION must be defined"
#endif

namespace vantrel_io::export_ {
namespace {

using vantrel_core::options::MetadataScope;
using exif::Context;

// Allow lists: a tiff or exif field whose number isn't listed for its context is dropped.
constexpr std::array<std::uint16_t, 6> tiff_kept = {270, 271, 272, 306, 315, 33432};
constexpr std::array<std::uint16_t, 31> exif_kept = {
    33434, 33437, 34850, 34855, 34864, 36864, 36867, 36868, 36880, 36881, 36882, 37377, 37378, 37380, 37381,
    37383, 37384, 37385, 37386, 37520, 37521, 37522, 41986, 41987, 41989, 41990, 42033, 42034, 42035, 42036, 42037};

bool kept(const exif::Tag& tag, MetadataScope scope, bool location) {
    // Decided before the context switch, so this scope drops GPS fields even when location is on.
    if (scope == MetadataScope::Copyright)
        return tag.context == Context::tiff && (tag.number == 315 || tag.number == 33432);
    switch (tag.context) {
        case Context::tiff: return std::ranges::find(tiff_kept, tag.number) != tiff_kept.end();
        case Context::exif:
            return std::ranges::find(exif_kept, tag.number) != exif_kept.end();
        case Context::gps: return location;
        default: return false;
    }
}

// Strings made text and trimmed; empty ones dropped. False when none is left.
bool clean_text(exif::Value& value) {
    auto* ascii = std::get_if<exif::Ascii>(&value);
    // Values of other types have no text to clean and pass unchanged.
    if (!ascii) return true;
    std::vector<std::string> cleaned;
    for (const auto& s : ascii->elements) {
        std::string text = metadata::ascii_text(s);
        if (!text.empty()) cleaned.push_back(std::move(text));
    }
    ascii->elements = std::move(cleaned);
    return !ascii->elements.empty();
}

}  // namespace

metadata::FieldList export_fields(const vantrel_core::options::MetadataOptions& options,
                                  const std::optional<exif::ExifData>& source, vantrel_core::options::OutputSpace space,
                                  std::uint32_t width, std::uint32_t height) {
    metadata::FieldList fields;
    if (options.scope == MetadataScope::None) return fields;
    if (source) {
        for (const exif::Field& field : source->fields()) {
            // Fields of another image in the source, such as a thumbnail, are left behind.
            if (field.ifd != exif::In::primary || !kept(field.tag, options.scope, options.location)) continue;
            exif::Field copy = field;
            if (!clean_text(copy.value)) continue;
            fields.push_back(std::move(copy));
        }
    }
    auto set_text = [&](std::uint16_t number, const std::string& text) {
        const std::string valid = base::lossy_utf8(text);
        // trimmed is a view into valid, which must outlive it.
        const std::string_view trimmed = base::trim_white_space(valid);
        if (!trimmed.empty()) metadata::set_field(fields, number, Context::tiff, exif::Ascii{{std::string(trimmed)}});
    };
    set_text(315, options.artist);
    set_text(33432, options.copyright);
    if (options.scope == MetadataScope::All) {
        metadata::set_field(fields, 305, Context::tiff, exif::Ascii{{"VANTReL " VANTREL_VERSION}});
        metadata::set_field(fields, 274, Context::tiff, exif::Short{{1}});
        // The final size. exif_kept lists neither this number nor the next, so the source's own
        // size isn't copied.
        metadata::set_field(fields, 40962, Context::exif, exif::Long{{width}});
        metadata::set_field(fields, 40963, Context::exif, exif::Long{{height}});
        // Exif's ColorSpace has a value for sRGB, 1, but none for Display P3, which is marked
        // 65535, uncalibrated.
        const std::uint16_t color_space = space == vantrel_core::options::OutputSpace::DisplayP3 ? 65535 : 1;
        metadata::set_field(fields, 40961, Context::exif, exif::Short{{color_space}});
    }
    return fields;
}

}  // namespace vantrel_io::export_
