/*
 * Reads Exif from a photo by trying the cheapest source first: an embedded JPEG named by the
 * file's head, then the first head_limit bytes, then the whole file. Headers that differ from TIFF
 * only in their magic are patched in the memory copy before parsing, so the file itself is
 * untouched. The date lookup builds on read_exif, while read_orientation works on bytes already in
 * memory.
 */
#include "io/metadata/read.hpp"

#include "io/exif/reader.hpp"
#include "io/metadata/ascii.hpp"
#include "vendors/fujifilm/file_head.hpp"
#include "vendors/fujifilm/file.hpp"

#include <algorithm>
#include <vector>

namespace vantrel_io::metadata {
namespace {

using vantrel_vendors::fujifilm::ReadOnlyFile;

// The whole-file attempt holds the file in memory; beyond this size it isn't made.
constexpr std::uint64_t whole_file_limit = std::uint64_t{1} << 30;

// True when the parser's only complaints are values cut off, as happens when just the head of a
// file was read. It also makes sure error.data is there, which read_exif relies on when it
// dereferences it.
bool only_truncated_values(const exif::Error& error) {
    return error.kind == exif::ErrorKind::partial && error.data &&
           std::all_of(error.skipped.begin(), error.skipped.end(), [](const exif::Issue& issue) {
               return issue.kind == exif::ErrorKind::format && issue.text == exif::truncated_field_value;
           });
}

std::optional<std::string> date_text(const ExifData& data, exif::Tag tag) {
    const exif::Field* field = data.get(tag);
    if (field == nullptr) return std::nullopt;
    const auto* ascii = std::get_if<exif::Ascii>(&field->value);
    if (ascii == nullptr || ascii->elements.empty()) return std::nullopt;
    std::string text = ascii_text(ascii->elements.front());
    // 19 is the length of "YYYY:MM:DD HH:MM:SS"; only the length is checked. A shorter text counts
    // as absent, which lets read_exif_fields fall back to DateTime.
    if (text.size() < 19) return std::nullopt;
    return text;
}

}  // namespace

void patch_tiff_magic(std::span<std::uint8_t> head) {
    if (head.size() < 4) return;
    const auto is = [&](const char (&m)[5]) {
        return std::equal(head.begin(), head.begin() + 4, m, m + 4,
                          [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
    };
    // The number 42 follows in the header's own byte order: 00 2A after "MM", 2A 00 after "II".
    // Other heads stay as they are.
    if (is("MMOR")) {
        head[2] = 0x00;
        head[3] = 0x2A;
    } else if (is("IIRO") || is("IIRS") || (head[0] == 'I' && head[1] == 'I' && head[2] == 'U' && head[3] == 0)) {
        head[2] = 0x2A;
        head[3] = 0x00;
    }
}

std::optional<ExifData> read_exif(const std::filesystem::path& path) {
    namespace fuji = vantrel_vendors::fujifilm;
    // Once an embedded JPEG is found its result is final: a parse failure doesn't lead on to the
    // steps below.
    if (const auto jpeg = fuji::read_file_head(path, head_limit)) {
        auto parsed = exif::read_from_container(*jpeg, exif::Mode::strict);
        if (!parsed) return std::nullopt;
        return std::move(*parsed);
    }

    const auto file = ReadOnlyFile::open(path);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min(file->size(), head_limit)));
    if (!file->read_exact(0, head)) return std::nullopt;
    patch_tiff_magic(head);
    auto parsed = exif::read_from_container(head, exif::Mode::lenient);
    if (parsed) return std::move(*parsed);
    // Values beyond the head are given up here rather than reading the whole file for them.
    if (only_truncated_values(parsed.error())) return *parsed.error().data;

    // A shorter head already held the whole file, so reading again would bring nothing new.
    if (head.size() < head_limit) return std::nullopt;
    if (file->size() > whole_file_limit) return std::nullopt;
    std::vector<std::uint8_t> whole(static_cast<std::size_t>(file->size()));
    if (!file->read_exact(0, whole)) return std::nullopt;
    // The second read brought back the original header bytes, so they need patching again.
    patch_tiff_magic(whole);
    auto again = exif::read_from_container(whole, exif::Mode::strict);
    if (!again) return std::nullopt;
    return std::move(*again);
}

std::optional<std::string> read_exif_fields(const std::filesystem::path& path) {
    const auto data = read_exif(path);
    if (!data) return std::nullopt;
    if (auto taken = date_text(*data, exif::tags::date_time_original)) return taken;
    return date_text(*data, exif::tags::date_time);
}

std::optional<std::uint32_t> read_orientation(std::span<const std::uint8_t> image) {
    const auto data = exif::read_from_container(image, exif::Mode::strict);
    if (!data) return std::nullopt;
    const exif::Field* field = data->get(exif::tags::orientation);
    if (field == nullptr) return std::nullopt;
    return exif::first_unsigned(field->value);
}

}  // namespace vantrel_io::metadata
