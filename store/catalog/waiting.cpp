#include "store/catalog/waiting.hpp"

#include "base/log.hpp"
#include "records/edit/history/edit_history.hpp"
#include "records/edit/marks_text.hpp"
#include "store/catalog/unreadable_edit.hpp"
#include "store/catalog/write_over.hpp"
#include "store/fingerprint.hpp"
#include "store/time.hpp"

#include <fmt/format.h>

#include <algorithm>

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

// The photo's key: the one known since the edit began to wait, which stays the photo's when its
// file is gone or another file took its path (a card's names come back); else the file's.
base::Result<std::string> key_of(Catalog& catalog, const std::filesystem::path& photo, const WaitingEdit& waiting) {
    if (waiting.fingerprint) return *waiting.fingerprint;
    return catalog.fingerprint_of(photo);
}

// The stamp of the photo's stored history, 0 without one.
std::int64_t history_stamp(Catalog& catalog, const std::string& fingerprint) {
    auto statement = catalog.connection.prepare("SELECT updated_at FROM history WHERE fingerprint = ?1");
    if (!statement || !statement->bind(fingerprint)) return 0;
    auto row = statement->step();
    if (!row || !*row) return 0;
    return statement->integer(0).value_or(0);
}

// The photo's saved edit with the marks set, none when they are in it already. A key known
// since the marks began to wait names the photo even when another file took its path.
base::Result<std::optional<Edit>> marked_saved_edit(Store& store, const std::filesystem::path& photo,
                                                    const WaitingEdit& waiting, const Marks& marks) {
    auto& catalog = store.catalog;
    std::optional<Edit> saved;
    const bool by_key = waiting.fingerprint && catalog.fingerprint_of(photo).value_or(std::string()) != *waiting.fingerprint;
    if (by_key) {
        auto row = catalog.get(*waiting.fingerprint);
        if (!row) return std::unexpected(row.error());
        if (*row) {
            auto edit = Edit::packed_from_json((*row)->edit);
            if (!edit && vantrel_core::edit::read_text_marks((*row)->edit))
                return std::unexpected(unreadable_edit(edit.error().what()));
            if (!edit) return base::fail("the saved edit can't be read");
            saved = std::move(*edit);
        }
    } else {
        auto loaded = Catalog::load_edit(store, photo);
        if (!loaded) return std::unexpected(loaded.error());
        saved = std::move(*loaded);
    }
    Edit edit = saved.value_or(Edit::defaults());
    if (marks.already_in(edit)) return std::optional<Edit>();
    marks.apply(edit);
    return std::optional<Edit>(std::move(edit));
}

// The rating and flag of an edit that is the photo's saved one (as the catalog, or its journal
// where the catalog refused the row, holds it) but for them: what it holds that the catalog
// doesn't, and what a quit that can keep it nowhere loses. Compared as text: both are written
// as a save writes them.
std::optional<Marks> marks_beyond_saved(Store& store, const Record& record, const Edit& edit) {
    if (record.fingerprint.empty()) return std::nullopt;
    std::string saved;
    if (auto journaled = store.catalog.journaled_only.find(record.fingerprint);
        journaled != store.catalog.journaled_only.end())
        saved = journaled->second;
    else if (auto row = store.catalog.get(record.fingerprint); row && *row)
        saved = std::move((*row)->edit);
    else
        return std::nullopt;
    if (saved == record.edit) return std::nullopt;
    auto marked = vantrel_core::edit::set_text_marks(saved, edit.rating, edit.flag);
    if (!marked || *marked != record.edit) return std::nullopt;
    return Marks{edit.rating, edit.flag};
}

// A change made without the photo's stored edit, which this build can't read: it goes, said,
// and the stored edit stays as it is.
std::string refuse_change(WaitingEdit& waiting, const std::filesystem::path& photo, const base::Error& error) {
    base::log::warn(log_target, "The change to {} isn't saved: {}", path_text(photo), error.full());
    waiting.edit.reset();
    waiting.history.reset();
    waiting.blind = false;
    return change_refused_text(name_of(photo), error);
}

base::Result<std::optional<std::string>> write_edit_and_history_over(Store& store, const std::filesystem::path& photo,
                                                                     WaitingEdit& waiting);

// The marks set in the text of the photo's stored edit, which this build can't read. Marks its
// text can't take are refused and said.
base::Result<std::optional<std::string>> mark_unreadable_edit(Store& store, const std::filesystem::path& photo,
                                                              const WaitingEdit& waiting) {
    auto fingerprint = key_of(store.catalog, photo, waiting);
    if (!fingerprint) return std::unexpected(fingerprint.error());
    auto row = store.catalog.get(*fingerprint);
    if (!row) return std::unexpected(row.error());
    if (!*row) return std::optional<std::string>();
    auto kept = mark_unreadable(store, photo, **row, *waiting.marks);
    if (kept || !is_unreadable_edit(kept.error())) return kept;
    base::log::warn(log_target, "The rating or flag of {} isn't saved: {}", path_text(photo), kept.error().full());
    return std::optional<std::string>(marks_refused_text(name_of(photo), kept.error()));
}

// Writes the edit, or keeps a blind one beside the saved edit, then the history; what was
// written is taken out of `waiting`. A change over a stored edit that can't be read is refused.
base::Result<std::optional<std::string>> write_edit_and_history(Store& store, const std::filesystem::path& photo,
                                                                WaitingEdit& waiting) {
    const bool change = waiting.edit.has_value() || waiting.history.has_value();
    auto written = write_edit_and_history_over(store, photo, waiting);
    if (!written && change && is_unreadable_edit(written.error())) {
        // The refusal names the saved edit that can't be read: its own note isn't said after it.
        if (auto key = key_of(store.catalog, photo, waiting)) store.unreadable_edits_told.insert(*key);
        return std::optional<std::string>(refuse_change(waiting, photo, written.error()));
    }
    return written;
}

base::Result<std::optional<std::string>> write_edit_and_history_over(Store& store, const std::filesystem::path& photo,
                                                                     WaitingEdit& waiting) {
    auto& catalog = store.catalog;
    std::optional<std::string> told;
    if (waiting.blind) {
        auto fingerprint = key_of(catalog, photo, waiting);
        if (!fingerprint) return std::unexpected(fingerprint.error());
        // The saved edit of the photo the change was made on, whatever file is at its path now.
        base::Result<std::optional<Edit>> saved = std::optional<Edit>();
        if (waiting.fingerprint) {
            auto row = catalog.get(*fingerprint);
            if (!row) return std::unexpected(row.error());
            if (*row) {
                auto judged = judge_write(store.readings, *row, Incoming{std::nullopt, Made::blind});
                if (!judged) return std::unexpected(judged.error());
                saved = std::move(judged->stored);
            }
        } else {
            saved = Catalog::load_edit(store, photo);
        }
        if (!saved) return std::unexpected(saved.error());
        if (*saved) {
            // The history made blind started from no edit: the saved edit's history stays.
            if (waiting.edit && !(**saved == *waiting.edit)) {
                auto beside = keep_beside(catalog, *fingerprint, **saved, *waiting.edit, name_of(photo));
                if (!beside) return std::unexpected(beside.error());
                told = std::move(*beside);
            }
            waiting.edit.reset();
            waiting.history.reset();
            waiting.blind = false;
            return told;
        }
    }
    if (waiting.edit) {
        auto saved = Catalog::save_edit(store, photo, *waiting.edit, waiting.fingerprint);
        if (!saved) return std::unexpected(saved.error());
        if (*saved) told = std::move(*saved);
        // Written: a try after the history failed mustn't journal it again, eating the room the
        // history needs. It is the photo's saved edit now, so its history goes with it.
        waiting.edit.reset();
        waiting.blind = false;
    }
    if (waiting.history) {
        auto fingerprint = key_of(catalog, photo, waiting);
        if (!fingerprint) return std::unexpected(fingerprint.error());
        if (auto r = catalog.save_history(*fingerprint, *waiting.history); !r) return std::unexpected(r.error());
        waiting.history.reset();
    }
    return told;
}

// The row's edit with the entry's marks: none when they are in it already. An edit this build
// can't read takes them in its text, the rest of it kept.
std::optional<Record> marked_row(const std::optional<Record>& row, const rescue_file::Entry& entry) {
    Edit edit = Edit::defaults();
    if (row) {
        auto readable = Edit::packed_from_json(row->edit);
        if (!readable) {
            std::optional<std::uint8_t> rating;
            if (entry.marks->rating) rating = std::min<std::uint8_t>(*entry.marks->rating, 5);
            auto text = vantrel_core::edit::set_text_marks(row->edit, rating, entry.marks->flag);
            if (!text || *text == row->edit) return std::nullopt;
            const auto& r = entry.record;
            return Record{r.fingerprint, r.file_name, r.path, next_stamp(row->updated_at, r.updated_at), std::move(*text)};
        }
        edit = std::move(*readable);
    }
    if (entry.marks->already_in(edit)) return std::nullopt;
    entry.marks->apply(edit);
    auto text = edit.to_pretty_json();
    if (!text) return std::nullopt;
    const auto& r = entry.record;
    // The marks were the user's last word on the photo: they go onto whatever it has now.
    return Record{r.fingerprint, r.file_name, r.path, next_stamp(row ? row->updated_at : 0, r.updated_at),
                  std::move(*text)};
}

}  // namespace

std::optional<Marks> WaitingEdit::waiting_marks() const {
    std::optional<Marks> out;
    if (entry && entry->marks) out = *entry->marks;
    if (marks) {
        if (!out) out.emplace();
        out->add(*marks);
    }
    return out;
}

bool WaitingEdit::edit_waits() const { return edit.has_value() && !(entry && entry->is_marks()); }

bool WaitingEdit::only_marks_wait() const {
    return !edit_waits() && (marks || (entry && entry->is_marks()));
}

void add_marks(WaitingEdit& waiting, const Marks& marks) {
    if (waiting.edit_waits() && !waiting.blind) {
        marks.apply(*waiting.edit);
        // The user's change now: its own stamp at the quit, its history kept.
        replace_entry(waiting);
        return;
    }
    if (!waiting.marks) waiting.marks.emplace();
    waiting.marks->add(marks);
}

std::optional<Edit> with_waiting_marks(const WaitingEdit& waiting, std::optional<Edit> saved) {
    const auto marks = waiting.waiting_marks();
    if (!marks) return saved;
    Edit edit = saved.value_or(Edit::defaults());
    marks->apply(edit);
    return edit;
}

base::Result<std::optional<std::string>> write_waiting(Store& store, const std::filesystem::path& photo,
                                                       WaitingEdit& waiting) {
    std::optional<std::string> told;
    if (waiting.earlier) {
        auto applied = apply_rescued(store, *waiting.earlier);
        if (!applied) return std::unexpected(applied.error());
        waiting.earlier.reset();
        told = std::move(applied->told);
    }
    if (waiting.entry) {
        auto applied = apply_rescued(store, *waiting.entry);
        // An entry kept under its path alone is keyed now that its photo could be read.
        if (!waiting.entry->record.fingerprint.empty()) waiting.fingerprint = waiting.entry->record.fingerprint;
        if (!applied) {
            if (waiting.entry->record.edit.empty()) waiting.edit.reset();  // in: the history alone waits
            waiting.blind = waiting.entry->blind;  // a blind edit written is the saved one now
            return std::unexpected(applied.error());
        }
        if (applied->told) told = std::move(applied->told);
        if (!waiting.marks) return told;
        // In: the marks set since are what is left.
        waiting.entry.reset();
        waiting.edit.reset();
        waiting.history.reset();
        waiting.blind = false;
    } else {
        auto written = write_edit_and_history(store, photo, waiting);
        if (!written) return std::unexpected(written.error());
        if (*written) told = std::move(*written);
    }
    if (waiting.marks) {
        auto marked = marked_saved_edit(store, photo, waiting, *waiting.marks);
        if (!marked && is_unreadable_edit(marked.error())) {
            auto kept = mark_unreadable_edit(store, photo, waiting);
            if (!kept) return std::unexpected(kept.error());
            if (*kept) told = std::move(*kept);
            waiting.marks.reset();
            return told;
        }
        if (!marked) return std::unexpected(marked.error());
        if (*marked) {
            store.catalog.marking = &*waiting.marks;
            auto saved = Catalog::save_edit(store, photo, **marked, waiting.fingerprint);
            store.catalog.marking = nullptr;
            if (!saved) return std::unexpected(saved.error());
            if (*saved) told = std::move(*saved);
        }
        waiting.marks.reset();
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
    // An entry nobody changed since is kept again as it came, with its own stamp; marks set since
    // go with it.
    if (waiting.entry) {
        auto kept = *waiting.entry;
        if (waiting.marks) {
            if (!kept.marks) kept.marks.emplace();
            kept.marks->add(*waiting.marks);
            if (kept.is_marks() && !kept.record.edit.empty()) {
                // Already set in the edit text: set again there.
                if (auto edit = Edit::packed_from_json(kept.record.edit)) {
                    kept.marks->apply(*edit);
                    if (auto text = edit->to_pretty_json()) kept.record.edit = std::move(*text);
                }
            }
        }
        return kept;
    }
    entry.marks = waiting.marks;
    std::int64_t previous_history = 0;
    // A photo that can't be read now (a card taken out) and was never known by its content is
    // kept under its path alone, and keyed once it can be read again.
    const auto unkeyed = [&](const base::Error& error) {
        base::log::warn(log_target, "The edit of {} is kept under its path alone: {}", path_text(photo), error.full());
    };
    if (store) {
        auto fingerprint = key_of(store->catalog, photo, waiting);
        if (fingerprint) {
            entry.record.fingerprint = std::move(*fingerprint);
            if (auto row = store->catalog.get(entry.record.fingerprint); row && *row) previous = (*row)->updated_at;
            previous_history = history_stamp(store->catalog, entry.record.fingerprint);
        } else {
            unkeyed(fingerprint.error());
        }
    } else if (waiting.fingerprint) {
        entry.record.fingerprint = *waiting.fingerprint;
    } else if (auto fingerprint = fingerprint::fingerprint_file(photo)) {
        entry.record.fingerprint = std::move(*fingerprint);
    } else {
        unkeyed(base::Error(fmt::format("couldn't read {}: {}", path_text(photo), fingerprint.error().full())));
    }
    entry.record.updated_at = next_stamp(previous, now_ms());
    if (waiting.edit) {
        auto text = waiting.edit->to_pretty_json();
        if (!text) return base::fail("the edit can't be written", text.error());
        entry.record.edit = std::move(*text);
        if (store && !waiting.blind)
            if (auto marks = marks_beyond_saved(*store, entry.record, *waiting.edit)) entry.marks = marks;
    } else if (waiting.marks && !waiting.blind && store && !store->catalog.read_without_log) {
        // Marks alone set on the saved edit that the catalog shows: a whole edit, which a photo
        // folder's file can take too.
        auto marked = marked_saved_edit(*store, photo, waiting, *waiting.marks);
        if (marked && *marked) {
            if (auto text = (*marked)->to_pretty_json()) entry.record.edit = std::move(*text);
        }
    }
    if (waiting.history) {
        entry.history = waiting.history->json;
        // Stamped as a save would be: after the stored edit's and history's, which a folder file
        // of a machine whose clock runs ahead may have put past this clock.
        entry.history_at = next_stamp(std::max(previous, previous_history), now_ms());
    }
    return entry;
}

base::Result<Applied> apply_rescued(Store& store, rescue_file::Entry& entry, const std::atomic<bool>* stop) {
    auto& catalog = store.catalog;
    Applied applied;
    const auto stopped = [&] {
        applied.stopped = applied.stopped || stop_asked(stop);
        return applied.stopped;
    };
    if (stopped()) return applied;
    auto& record = entry.record;
    if (record.fingerprint.empty()) {
        auto key = catalog.fingerprint_of(std::filesystem::path(record.path));
        if (!key) return base::fail("the photo it was made on can't be read", key.error());
        record.fingerprint = std::move(*key);
    }
    auto row = catalog.get(record.fingerprint);
    if (!row) return std::unexpected(row.error());
    bool history_stays = false;
    if (!record.edit.empty()) {
        // Both edits read whole: a stored one that doesn't is kept, and one of the entry's that
        // doesn't is never written. Made without the stored edit, the entry's goes beside it.
        auto judged =
            judge_write(store.readings, *row, Incoming{record.edit, entry.blind ? Made::blind : Made::elsewhere, stop});
        if (judged && judged->stopped) {
            applied.stopped = true;
            return applied;
        }
        if (!judged && is_incoming_unreadable(judged.error())) {
            applied.unreadable = refused_reason(judged.error());
            return applied;
        }
        if (!judged) {
            if (!is_unreadable_edit(judged.error())) return std::unexpected(judged.error());
            applied.told = change_refused_text(record.file_name, judged.error());
            store.unreadable_edits_told.insert(record.fingerprint);
            record.edit.clear();
            history_stays = true;
        } else if (entry.blind && judged->stored && !(*judged->stored == *judged->incoming)) {
            auto told = keep_beside(catalog, record.fingerprint, *judged->stored, *judged->incoming, record.file_name);
            if (!told) return std::unexpected(told.error());
            applied.told = std::move(*told);
            history_stays = true;
        } else {
            judged = Judged{};
            // The large write comes last: a quit asked while the edit was read spares it.
            if (stopped()) return applied;
            auto put = catalog.put(record, stop);
            if (!put) return std::unexpected(put.error());
            applied.changed = *put;
            // In: what is left to write is the history, which goes with this edit now (and the
            // text's room with it).
            std::string().swap(record.edit);
            entry.blind = false;
        }
    } else if (entry.blind && *row) {
        history_stays = true;
    }
    // Marks alone, or beside a blind edit: onto the photo's edit as it is now.
    if (entry.marks && (record.edit.empty() || entry.blind)) {
        auto now_row = catalog.get(record.fingerprint);
        if (!now_row) return std::unexpected(now_row.error());
        if (auto marked = marked_row(*now_row, entry)) {
            auto put = catalog.put(*marked);
            if (!put) return std::unexpected(put.error());
            applied.changed = applied.changed || *put;
        }
        entry.marks.reset();
    }
    if (!entry.history || history_stays || stopped()) return applied;
    // Journaled like every kept history, so that a log lost after this start loses none of it.
    if (auto r = catalog.history_journal.append({record.fingerprint, entry.history_at, *entry.history}); !r)
        return base::fail("couldn't write the history journal", r.error());
    if (auto r = upsert_history(catalog.connection, record.fingerprint, entry.history_at, *entry.history); !r)
        return std::unexpected(r.error());
    return applied;
}

ChangeKind kind_in(Catalog& catalog, const rescue_file::Entry& entry) {
    const auto kind = kind_of(entry);
    if (kind != ChangeKind::marks || entry.record.edit.empty() || entry.record.fingerprint.empty()) return kind;
    auto edit = Edit::packed_from_json(entry.record.edit);
    auto row = catalog.get(entry.record.fingerprint);
    if (!edit || !row) return kind;
    Edit saved = Edit::defaults();
    if (*row) {
        auto readable = Edit::packed_from_json((*row)->edit);
        if (!readable) return kind;
        saved = std::move(*readable);
    }
    entry.marks->apply(saved);
    return *edit == saved ? ChangeKind::marks : ChangeKind::edit;
}

bool could_change(Catalog& catalog, const rescue_file::Entry& entry) {
    auto row = catalog.get(entry.record.fingerprint);
    if (!row) return true;
    const bool saved = row->has_value();
    if (!entry.record.edit.empty()) {
        // A blind edit is kept beside a saved one whatever their stamps.
        if (entry.blind && saved) return true;
        if (!saved || (*row)->updated_at < entry.record.updated_at) return true;
        if ((*row)->updated_at == entry.record.updated_at && (*row)->edit != entry.record.edit) return true;
    }
    if (entry.marks && (entry.record.edit.empty() || entry.blind)) {
        std::optional<Record> current;
        if (saved) current = **row;
        if (marked_row(current, entry)) return true;
    }
    if (entry.history && !(entry.blind && saved))
        return history_stamp(catalog, entry.record.fingerprint) < entry.history_at;
    return false;
}

WaitingEdit waiting_for(rescue_file::Entry entry) {
    WaitingEdit waiting;
    // Marks set on the saved edit of the last session are marks still: they show on the saved edit.
    if (!entry.record.edit.empty() && !entry.is_marks()) {
        if (auto edit = Edit::packed_from_json(entry.record.edit)) waiting.edit = std::move(*edit);
    }
    if (entry.history) waiting.history = StoredHistory{*entry.history};
    waiting.blind = entry.blind;
    if (!entry.record.fingerprint.empty()) waiting.fingerprint = entry.record.fingerprint;
    waiting.entry = std::move(entry);
    return waiting;
}

void replace_entry(WaitingEdit& waiting) {
    // Marks the entry brought for the saved edit stay, under those set since.
    if (auto marks = waiting.waiting_marks()) waiting.marks = *marks;
    waiting.entry.reset();
}

void show_rescued(Catalog& catalog, const std::vector<rescue_file::Entry>& entries) {
    RowReadings readings;
    for (const auto& entry : entries) {
        // An entry kept under its path alone names no row yet.
        if (entry.record.fingerprint.empty()) continue;
        if (entry.marks && entry.record.edit.empty()) {
            auto row = catalog.get(entry.record.fingerprint);
            if (!row) continue;
            if (auto marked = marked_row(*row, entry)) (void)upsert_record(catalog.connection, *marked);
            continue;
        }
        if (entry.record.edit.empty()) continue;
        auto row = catalog.get(entry.record.fingerprint);
        if (!row || (entry.blind && *row)) continue;
        // What the catalog would refuse once it can be written doesn't show either.
        if (!judge_write(readings, *row, Incoming{entry.record.edit})) continue;
        (void)upsert_record(catalog.connection, entry.record);
    }
}

}  // namespace vantrel_store::catalog
