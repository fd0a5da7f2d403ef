/*
 * Turns a template into a file stem and finds a free path for it. expand_name_template fills the
 * placeholders first and cleans afterwards, so the inserted values are cleaned as well.
 * output_path adds the extension and counts upward until a candidate is free; the caller must add
 * the result to chosen, since nothing is created on disk to mark it as taken.
 */
#include "io/export/naming.hpp"

#include "base/unicode.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

namespace vantrel_io::export_ {
namespace {

// Resumes after the inserted text, so a replacement that contains what it replaces can't loop
// forever.
void replace_all(std::string& text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

bool is_utf8_lead(unsigned char c) { return (c & 0xC0) != 0x80; }

}  // namespace

std::string expand_name_template(std::string_view naming, std::string_view name,
                                 const std::optional<std::string>& capture_date, std::uint64_t sequence,
                                 std::uint64_t count) {
    std::string date;
    // Byte 10 must start a character, or cutting there would split one. "2024:05:01 10:00:00"
    // gives "2024-05-01"; a shorter text leaves the date empty.
    if (capture_date && capture_date->size() >= 10 &&
        (capture_date->size() == 10 || is_utf8_lead(static_cast<unsigned char>((*capture_date)[10])))) {
        date = capture_date->substr(0, 10);
        for (char& c : date)
            if (c == ':') c = '-';
    }
    // A count of 120 has 3 digits, so sequence 7 becomes "007".
    const std::size_t digits = fmt::formatted_size("{}", count == 0 ? 1 : count);
    const std::string seq = fmt::format("{:0{}}", sequence, digits);

    std::string out(naming);
    replace_all(out, "{name}", name);
    replace_all(out, "{date}", date);
    replace_all(out, "{seq}", seq);
    for (char& c : out)
        if (std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) c = '-';

    std::string valid = base::lossy_utf8(out);
    std::string_view trimmed = base::trim_white_space(valid);
    // "..photo." becomes "photo", and dots alone leave nothing.
    const auto first = trimmed.find_first_not_of('.');
    trimmed = first == std::string_view::npos ? std::string_view{}
                                              : trimmed.substr(first, trimmed.find_last_not_of('.') - first + 1);
    if (trimmed.empty()) return std::string(name);
    return std::string(trimmed);
}

std::filesystem::path output_path(const std::filesystem::path& folder, std::string_view stem,
                                  std::string_view extension, const std::set<std::filesystem::path>& chosen) {
    auto taken = [&](const std::filesystem::path& candidate) {
        struct stat st {};
        return ::stat(candidate.c_str(), &st) == 0 || chosen.contains(candidate);
    };
    std::filesystem::path candidate = folder / fmt::format("{}.{}", stem, extension);
    // Builds each candidate from the stem, so suffixes don't pile up: "a-2", then "a-3".
    for (std::uint64_t n = 2; taken(candidate); ++n) candidate = folder / fmt::format("{}-{}.{}", stem, n, extension);
    return candidate;
}

std::string_view format_extension(std::uint8_t format) {
    switch (format) {
        case 0: return "jpg";
        case 1: return "png";
        default: return "tif";
    }
}

}  // namespace vantrel_io::export_
