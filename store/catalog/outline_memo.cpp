/*
 * Notes the state a stored edit's reading depends on and keeps outlines under it, so an outline is
 * returned only while a fresh stamp equals the kept one. A stamp taken before the edit is read
 * makes a change during the reading show as a mismatch later.
 */
#include "store/catalog/outline_memo.hpp"

#include "store/catalog/catalog.hpp"
#include "store/folder_file.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

namespace vantrel_store::catalog {

std::optional<OutlineStamp> outline_stamp(Catalog& catalog, const std::filesystem::path& photo) {
    struct stat st {};
    if (::stat(photo.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    auto version = catalog.connection.prepare_cached("PRAGMA data_version");
    if (!version) return std::nullopt;
    auto row = version->step();
    if (!row || !*row) return std::nullopt;
    auto data_version = version->integer(0);
    if (!data_version) return std::nullopt;
    OutlineStamp stamp;
    // data_version doesn't move for this connection's own commits, so its count of changes is
    // taken beside it.
    stamp.changes = sqlite3_total_changes64(catalog.connection.handle());
    stamp.data_version = *data_version;
    stamp.photo = file_io::identity_of(st);
    stamp.folder_file = folder_file::regular_file_identity(photo.parent_path());
    return stamp;
}

std::optional<OutlineMemo::Outline> OutlineMemo::find(const std::filesystem::path& photo, const OutlineStamp& stamp) const {
    const auto kept = kept_.find(photo);
    if (kept == kept_.end() || !(kept->second.first == stamp)) return std::nullopt;
    return kept->second.second;
}

void OutlineMemo::keep(const std::filesystem::path& photo, std::size_t text_bytes, OutlineStamp stamp, Outline outline) {
    if (text_bytes < large_text) return;
    // A seventeenth photo empties the map and is then kept alone; a photo already in it only
    // replaces its entry.
    if (kept_.size() >= most_kept && !kept_.contains(photo)) kept_.clear();
    kept_.insert_or_assign(photo, std::pair{std::move(stamp), std::move(outline)});
}

}  // namespace vantrel_store::catalog
