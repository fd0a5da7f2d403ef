#pragma once
// The outline of a large stored edit, kept from one read to the next while nothing it was read
// from has changed: the library's marks of a photo whose edit the thumbnails just read don't
// read its text (hundreds of MiB, held beside the asker's copy) once more.
#include "records/edit/edit.hpp"
#include "store/file_io.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>

namespace vantrel_store::catalog {

class Catalog;

// What a stored edit's reading depends on: the catalog's rows (this connection's changes and
// any other's commits), the photo's file and its folder's edit file.
struct OutlineStamp {
    std::int64_t changes = 0;
    std::int64_t data_version = 0;
    file_io::FileIdentity photo;
    std::optional<file_io::FileIdentity> folder_file;
    friend bool operator==(const OutlineStamp&, const OutlineStamp&) = default;
};

// Nothing when one of them can't be asked: no outline is kept or taken then.
std::optional<OutlineStamp> outline_stamp(Catalog& catalog, const std::filesystem::path& photo);

class OutlineMemo {
public:
    // Texts from this size on are worth keeping an outline of.
    static constexpr std::size_t large_text = std::size_t{1} << 20;
    static constexpr std::size_t most_kept = 16;

    struct Outline {
        std::optional<vantrel_core::edit::Edit> edit;
        bool readable = true;
    };

    bool holds(const std::filesystem::path& photo) const { return kept_.contains(photo); }
    // The outline kept for the photo at this stamp, if any.
    std::optional<Outline> find(const std::filesystem::path& photo, const OutlineStamp& stamp) const;
    // Keeps an outline read whole from a text of `text_bytes` (a large one only).
    void keep(const std::filesystem::path& photo, std::size_t text_bytes, OutlineStamp stamp, Outline outline);

private:
    std::map<std::filesystem::path, std::pair<OutlineStamp, Outline>> kept_;
};

}  // namespace vantrel_store::catalog
