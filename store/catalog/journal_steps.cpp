#include "store/catalog/journal_steps.hpp"

#include "records/edit/history/describe_change.hpp"
#include "records/edit/history/edit_history.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/journal.hpp"

#include <map>
#include <optional>

namespace vantrel_store::catalog {
namespace {

using vantrel_core::edit::Edit;
using vantrel_core::edit::EditHistory;

struct StoredRow {
    std::int64_t updated_at = 0;
    std::optional<EditHistory> history;
};

base::Result<std::optional<StoredRow>> stored_history(sqlite::Connection& connection, const std::string& fingerprint) {
    auto statement = connection.prepare("SELECT updated_at, data FROM history WHERE fingerprint = ?1");
    if (!statement) return std::unexpected(statement.error());
    if (auto r = statement->bind(fingerprint); !r) return std::unexpected(r.error());
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return std::optional<StoredRow>();
    auto at = statement->integer(0);
    auto data = statement->text(1);
    if (!at || !data) return std::optional<StoredRow>();
    return std::optional<StoredRow>(StoredRow{*at, EditHistory::from_json(*data)});
}

}  // namespace

base::Result<std::uint64_t> add_journal_steps(sqlite::Connection& connection, const std::filesystem::path& journal,
                                              const JournalIndex& index) {
    std::optional<base::FileLines> lines;
    std::optional<Record> read;
    const auto record_at = [&](std::uint64_t offset) -> const Record* {
        read.reset();
        if (!lines) return nullptr;
        lines->seek(offset);
        auto line = lines->next();
        if (line && *line && !(*line)->too_long) read = parse_journal_line((*line)->text);
        return read ? &*read : nullptr;
    };
    std::uint64_t changed = 0;
    for (const auto& [fingerprint, saved] : index) {
        auto stored = stored_history(connection, fingerprint);
        if (!stored) return std::unexpected(stored.error());
        // A stored history that can't be read is left as it is.
        if (*stored && !(*stored)->history) continue;
        if (!*stored && saved.size() < 2) continue;
        const std::int64_t since = *stored ? (*stored)->updated_at : 0;
        std::optional<EditHistory> history;
        if (*stored) history = std::move((*stored)->history);
        std::int64_t latest = since;
        bool added = false;
        if (!lines) {
            auto opened = open_journal_lines(journal);
            if (!opened) return std::unexpected(std::move(opened.error()));
            if (!*opened) return changed;
            lines = std::move(*opened);
        }
        for (const std::uint64_t offset : saved) {
            const Record* record = record_at(offset);
            if (record == nullptr || record->fingerprint != fingerprint || record->updated_at <= since) continue;
            auto edit = Edit::packed_from_json(record->edit);
            if (!edit) continue;
            latest = std::max(latest, record->updated_at);
            if (!history) {
                history.emplace(vantrel_core::edit::Step{record->updated_at, "Saved edit", *edit, std::nullopt});
                added = true;
                continue;
            }
            const auto revision = history->revision();
            const auto label = vantrel_core::edit::history::describe_change(history->current_step().edit, *edit, false);
            history->record_outside_change(*edit, record->updated_at, label.label);
            added = added || history->revision() != revision;
        }
        if (!added || !history) continue;
        history->trim(vantrel_core::edit::history_saved_limit);
        if (auto r = upsert_history(connection, fingerprint, latest, history->to_json()); !r) return std::unexpected(r.error());
        ++changed;
    }
    return changed;
}

}  // namespace vantrel_store::catalog
