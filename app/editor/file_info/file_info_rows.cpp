/*
 * Builds the window's lines by appending to one vector, so the order of calls in file_info_rows is
 * the order of the sections. The section helpers push a heading and then its rows, and a value
 * that is missing costs its row rather than the whole list. The Exif data is read from the file
 * once and serves both the chosen groups near the top and the full listing at the end. The public
 * text helpers depend on their arguments alone.
 */
#include "app/editor/file_info/file_info_rows.hpp"

#include "app/editor/file_info/exif_rows.hpp"
#include "base/unicode.hpp"
#include "io/exif/display.hpp"
#include "io/exif/value.hpp"
#include "io/metadata/fields.hpp"
#include "io/metadata/read.hpp"

#include <fmt/format.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <system_error>

namespace vantrel::editor {
namespace {

namespace exif = vantrel_io::exif;
namespace metadata = vantrel_io::metadata;

constexpr std::string_view recipe_lead = "Camera recipe: ";
// Counted in characters, not bytes; the ellipsis that shortened() adds comes on top.
constexpr std::size_t longest_value = 160;

void heading(std::vector<FileInfoRow>& rows, std::string title) { rows.push_back({std::move(title), {}, true}); }
void line(std::vector<FileInfoRow>& rows, std::string label, std::string value) {
    rows.push_back({std::move(label), std::move(value), false});
}

// Invalid UTF-8 in a file name shows as the replacement character rather than failing.
std::string display_text(const std::filesystem::path& path) { return base::lossy_utf8(path.native()); }

void file_section(std::vector<FileInfoRow>& rows, const std::filesystem::path& path) {
    heading(rows, "FILE");
    line(rows, "Name", display_text(path.filename()));
    if (path.has_parent_path()) line(rows, "Folder", display_text(path.parent_path()));
    // The error_code overloads keep a vanished or unreadable file from throwing. Without a size
    // the function stops here, with the name and folder already listed.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return;
    line(rows, "Size", file_size_text(size));
    const auto modified = std::filesystem::last_write_time(path, error);
    if (!error) line(rows, "Modified", utc_time_text(modified));
}

void image_section(std::vector<FileInfoRow>& rows, const FileInfoInputs& in) {
    heading(rows, "IMAGE");
    if (in.image_size) {
        const auto [w, h] = *in.image_size;
        // Both sides become double before multiplying, since the product of two 32-bit sizes can
        // wrap. 6000 and 4000 give "6000 × 4000 px (24.0 MP)".
        line(rows, "Dimensions", fmt::format("{} × {} px ({:.1f} MP)", w, h, double(w) * double(h) / 1e6));
    }
    if (in.crop_size)
        line(rows, "Cropped", fmt::format("{} × {} px", std::lround(in.crop_size->first), std::lround(in.crop_size->second)));
    if (auto format = format_text(in.path, in.details); !format.empty()) line(rows, "Format", std::move(format));
    if (!in.raw_engine.empty()) line(rows, "RAW engine", in.raw_engine);
}

// Exif writes 0 for a shutter speed, aperture, ISO or focal length the camera didn't know.
bool unknown_when_zero(const exif::Field& field) {
    if (field.tag.context != exif::Context::exif) return false;
    switch (field.tag.number) {
        // Shutter speed, aperture and focal length are fractions, so the numerator alone decides:
        // 0/1 and 0/0 both count as unknown. Exposure compensation is left out of the list on
        // purpose of meaning: there 0 is a real setting.
        case 33434: case 33437: case 37386:
            if (const auto r = exif::first_rational(field.value)) return r->num == 0;
            return false;
        // ISO is a whole number, not a fraction, hence the separate reading. A value that can't be
        // read as one counts as known and goes on to the display text.
        case 34855:
            if (const auto n = exif::first_unsigned(field.value)) return *n == 0;
            return false;
        default: return false;
    }
}

exif::Tag tag_of(const file_info::ExifTag& tag) {
    return {tag.directory == file_info::ExifDirectory::Tiff ? exif::Context::tiff : exif::Context::exif, tag.number};
}

void exif_groups(std::vector<FileInfoRow>& rows, const exif::ExifData& data) {
    // Holds the Exif data by reference, which is fine as long as the lookup and the rows made from
    // it stay within this function. Returning none for an unknown zero makes ExifRows skip the
    // row.
    const ExifLookup lookup = [&data](const file_info::ExifTag& tag) -> std::optional<std::string> {
        const exif::Field* field = data.get(tag_of(tag));
        if (!field || unknown_when_zero(*field)) return std::nullopt;
        return metadata::display_fields(*field, data);
    };
    for (const auto& group : file_info::EXIF_GROUPS) {
        auto group_rows = exif_rows(group.rows, lookup);
        // The heading waits for the first row that has a text, so a group without one leaves no
        // empty section behind.
        bool first = true;
        while (auto row = group_rows.next()) {
            if (first) heading(rows, std::string(group.title));
            first = false;
            line(rows, std::move(row->label), std::move(row->value));
        }
    }
}

void sensor_section(std::vector<FileInfoRow>& rows, const PixelDefects& defects) {
    heading(rows, "SENSOR");
    // Zero defects end the section here, so the correction and the note about their number appear
    // only beside real counts.
    if (defects.hot == 0 && defects.dead == 0) {
        line(rows, "Defective pixels", "None found");
        return;
    }
    line(rows, "Hot pixels", std::to_string(defects.hot));
    line(rows, "Dead pixels", std::to_string(defects.dead));
    line(rows, "Correction", defects.repaired ? "Fixed" : "Not fixed (turned off in Settings › RAW files)");
    if (defects.many) line(rows, "Note", "Unusually many for a sensor this size");
}

// The inputs carry the recipe behind a lead that the section's own heading makes needless, so it
// is stripped first, even when repeated. The settings then go one to a line within a single row:
// "A · B" becomes "A", a line break and "B".
void recipe_section(std::vector<FileInfoRow>& rows, std::string_view recipe) {
    while (recipe.starts_with(recipe_lead)) recipe.remove_prefix(recipe_lead.size());
    std::string text;
    for (std::size_t at = 0;;) {
        const auto next = recipe.find(" · ", at);
        // For the last piece next is npos, and npos - at is still at least the length that
        // remains, so substr takes everything to the end.
        text.append(recipe.substr(at, next - at));
        if (next == std::string_view::npos) break;
        text += '\n';
        // The separator's length is taken in bytes: the middle dot needs two in UTF-8, so counting
        // characters would land inside it.
        at = next + std::string_view(" · ").size();
    }
    heading(rows, "FUJIFILM RECIPE");
    line(rows, "Settings", std::move(text));
}

// Cut after 160 characters, not bytes: a cut never splits a character.
std::string shortened(std::string value) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and aren't counted, so i stands on
        // the first byte of a character below.
        if ((static_cast<unsigned char>(value[i]) & 0xC0) == 0x80) continue;
        // The comparison uses the count before this character. A value of exactly 160 characters
        // is returned whole; in one of 161 the last character finds the count at 160 and the text
        // is cut in front of it.
        if (characters++ == longest_value) return value.substr(0, i) + "…";
    }
    return value;
}

// The maker note, and the embedded thumbnail's offset and length in whichever image holds them
// (the thumbnail's own, as cameras write them).
bool left_out(const exif::Field& field) {
    if (field.tag == exif::tags::maker_note) return true;
    return field.tag.context == exif::Context::tiff && (field.tag.number == 513 || field.tag.number == 514);
}

std::string tag_label(const exif::Field& field) {
    std::string name(exif::tag_name(field.tag));
    // A tag without a known name shows its number as four hex digits: 7 becomes "Tag 0x0007".
    if (name.empty()) name = fmt::format("Tag 0x{:04X}", field.tag.number);
    // The main image and the thumbnail can both hold the same tag, and the suffix tells the two
    // rows apart.
    if (field.ifd == exif::In::thumbnail) return name + " (Thumbnail)";
    return name;
}

void all_exif(std::vector<FileInfoRow>& rows, const exif::ExifData& data) {
    heading(rows, "ALL EXIF DATA");
    for (const auto& field : data.fields()) {
        if (left_out(field)) continue;
        // Zeros are not filtered here as they are in exif_groups: a shutter speed of 0 has no row
        // under CAPTURE but is still listed here if it has a display text.
        std::string value = metadata::display_fields(field, data);
        if (value.empty()) continue;
        line(rows, tag_label(field), shortened(std::move(value)));
    }
}

}  // namespace

// Joins the format known from the extension with what the details add. For a .dng file, "X100V ·
// 14-bit RAW · 6240 × 4160" loses its last part and gives "DNG · X100V · 14-bit RAW".
std::string format_text(const std::filesystem::path& path, std::string_view details) {
    std::string extension;
    // The extension is kept: a range over a member of a temporary would read freed memory.
    const auto dotted = path.extension();
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // the bytes of a non-ASCII name can be where char is signed.
    for (const char c : dotted.native()) extension += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!extension.empty()) extension.erase(0, 1);
    static constexpr std::pair<std::string_view, std::string_view> names[] = {
        {"JPG", "JPEG"}, {"JPEG", "JPEG"}, {"JPE", "JPEG"}, {"TIF", "TIFF"}, {"TIFF", "TIFF"}, {"WEBP", "WebP"},
        {"HEIC", "HEIF"}, {"HEIF", "HEIF"}, {"HIF", "HEIF"}, {"JXL", "JPEG XL"}};
    // An extension missing from the table stands for itself in capitals, so "raf" shows as "RAF".
    std::string format = extension;
    for (const auto& [ext, name] : names)
        if (extension == ext) format = name;
    // The details end in the pixel size, which the Dimensions row shows; what comes before it
    // ("16-bit", the camera and its bit depth) tells more about the format.
    std::string_view label = details;
    // Without a separator the details are a single part: dropped when it is the pixel size, kept
    // whole otherwise.
    if (const auto cut = label.rfind(" · "); cut != std::string_view::npos) label = label.substr(0, cut);
    else if (label.find(" × ") != std::string_view::npos) label = {};
    // Details that only repeat the format add nothing: "JPEG · 6000 × 4000" for a .jpg file gives
    // "JPEG", not "JPEG · JPEG".
    if (label.empty() || label == format) return format;
    if (format.empty()) return std::string(label);
    return format + " · " + std::string(label);
}

std::string file_size_text(std::uint64_t bytes) {
    constexpr double kib = 1024.0, mib = 1'048'576.0, gib = 1'073'741'824.0;
    if (bytes < 1024) return fmt::format("{} bytes", bytes);
    // The units step by 1024 and gain decimals as they grow: 2048 bytes give "2 KB", 1,572,864
    // give "1.5 MB".
    if (bytes < 1'048'576) return fmt::format("{:.0f} KB", double(bytes) / kib);
    if (bytes < 1'073'741'824) return fmt::format("{:.1f} MB", double(bytes) / mib);
    return fmt::format("{:.2f} GB", double(bytes) / gib);
}

std::string utc_time_text(std::filesystem::file_time_type time) {
    const auto system = std::chrono::file_clock::to_sys(time);
    // Rounding down, not towards zero, keeps times before 1970 right: one second before the epoch
    // falls on day -1, and the rest is 23:59:59 instead of a negative clock time.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(system);
    const auto days = std::chrono::floor<std::chrono::days>(seconds);
    const std::chrono::year_month_day date(days);
    const std::chrono::hh_mm_ss clock(seconds - days);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} UTC", int(date.year()), unsigned(date.month()),
                       unsigned(date.day()), clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}

std::vector<FileInfoRow> file_info_rows(const FileInfoInputs& in) {
    std::vector<FileInfoRow> rows;
    file_section(rows, in.path);
    image_section(rows, in);
    // A failed read isn't reported as an error: the groups are skipped and the end of the list
    // says that no Exif data was found.
    const auto data = metadata::read_exif(in.path);
    if (data) exif_groups(rows, *data);
    if (in.defects) sensor_section(rows, *in.defects);
    if (!in.recipe.empty()) recipe_section(rows, in.recipe);
    if (data) {
        all_exif(rows, *data);
    } else {
        heading(rows, "EXIF");
        line(rows, "", "No Exif data found in this file.");
    }
    return rows;
}

}  // namespace vantrel::editor
