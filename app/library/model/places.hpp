#pragma once
// The library's record of places for the sidebar (the places themselves, the folders shown open,
// photo counts and sub-folders found so far, folders to count again) and of the open memory card.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::library {

struct Location {
    std::filesystem::path path;
    // 0 the root, 1 home, 2 an extra folder, 3 a cloud-drive folder, 4 a network mount, 5 a memory
    // card, 6 another removable volume
    std::uint8_t kind = 0;
};

inline constexpr std::uint8_t kind_root = 0;
inline constexpr std::uint8_t kind_home = 1;
inline constexpr std::uint8_t kind_extra_folder = 2;
inline constexpr std::uint8_t kind_cloud = 3;
inline constexpr std::uint8_t kind_network = 4;
inline constexpr std::uint8_t kind_card = 5;
inline constexpr std::uint8_t kind_removable = 6;

// A photo library the platform keeps for the user: its root is counted by the library's own list.
struct PhotoLibraryRoot {
    std::filesystem::path root;
    std::uint64_t photo_count = 0;
};

struct Places {
    std::vector<Location> places;
    std::vector<std::filesystem::path> extra_folders;
    std::set<std::filesystem::path> expanded_paths;
    std::map<std::filesystem::path, std::uint64_t> photo_counts;
    std::map<std::filesystem::path, std::vector<std::filesystem::path>> subfolders;
    // How many sub-folders of each scanned folder were last said to be left out for their names.
    std::map<std::filesystem::path, std::uint64_t> folders_left_out;
    std::set<std::filesystem::path> rescan_paths;
    bool cards_as_collections = true;
    // Names for top-level rows.
    std::map<std::filesystem::path, std::string> display_names;
    // Sent to the folder reader and not answered yet.
    std::set<std::filesystem::path> scans_in_flight;
    // Folder to the name of the cloud service that keeps it.
    std::map<std::filesystem::path, std::string> cloud_names;
};

// Asked on the folder reader's thread for each request; none when no library is registered.
using PhotoLibraryLookup = std::function<std::optional<PhotoLibraryRoot>()>;

struct CardCamera {
    std::string name;
    std::optional<std::string> serial;
    std::optional<std::string> software;
};

struct CardInfo {
    std::optional<std::pair<std::uint64_t, std::uint64_t>> space;  // total, free
    std::vector<CardCamera> cameras;
    std::optional<std::string> lens;
    std::uint64_t raw_count = 0;
    std::uint64_t image_count = 0;
    std::uint64_t video_count = 0;
    std::uint64_t total_bytes = 0;
    // Modification times over all files found: seconds since 1970.
    std::optional<std::int64_t> earliest;
    std::optional<std::int64_t> latest;
};

// Paths compared component by component: repeated and trailing separators and "." after the
// first component don't count.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);
// A text two paths share exactly when same_path holds for them: a key for hashing paths.
std::string path_key(const std::filesystem::path& path);
// `path` is `ancestor` or lies below it.
bool within(const std::filesystem::path& path, const std::filesystem::path& ancestor);

}  // namespace vantrel::library
