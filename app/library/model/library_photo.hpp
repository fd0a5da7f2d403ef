#pragma once
// One photo of the open folder as the library keeps it: what the listing gave, the capture date
// read later, and the culling marks mirrored from its saved edit.
#include <cstdint>
#include <filesystem>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::library {

// A modification time: whole seconds and nanoseconds since 1970.
struct FileTime {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    auto operator<=>(const FileTime&) const = default;
};

struct LibraryPhoto {
    std::filesystem::path path;
    std::string name;
    std::string extension;  // ASCII upper case; empty without one
    std::optional<std::string> taken;  // "YYYY:MM:DD HH:MM:SS"
    std::optional<FileTime> modified;
    std::uint64_t size = 0;
    bool is_raw = false;
    bool marks_known = false;
    std::uint8_t flag = 0;  // 0 none, 1 picked, 2 rejected
    std::uint8_t rating = 0;
    // The library's count of marking acts when the user last rated and last flagged this photo
    // (0: never): a read of the stored marks begun before that is older than that mark as it
    // shows, while the other mark still comes from the read.
    std::uint64_t rated_at = 0;
    std::uint64_t flagged_at = 0;

    // A listed file; `nanoseconds` -1 (or out of range) means the time is unknown.
    static LibraryPhoto make(std::filesystem::path path, std::uint64_t size, std::int64_t seconds,
                             std::int64_t nanoseconds, std::optional<std::string> taken = std::nullopt);
};

// The text after the final component's last ".", ASCII upper case; empty without a dot, when the
// dot comes first, or for "..".
std::string upper_extension(const std::filesystem::path& path);

// What a watch tick compares a new listing with: the paths, sizes and modification times in
// order, as a hash made on the thread that read the listing.
using ListingFingerprint = std::array<std::uint8_t, 32>;
ListingFingerprint listing_fingerprint(const std::vector<LibraryPhoto>& photos);
bool is_raw_extension_text(std::string_view upper_extension);

}  // namespace vantrel::library
