/*
 * Decides which EXIF tags stand under which section title and turns a section into label and value
 * rows. The tables hold no values: the text comes from the lookup given to exif_rows, and the
 * caller then calls next() until it returns none.
 */
#include "app/editor/file_info/exif_rows.hpp"

namespace vantrel::file_info {
namespace {

using D = ExifDirectory;

constexpr ExifRow camera_rows[] = {
    {"Make", {0x010F, D::Tiff}},          {"Model", {0x0110, D::Tiff}},
    {"Lens", {0xA434, D::Exif}},          {"Lens make", {0xA433, D::Exif}},
    {"Serial number", {0xA431, D::Exif}}, {"Software", {0x0131, D::Tiff}},
};

constexpr ExifRow capture_rows[] = {
    {"Taken", {0x9003, D::Exif}},
    {"Shutter speed", {0x829A, D::Exif}},
    {"Aperture", {0x829D, D::Exif}},
    {"ISO", {0x8827, D::Exif}},
    {"Exposure compensation", {0x9204, D::Exif}},
    {"Focal length", {0x920A, D::Exif}},
    {"35 mm equivalent", {0xA405, D::Exif}},
    {"Exposure program", {0x8822, D::Exif}},
    {"Metering", {0x9207, D::Exif}},
    {"Flash", {0x9209, D::Exif}},
    {"White balance", {0xA403, D::Exif}},
};

constexpr ExifRow author_rows[] = {
    {"Artist", {0x013B, D::Tiff}},
    {"Copyright", {0x8298, D::Tiff}},
    {"Description", {0x010E, D::Tiff}},
};

}  // namespace

// The groups keep spans, not copies, of the tables above, which works because constexpr arrays at
// namespace scope live as long as the program.
const std::array<ExifGroup, 3> EXIF_GROUPS = {{
    {"CAMERA", camera_rows},
    {"CAPTURE", capture_rows},
    {"AUTHOR", author_rows},
}};

}  // namespace vantrel::file_info

namespace vantrel::editor {

std::optional<InfoRow> ExifRows::next() {
    while (position_ < rows_.size()) {
        const file_info::ExifRow& row = rows_[position_++];
        // The position moves on before the lookup, so a tag without text isn't asked for twice,
        // and a finished object keeps returning none.
        auto text = lookup_(row.tag);
        if (!text || text->empty()) continue;
        return InfoRow{std::string(row.label), std::move(*text)};
    }
    return std::nullopt;
}

ExifRows exif_rows(std::span<const file_info::ExifRow> rows, ExifLookup lookup) {
    return ExifRows(rows, std::move(lookup));
}

}  // namespace vantrel::editor
