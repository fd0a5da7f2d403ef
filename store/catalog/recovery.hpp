#pragma once
// Rebuilding a damaged catalog database from the newest intact backup (the journal replay that
// follows brings back what was saved since).
#include "base/error.hpp"
#include "store/catalog/catalog.hpp"
#include "store/sqlite.hpp"

#include <filesystem>
#include <optional>
#include <vector>
#include <string_view>

namespace vantrel_store::catalog::recovery {

inline constexpr std::string_view log_target = "vantrel_store::catalog::recovery";

// SQLite deletes the log of a database it finds unreadable when it closes it. Before the
// database is opened, its side files get a second name here, so that recovery can still move
// them aside with the damaged file; the names are removed when this is dropped.
class KeptSideFiles {
public:
    explicit KeptSideFiles(const std::filesystem::path& database);
    ~KeptSideFiles();
    KeptSideFiles(const KeptSideFiles&) = delete;
    KeptSideFiles& operator=(const KeptSideFiles&) = delete;

    // The side file as it is now, or its kept name when SQLite removed it; none when neither exists.
    std::optional<std::filesystem::path> find(std::string_view suffix) const;

private:
    std::filesystem::path database_;
    std::vector<std::filesystem::path> kept_;
};

struct Recovered {
    sqlite::Connection connection;
    RecoveryReport report;
    // The damaged file and the backups newer than the one restored: what they still hold is read
    // back once the journal is in (`read_back`).
    std::vector<std::filesystem::path> read_back_from;
};

// Moves the damaged database and its side files aside, puts the backup of the last catalog that
// passed the full check in its place (else the newest backup that passes its integrity check, or
// nothing, for an empty catalog) and opens it.
base::Result<Recovered> recover(const std::filesystem::path& folder, const base::Error& reason, std::int64_t now,
                                const KeptSideFiles& side_files);

// Every row the files can still give that is newer than the rebuilt catalog's; counted in the report.
base::Result<void> read_back(sqlite::Connection& connection, RecoveryReport& report,
                             const std::vector<std::filesystem::path>& sources);

}  // namespace vantrel_store::catalog::recovery
