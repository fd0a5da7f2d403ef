/*
 * Finds an earlier readable copy of one photo's edit. rescue_edit() first replays the whole
 * journal and keeps the latest match; without one it opens the backups in the order of
 * backups_newest_first() and returns the first readable copy. A backup that fails to open,
 * prepare, bind or step is passed over, so one bad file doesn't end the search.
 */
#include "store/catalog/rescue.hpp"

#include "store/catalog/backups.hpp"
#include "store/catalog/database.hpp"
#include "store/catalog/write_over.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <tuple>

namespace vantrel_store::catalog {
namespace {

// An earlier copy stands in only when it reads whole: one read to its fills' headers may not.
bool readable(const Record& record) { return reads_whole(record.edit); }

FileTime modification_time(const std::filesystem::path& path) {
    struct stat st {};
    // A file that can't be read gets time zero and so sorts behind dated ones of its kind.
    if (::stat(path.c_str(), &st) != 0) return {};
    return {st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

}  // namespace

std::vector<std::filesystem::path> backups_newest_first(const std::filesystem::path& catalog_folder) {
    struct Candidate {
        bool session;
        std::int64_t number;
        FileTime time;
        std::filesystem::path path;
    };
    std::vector<Candidate> dated;
    for (auto& path : list_backups(catalog_folder)) {
        const auto number = backups::session_number(path);
        // Braces evaluate left to right, so the path is read for its number and time before it is
        // moved.
        dated.push_back({number.has_value(), number.value_or(0), modification_time(path), std::move(path)});
    }
    std::stable_sort(dated.begin(), dated.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.session, a.number, a.time) > std::tie(b.session, b.number, b.time);
    });
    std::vector<std::filesystem::path> paths;
    for (auto& c : dated) paths.push_back(std::move(c.path));
    return paths;
}

std::optional<Rescued> rescue_edit(Catalog& catalog, std::string_view fingerprint) {
    std::optional<Record> newest;
    (void)replay_journal(catalog.journal.path(), [&](Record record, std::uint64_t) {
        // The comparison is strict: of two journal lines with the same updated_at, the one
        // replayed first stays.
        if (record.fingerprint == fingerprint && readable(record) && (!newest || record.updated_at > newest->updated_at))
            newest = std::move(record);
    });
    if (newest) return Rescued{std::move(*newest), "the edit journal"};
    for (const auto& backup : backups_newest_first(catalog.folder)) {
        auto connection = open_outside_database(backup);
        if (!connection) continue;
        auto statement =
            connection->prepare("SELECT fingerprint, file_name, path, updated_at, edit FROM photos WHERE fingerprint = ?1");
        if (!statement || !statement->bind(fingerprint)) continue;
        auto row = statement->step();
        if (!row || !*row) continue;
        auto record = read_record(*statement);
        if (record && readable(*record)) return Rescued{std::move(*record), backup.filename().string()};
    }
    return std::nullopt;
}

}  // namespace vantrel_store::catalog
