#include "store/catalog/waiting.hpp"

#include "records/edit/history/edit_history.hpp"
#include "store/fingerprint.hpp"
#include "store/time.hpp"

#include <fmt/format.h>

namespace vantrel_store::catalog {
namespace {

using vantrel_core::edit::Edit;
using vantrel_core::edit::EditHistory;

std::string name_of(const std::filesystem::path& photo) { return path_text(photo.filename()); }

// The blind edit as the step after the saved edit's current one, which stays current: Redo
// brings the blind edit back.
base::Result<std::string> keep_beside(Catalog& catalog, const std::string& fingerprint, const Edit& saved,
                                      const Edit& blind, const std::string& photo_name) {
    auto stored = catalog.load_history(fingerprint);
    if (!stored) return std::unexpected(stored.error());
    const auto now = now_ms();
    std::optional<EditHistory> history;
    if (*stored) history = EditHistory::from_json((*stored)->json);
    if (!history) history.emplace(vantrel_core::edit::Step{now, "Saved edit", saved, std::nullopt});
    history->record_outside_change(saved, now);
    const auto current = history->current();
    history->push(vantrel_core::edit::Step{now, "Made while the saved edit couldn't be read", blind, std::nullopt});
    (void)history->select(current);
    if (auto r = catalog.save_history(fingerprint, StoredHistory{history->to_json()}); !r) return std::unexpected(r.error());
    return fmt::format("The saved edit of {} couldn't be read when it was changed: the saved edit is kept, and the "
                       "change is the next step of its history (Redo)",
                       photo_name);
}

// The photo's key: the file's, else the one known since the edit began to wait (the file gone).
base::Result<std::string> key_of(Catalog& catalog, const std::filesystem::path& photo, const WaitingEdit& waiting) {
    auto fingerprint = catalog.fingerprint_of(photo);
    if (fingerprint || !waiting.fingerprint) return fingerprint;
    return *waiting.fingerprint;
}

}  // namespace

base::Result<std::optional<std::string>> write_waiting(Store& store, const std::filesystem::path& photo,
                                                       const WaitingEdit& waiting) {
    auto& catalog = store.catalog;
    if (waiting.entry) {
        auto applied = apply_rescued(store, *waiting.entry);
        if (!applied) return std::unexpected(applied.error());
        return std::move(applied->told);
    }
    if (waiting.blind) {
        auto fingerprint = key_of(catalog, photo, waiting);
        if (!fingerprint) return std::unexpected(fingerprint.error());
        auto saved = Catalog::load_edit(store, photo);
        if (!saved) return std::unexpected(saved.error());
        if (*saved) {
            // The history made blind started from no edit: the saved edit's history stays.
            if (!waiting.edit || **saved == *waiting.edit) return std::optional<std::string>();
            auto told = keep_beside(catalog, *fingerprint, **saved, *waiting.edit, name_of(photo));
            if (!told) return std::unexpected(told.error());
            return std::optional<std::string>(std::move(*told));
        }
    }
    std::optional<std::string> told;
    if (waiting.edit) {
        auto saved = Catalog::save_edit(store, photo, *waiting.edit, waiting.fingerprint);
        if (!saved) return std::unexpected(saved.error());
        told = std::move(*saved);
    }
    if (waiting.history) {
        auto fingerprint = key_of(catalog, photo, waiting);
        if (!fingerprint) return std::unexpected(fingerprint.error());
        if (auto r = catalog.save_history(*fingerprint, *waiting.history); !r) return std::unexpected(r.error());
    }
    return told;
}

base::Result<rescue_file::Entry> rescue_entry(Store* store, const std::filesystem::path& photo,
                                              const WaitingEdit& waiting) {
    rescue_file::Entry entry;
    entry.blind = waiting.blind;
    entry.record.file_name = name_of(photo);
    entry.record.path = path_text(photo);
    std::int64_t previous = 0;
    // An entry nobody changed since is kept again as it came, with its own stamp.
    if (waiting.entry) return *waiting.entry;
    if (store) {
        auto fingerprint = key_of(store->catalog, photo, waiting);
        if (!fingerprint) return std::unexpected(fingerprint.error());
        entry.record.fingerprint = std::move(*fingerprint);
        if (auto row = store->catalog.get(entry.record.fingerprint); row && *row) previous = (*row)->updated_at;
    } else if (waiting.fingerprint) {
        entry.record.fingerprint = *waiting.fingerprint;
    } else {
        auto fingerprint = fingerprint::fingerprint_file(photo);
        if (!fingerprint) return base::fail(fmt::format("couldn't read {}", path_text(photo)), fingerprint.error());
        entry.record.fingerprint = std::move(*fingerprint);
    }
    entry.record.updated_at = next_stamp(previous, now_ms());
    if (waiting.edit) {
        auto text = waiting.edit->to_pretty_json();
        if (!text) return base::fail("the edit can't be written", text.error());
        entry.record.edit = std::move(*text);
    }
    if (waiting.history) {
        entry.history = waiting.history->json;
        entry.history_at = now_ms();
    }
    return entry;
}

base::Result<Applied> apply_rescued(Store& store, const rescue_file::Entry& entry) {
    auto& catalog = store.catalog;
    Applied applied;
    const auto& record = entry.record;
    auto row = catalog.get(record.fingerprint);
    if (!row) return std::unexpected(row.error());
    bool history_stays = false;
    if (!record.edit.empty()) {
        auto edit = Edit::from_json(record.edit);
        if (!edit) return applied;
        std::optional<Edit> saved;
        if (*row) {
            if (auto readable = Edit::from_json((*row)->edit)) saved = std::move(*readable);
        }
        if (entry.blind && saved && !(*saved == *edit)) {
            auto told = keep_beside(catalog, record.fingerprint, *saved, *edit, record.file_name);
            if (!told) return std::unexpected(told.error());
            applied.told = std::move(*told);
            history_stays = true;
        } else {
            auto put = catalog.put(record);
            if (!put) return std::unexpected(put.error());
            applied.changed = *put;
        }
    } else if (entry.blind && *row) {
        history_stays = true;
    }
    if (!entry.history || history_stays) return applied;
    // Journaled like every kept history, so that a log lost after this start loses none of it.
    if (auto r = catalog.history_journal.append({record.fingerprint, entry.history_at, *entry.history}); !r)
        return base::fail("couldn't write the history journal", r.error());
    if (auto r = upsert_history(catalog.connection, record.fingerprint, entry.history_at, *entry.history); !r)
        return std::unexpected(r.error());
    return applied;
}

bool catalog_is_newer(Catalog& catalog, const rescue_file::Entry& entry) {
    auto row = catalog.get(entry.record.fingerprint);
    return row && *row && (*row)->updated_at >= entry.record.updated_at;
}

WaitingEdit waiting_for(rescue_file::Entry entry) {
    WaitingEdit waiting;
    if (!entry.record.edit.empty()) {
        if (auto edit = Edit::from_json(entry.record.edit)) waiting.edit = std::move(*edit);
    }
    if (entry.history) waiting.history = StoredHistory{*entry.history};
    waiting.blind = entry.blind;
    waiting.fingerprint = entry.record.fingerprint;
    waiting.entry = std::move(entry);
    return waiting;
}

void replace_entry(WaitingEdit& waiting) { waiting.entry.reset(); }

void show_rescued(Catalog& catalog, const std::vector<rescue_file::Entry>& entries) {
    for (const auto& entry : entries) {
        if (entry.record.edit.empty()) continue;
        if (entry.blind) {
            if (auto row = catalog.get(entry.record.fingerprint); !row || *row) continue;
        }
        (void)upsert_record(catalog.connection, entry.record);
    }
}

}  // namespace vantrel_store::catalog
