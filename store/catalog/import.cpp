#include "store/catalog/catalog.hpp"
#include "store/catalog/database.hpp"
#include "store/folder_file.hpp"

#include "records/edit/edit.hpp"

#include <fmt/format.h>

namespace vantrel_store::catalog {
namespace {

// Why a row from outside can't be imported; nothing when it can.
std::optional<std::string> refusal(const Record& record) {
    const std::string_view name = record.file_name;
    if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string_view("/\0", 2)) != name.npos)
        return "not a file name";
    if (auto edit = vantrel_core::edit::Edit::outline_from_json(record.edit); !edit)
        return fmt::format("the edit is unreadable: {}", edit.error().full());
    return std::nullopt;
}

// Writes the rows that pass and are newer than this catalog's.
base::Result<ImportOutcome> put_newer(Catalog& catalog, const std::vector<Record>& records) {
    ImportOutcome outcome;
    for (const auto& record : records) {
        if (auto reason = refusal(record)) {
            outcome.refused.push_back({record.file_name, std::move(*reason)});
            continue;
        }
        auto newer = catalog.is_newer(record);
        if (!newer) return std::unexpected(newer.error());
        if (!*newer) continue;
        auto put_result = catalog.put(record);
        if (!put_result) return std::unexpected(put_result.error());
        if (*put_result) ++outcome.changed;
    }
    return outcome;
}

}  // namespace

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

base::Result<ImportOutcome> Catalog::import_from(const std::filesystem::path& path) {
    auto other = open_outside_database(path);
    if (!other) return base::fail(fmt::format("couldn't open {}", path_text(path)), other.error());
    if (auto r = pragma_check(*other, "quick_check"); !r)
        return base::fail(fmt::format("{} is damaged", path_text(path)), r.error());
    auto statement = other->prepare("SELECT fingerprint, file_name, path, updated_at, edit FROM photos");
    if (!statement) return std::unexpected(statement.error());
    std::vector<Record> records;
    for (;;) {
        auto row = statement->step();
        if (!row) return std::unexpected(row.error());
        if (!*row) break;
        auto record = read_record(*statement);
        if (!record) return std::unexpected(record.error());
        records.push_back(std::move(*record));
    }
    return put_newer(*this, records);
}

base::Result<ImportOutcome> Catalog::import_edits(const std::filesystem::path& path) {
    if (path.filename() != folder_file::file_name) return import_from(path);
    if (!path.has_parent_path()) return base::fail("no folder");
    const auto folder = path.parent_path();
    auto file = folder_file::FolderFile::read(folder);
    if (!file) return std::unexpected(file.error());
    if (!*file) return ImportOutcome{};
    return put_newer(*this, folder_file::FolderFile::to_records(**file, folder));
}

}  // namespace vantrel_store::catalog
