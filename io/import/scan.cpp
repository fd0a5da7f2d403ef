#include "io/import/import.hpp"

#include "base/unicode.hpp"
#include "io/file_types.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <string_view>

namespace vantrel_io::import {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 5> video_extensions = {"mov", "mp4", "mts", "avi", "m2ts"};

enum class EntryType { File, Folder, Other };

struct Entry {
    std::string name;
    EntryType type;
};

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// The listing's own type where it gives one; otherwise lstat, so links are never followed.
EntryType entry_type(const fs::path& folder, const dirent& entry) {
    switch (entry.d_type) {
    case DT_REG: return EntryType::File;
    case DT_DIR: return EntryType::Folder;
    case DT_UNKNOWN: break;
    default: return EntryType::Other;
    }
    struct stat st {};
    if (::lstat((folder / entry.d_name).c_str(), &st) != 0) return EntryType::Other;
    if (S_ISREG(st.st_mode)) return EntryType::File;
    if (S_ISDIR(st.st_mode)) return EntryType::Folder;
    return EntryType::Other;
}

base::Result<std::vector<Entry>> list_folder(const fs::path& folder) {
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir) return std::unexpected(base::os_error(errno));
    std::vector<Entry> entries;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) {
            if (errno != 0) return std::unexpected(base::os_error(errno));
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        entries.push_back({std::string(name), entry_type(folder, *entry)});
    }
    return entries;
}

bool wanted(const std::string& name, bool include_videos) {
    if (!base::is_valid_utf8(name) || name.starts_with('.')) return false;
    const auto extension = lower_extension(name);
    if (!extension) return false;
    if (is_image_file(name)) return true;
    return include_videos &&
           std::find(video_extensions.begin(), video_extensions.end(), *extension) != video_extensions.end();
}

}  // namespace

base::Result<std::vector<fs::path>> scan_card(const fs::path& card_root, bool include_videos) {
    const fs::path dcim = card_root / "DCIM";
    auto top = list_folder(dcim);
    if (!top) return std::unexpected(top.error());

    std::vector<fs::path> folders{dcim};
    for (const auto& entry : *top)
        if (entry.type == EntryType::Folder && !base::lossy_utf8(entry.name).starts_with('.'))
            folders.push_back(dcim / entry.name);

    std::vector<fs::path> photos;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        auto listed = i == 0 ? std::move(top) : list_folder(folders[i]);
        if (!listed) continue;  // an unreadable camera folder doesn't stop the scan
        for (const auto& entry : *listed)
            if (entry.type == EntryType::File && wanted(entry.name, include_videos))
                photos.push_back(folders[i] / entry.name);
    }
    // path's operator< compares component by component, bytewise within one.
    std::sort(photos.begin(), photos.end());
    return photos;
}

}  // namespace vantrel_io::import
