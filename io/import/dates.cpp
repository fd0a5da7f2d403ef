#include "io/import/import.hpp"

#include "io/metadata/read.hpp"

#include <sys/stat.h>

#include <ctime>
#include <fmt/format.h>

namespace vantrel_io::import {
namespace {

namespace fs = std::filesystem;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

enum class ExifDate { Found, Unusable, Malformed };

// Exif "YYYY:MM:DD HH:MM:SS" (or with hyphens) to "YYYY-MM-DD".
ExifDate date_from_exif(const std::string& text, std::string& out) {
    if (text.size() < 10 || (text.size() > 10 && is_continuation(text[10]))) return ExifDate::Unusable;
    std::string date = text.substr(0, 10);
    const bool separators = (date[4] == ':' || date[4] == '-') && (date[7] == ':' || date[7] == '-');
    for (char& c : date)
        if (c == ':') c = '-';
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!is_digit(date[i])) return ExifDate::Malformed;
    if (!separators) return ExifDate::Malformed;
    out = std::move(date);
    return ExifDate::Found;
}

// The day of the modification time in the local calendar: a photo taken at 00:30 belongs to
// the day the photographer saw, not to the UTC day before it.
std::optional<std::string> date_from_file_time(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    // Card clocks that were never set give times before 1970; those count as the epoch.
    const std::time_t seconds = st.st_mtim.tv_sec < 0 ? 0 : st.st_mtim.tv_sec;
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr) return std::nullopt;
    return fmt::format("{:04}-{:02}-{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace

std::optional<std::string> capture_date(const fs::path& file) {
    if (const auto text = metadata::read_exif_fields(file)) {
        std::string date;
        switch (date_from_exif(*text, date)) {
        case ExifDate::Found: return date;
        case ExifDate::Unusable: return std::nullopt;
        case ExifDate::Malformed: break;
        }
    }
    return date_from_file_time(file);
}

fs::path dated_folder(const fs::path& destination, bool by_date, const std::optional<std::string>& date) {
    if (!by_date) return destination;
    if (!date) return destination / "Undated";
    return destination / date->substr(0, 4) / *date;
}

}  // namespace vantrel_io::import
