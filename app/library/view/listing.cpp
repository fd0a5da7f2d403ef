/*
 * Words the count of skipped folders and compares paths by whole components, so "/a/bc" never
 * counts as inside "/a/b". The disk isn't read: ".." and links count as written.
 */
#include "app/library/view/listing.hpp"

#include "base/count_text.hpp"

#include <fmt/format.h>

namespace vantrel::library {

std::vector<std::string> path_components(const std::filesystem::path& path) {
    std::vector<std::string> out;
    for (const auto& part : path) {
        const std::string& text = part.native();
        if (text.empty()) continue;
        if (text == "." && !out.empty()) continue;
        out.push_back(text);
    }
    return out;
}

std::string folders_left_out_text(std::size_t count) {
    if (count == 1) return "1 folder left out: its name isn't valid UTF-8";
    return fmt::format("{} folders left out: their names aren't valid UTF-8", base::grouped(count));
}

bool in_folder(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto parts = path_components(path);
    const auto folder_parts = path_components(folder);
    if (parts == folder_parts) return true;
    // An empty path and the root have no parent; popping "/" would leave an empty list, equal to
    // an empty folder path.
    if (parts.empty() || parts.back() == "/") return false;
    parts.pop_back();
    return parts == folder_parts;
}

}  // namespace vantrel::library
