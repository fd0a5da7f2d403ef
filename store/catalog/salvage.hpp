#pragma once
// What a damaged catalog file still holds: every row of its edits and histories that SQLite can
// read, gathered by scans in four orders (by row and by key, each both ways), so that a damaged
// page hides only its own rows.
#include "store/catalog/record.hpp"
#include "store/sqlite.hpp"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vantrel_store::catalog {

struct SalvagedHistory {
    std::string fingerprint;
    std::int64_t updated_at = 0;
    std::string data;
};

struct Salvaged {
    std::vector<Record> records;  // readable edits only, one per photo (the newest)
    std::vector<SalvagedHistory> histories;
};

// Nothing when the file can't be opened at all.
Salvaged salvage_rows(const std::filesystem::path& file);

// Puts what was salvaged into a catalog's database by the newer-wins rule (histories too);
// the number of edits that changed a row.
base::Result<std::uint64_t> apply_salvaged(sqlite::Connection& connection, const Salvaged& salvaged);

}  // namespace vantrel_store::catalog
