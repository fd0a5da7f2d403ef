/*
 * Brings edits from outside into this catalog, either from another catalog's database or from a
 * folder's own edit file. Both sources are turned into a list of records that passes through one
 * shared loop, which checks the name, compares times, judges the write against the stored row and
 * then puts the record. A row that fails the name or write check is listed with its reason and the
 * rest go on, while a database error ends the import.
 */
#include "store/catalog/catalog.hpp"
#include "store/catalog/database.hpp"
#include "store/catalog/unreadable_edit.hpp"
#include "store/catalog/write_over.hpp"
#include "store/folder_file.hpp"

#include <fmt/format.h>

namespace vantrel_store::catalog {
namespace {

// Why a row from outside can't be named here; nothing when it can.
std::optional<std::string> name_refusal(const Record& record) {
    const std::string_view name = record.file_name;
    // The explicit length 2 keeps the NUL in the searched set; built from the literal alone, the
    // view would end before it and hold just the slash.
    if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string_view("/\0", 2)) != name.npos)
        return "not a file name";
    return std::nullopt;
}

// Why the write over the photo's stored edit is refused, as the import's notice lists it.
std::string write_refusal(const base::Error& error) {
    if (is_unreadable_edit(error))
        return fmt::format("its saved edit can't be read ({}): it is kept as it is", unreadable_reason(error));
    return fmt::format("the edit is unreadable: {}", refused_reason(error));
}

// Writes the rows that pass and are newer than this catalog's.
base::Result<ImportOutcome> put_newer(Catalog& catalog, const std::vector<Record>& records, RowReadings& readings) {
    ImportOutcome outcome;
    for (const auto& record : records) {
        // Checked before the times are compared, so a badly named row is listed even when it is
        // older than the stored one.
        if (auto reason = name_refusal(record)) {
            outcome.refused.push_back({record.file_name, std::move(*reason)});
            continue;
        }
        auto newer = catalog.is_newer(record);
        if (!newer) return std::unexpected(newer.error());
        if (!*newer) continue;
        auto stored = catalog.get(record.fingerprint);
        if (!stored) return std::unexpected(stored.error());
        // Judged once the row is known to be newer: an older row is skipped silently, whatever
        // state its edit is in.
        if (auto judged = judge_write(readings, *stored, Incoming{record.edit}); !judged) {
            outcome.refused.push_back({record.file_name, write_refusal(judged.error())});
            continue;
        }
        auto put_result = catalog.put(record);
        if (!put_result) return std::unexpected(put_result.error());
        if (*put_result) ++outcome.changed;
    }
    return outcome;
}

}  // namespace

// True for a fingerprint with no row here. Otherwise the comparison is strict: with 100 stored, a
// record at 101 is newer and one at 100 is not, so a tie keeps the stored row.
base::Result<bool> Catalog::is_newer(const Record& record) {
    auto statement = connection.prepare("SELECT updated_at FROM photos WHERE fingerprint = ?1");
    if (!statement) return std::unexpected(statement.error());
    if (auto r = statement->bind(record.fingerprint); !r) return std::unexpected(r.error());
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return true;
    auto updated_at = statement->integer(0);
    if (!updated_at) return std::unexpected(updated_at.error());
    return *updated_at < record.updated_at;
}

base::Result<ImportOutcome> Catalog::import_from(const std::filesystem::path& path, RowReadings* readings) {
    RowReadings own;
    auto other = open_outside_database(path);
    if (!other) return base::fail(fmt::format("couldn't open {}", path_text(path)), other.error());
    if (auto r = pragma_check(*other, "quick_check"); !r)
        return base::fail(fmt::format("{} is damaged", path_text(path)), r.error());
    auto statement = other->prepare("SELECT fingerprint, file_name, path, updated_at, edit FROM photos");
    if (!statement) return std::unexpected(statement.error());
    // Every row is read before the first put, so one that can't be read fails the import with this
    // catalog unchanged.
    std::vector<Record> records;
    for (;;) {
        auto row = statement->step();
        if (!row) return std::unexpected(row.error());
        if (!*row) break;
        auto record = read_record(*statement);
        if (!record) return std::unexpected(record.error());
        records.push_back(std::move(*record));
    }
    return put_newer(*this, records, readings ? *readings : own);
}

base::Result<ImportOutcome> Catalog::import_edits(const std::filesystem::path& path, RowReadings* readings) {
    if (path.filename() != folder_file::file_name) return import_from(path, readings);
    // A bare file name has an empty parent path, which gives no folder to read from.
    if (!path.has_parent_path()) return base::fail("no folder");
    const auto folder = path.parent_path();
    auto file = folder_file::FolderFile::read(folder);
    if (!file) return std::unexpected(file.error());
    // A folder without the file is an empty import, not an error.
    if (!*file) return ImportOutcome{};
    RowReadings own;
    return put_newer(*this, folder_file::FolderFile::to_records(**file, folder), readings ? *readings : own);
}

}  // namespace vantrel_store::catalog
