/*
 * Turns one listed file into a LibraryPhoto and a whole listing into a hash that shows whether
 * anything changed. The extension is upper-cased first, because the raw check compares exact
 * upper-case text. Names and extensions are made valid UTF-8 for display, while the path keeps its
 * original bytes and is what gets hashed.
 */
#include "app/library/model/library_photo.hpp"

#include "base/blake3.hpp"
#include "base/unicode.hpp"

#include <array>
#include <span>
#include <string_view>

namespace vantrel::library {

ListingFingerprint listing_fingerprint(const std::vector<LibraryPhoto>& photos) {
    base::Blake3 hash;
    for (const auto& photo : photos) {
        const std::string& path = photo.path.native();
        // The flag before the time keeps an unknown time apart from a known one of exactly zero.
        // Capture dates and marks stay out, so reading them later doesn't make a listing look
        // changed.
        const std::uint64_t numbers[] = {path.size(), photo.size, photo.modified ? 1u : 0u,
                                         photo.modified ? static_cast<std::uint64_t>(photo.modified->seconds) : 0u,
                                         photo.modified ? photo.modified->nanoseconds : 0u};
        hash.update(path);
        hash.update(std::span(reinterpret_cast<const std::uint8_t*>(numbers), sizeof numbers));
    }
    return hash.finalize();
}

std::string upper_extension(const std::filesystem::path& path) {
    const std::string name = path.filename().native();
    if (name == "..") return {};
    const auto dot = name.rfind('.');
    // "a.tar.gz" gives "GZ"; ".hidden" gives nothing, and so does "photo." with its bare closing
    // dot.
    if (dot == std::string::npos || dot == 0) return {};
    std::string out = name.substr(dot + 1);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return base::is_valid_utf8(out) ? out : base::lossy_utf8(out);
}

bool is_raw_extension_text(std::string_view upper) {
    static constexpr std::array<std::string_view, 9> raw{"RAF", "DNG", "NEF", "ARW", "CR2", "CR3", "ORF", "RW2", "PEF"};
    for (auto e : raw)
        if (e == upper) return true;
    return false;
}

LibraryPhoto LibraryPhoto::make(std::filesystem::path path, std::uint64_t size, std::int64_t seconds,
                                std::int64_t nanoseconds, std::optional<std::string> taken) {
    LibraryPhoto photo;
    const std::string name = path.filename().native();
    photo.name = base::is_valid_utf8(name) ? name : base::lossy_utf8(name);
    photo.extension = upper_extension(path);
    photo.is_raw = is_raw_extension_text(photo.extension);
    photo.taken = std::move(taken);
    // A nanosecond count of -1 leaves the time empty, whatever the seconds say.
    if (nanoseconds >= 0 && nanoseconds < 1'000'000'000)
        photo.modified = FileTime{seconds, static_cast<std::uint32_t>(nanoseconds)};
    photo.size = size;
    photo.path = std::move(path);
    return photo;
}

}  // namespace vantrel::library
