/*
 * Pulls the edits and histories that still read out of a catalog file, then merges them into an
 * open catalog. The two halves meet only in the `Salvaged` value: `salvage_rows` fills it from the
 * file, and `apply_salvaged` writes it through a connection the caller supplies. Reading is
 * lenient, so a file that can't be opened or a scan that breaks off just yields fewer rows, while
 * a failed write ends the merge with its error.
 */
#include "store/catalog/salvage.hpp"

#include "records/edit/edit.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/database.hpp"
#include "store/catalog/write_over.hpp"

#include <fmt/format.h>

#include <functional>
#include <map>

namespace vantrel_store::catalog {
namespace {

// Runs one scan, keeping the rows read before an error stops it.
void scan(sqlite::Connection& connection, const std::string& sql,
          const std::function<void(const sqlite::Statement&)>& take) {
    auto statement = connection.prepare(sql);
    if (!statement) return;
    for (;;) {
        auto row = statement->step();
        // An error and the normal end of the rows look the same to the caller; what `take` already
        // received stays.
        if (!row || !*row) return;
        take(*statement);
    }
}

// A scan stops at the first damage it meets, so each order may reach rows the others can't: if row
// 40 of 100 breaks the forward scan, the descending one can still bring 100 down to 41. The same
// row can arrive up to four times, so `take` has to cope with repeats.
void scan_in_four_orders(sqlite::Connection& connection, const std::string& select, const char* key,
                         const std::function<void(const sqlite::Statement&)>& take) {
    for (const auto* order : {"rowid", "rowid DESC"})
        scan(connection, fmt::format("{} ORDER BY {}", select, order), take);
    for (const auto* direction : {"", " DESC"})
        scan(connection, fmt::format("{} ORDER BY {}{}", select, key, direction), take);
}

}  // namespace

Salvaged salvage_rows(const std::filesystem::path& file) {
    Salvaged salvaged;
    auto connection = open_for_reading(file);
    if (!connection) return salvaged;
    std::map<std::string, Record> records;
    scan_in_four_orders(*connection, "SELECT fingerprint, file_name, path, updated_at, edit FROM photos",
                        "fingerprint", [&](const sqlite::Statement& row) {
                            auto record = read_record(row);
                            if (!record || record->fingerprint.empty()) return;
                            // A row from a damaged page may read as text and still be no edit.
                            if (!vantrel_core::edit::Edit::outline_from_json(record->edit)) return;
                            // Passed as a copy, because the record is still needed for the
                            // comparison below. The newest stamp wins and a tie keeps the first
                            // one seen: stamps 5, 9, 5 leave the 9.
                            auto [at, fresh] = records.try_emplace(record->fingerprint, *record);
                            if (!fresh && record->updated_at > at->second.updated_at) at->second = std::move(*record);
                        });
    std::map<std::string, SalvagedHistory> histories;
    scan_in_four_orders(*connection, "SELECT fingerprint, updated_at, data FROM history", "fingerprint",
                        [&](const sqlite::Statement& row) {
                            auto fingerprint = row.text(0);
                            auto at = row.integer(1);
                            auto data = row.text(2);
                            if (!fingerprint || !at || !data || fingerprint->empty()) return;
                            if (!history_from_json(*data)) return;
                            SalvagedHistory history{std::move(*fingerprint), *at, std::move(*data)};
                            auto [slot, fresh] = histories.try_emplace(history.fingerprint, history);
                            if (!fresh && history.updated_at > slot->second.updated_at) slot->second = std::move(history);
                        });
    for (auto& [_, record] : records) salvaged.records.push_back(std::move(record));
    for (auto& [_, history] : histories) salvaged.histories.push_back(std::move(history));
    return salvaged;
}

// Returns how many edits were written; histories aren't counted. No transaction is opened here, so
// keeping or undoing the rows written before an error is up to the caller.
base::Result<std::uint64_t> apply_salvaged(sqlite::Connection& connection, const Salvaged& salvaged) {
    std::uint64_t changed = 0;
    RowReadings readings;
    for (const auto& record : salvaged.records) {
        // A damaged page may leave a fill's header sound over rows that aren't: such a row never
        // replaces the one restored, nor a stored edit that doesn't read whole.
        auto stored = row_of(connection, record.fingerprint);
        if (!stored) return std::unexpected(stored.error());
        // One the newer-wins rule wouldn't take isn't read.
        if (*stored && ((*stored)->updated_at > record.updated_at ||
                        ((*stored)->updated_at == record.updated_at && (*stored)->edit == record.edit)))
            continue;
        if (!judge_write(readings, *stored, Incoming{record.edit})) continue;
        auto upserted = upsert_record(connection, record);
        if (!upserted) return std::unexpected(upserted.error());
        if (*upserted) ++changed;
    }
    // Histories go in even for photos whose edit was passed over above.
    for (const auto& history : salvaged.histories)
        if (auto r = upsert_history(connection, history.fingerprint, history.updated_at, history.data); !r)
            return std::unexpected(r.error());
    return changed;
}

}  // namespace vantrel_store::catalog
