#pragma once
// An edit and history that wait to be written (the catalog couldn't take them yet), written into
// the catalog once it can, or kept in a rescue file at quit. An edit made while the photo's saved
// edit couldn't be read ("blind": the photo showed without it) never replaces a saved edit: it
// becomes the next step of that edit's history instead.
#include "records/edit/edit.hpp"
#include "store/catalog/history_form.hpp"
#include "store/catalog/change_count.hpp"
#include "store/catalog/marks.hpp"
#include "store/catalog/rescue_file.hpp"
#include "store/catalog/store.hpp"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantrel_store::catalog {

struct WaitingEdit {
    std::optional<vantrel_core::edit::Edit> edit;
    std::optional<StoredHistory> history;
    bool blind = false;
    // Written as it is while the user hasn't changed the photo since: an entry of a rescue
    // file, or a photo folder's entry newer than the catalog's, with its own stamp.
    std::optional<rescue_file::Entry> entry;
    // A rescued entry the catalog couldn't take yet, older than the user's change that waits
    // too: written first, so that a blind change is kept beside it.
    std::optional<rescue_file::Entry> earlier;
    // The rescue files whose entries this holds: they stay until the photo's edit is in the catalog.
    std::set<std::filesystem::path> from_files;
    // The photo's key once known: its file may be gone (a card taken out) while this waits.
    std::optional<std::string> fingerprint;
    // A rating or flag set while no edit of the user's waits (or beside a blind one): written
    // onto the photo's saved edit, whatever it is then, after the rest.
    std::optional<Marks> marks;

    // The marks that wait, the entry's first; none when none do.
    std::optional<Marks> waiting_marks() const;
    // Whether an edit of the photo waits, apart from marks and histories.
    bool edit_waits() const;
    // Whether marks wait with no edit beside them.
    bool only_marks_wait() const;
    // What waits, as the texts count it.
    ChangeKind kind() const {
        return edit_waits() ? ChangeKind::edit : only_marks_wait() ? ChangeKind::marks : ChangeKind::none;
    }
};

// Sets marks of the user's on what waits: into the waiting edit when it is the user's and may
// replace the saved one; else they wait for the saved edit.
void add_marks(WaitingEdit& waiting, const Marks& marks);
// The photo's edit as it shows: `saved` (none for no saved edit) with the marks that wait.
std::optional<vantrel_core::edit::Edit> with_waiting_marks(const WaitingEdit& waiting,
                                                           std::optional<vantrel_core::edit::Edit> saved);

// Waiting for an entry read from a rescue file or a photo folder, as the user's edit for now.
WaitingEdit waiting_for(rescue_file::Entry entry);
// A new edit (or history) of the user's replaces the entry: the history the entry brought
// stays unless one came with it.
void replace_entry(WaitingEdit& waiting);

// Writes what waits for the photo; gives a text for the user (the save's warning, or that a
// blind edit was kept beside the saved one), or the error. What was written is taken out of
// `waiting`, so that a try after a failure writes only the rest.
base::Result<std::optional<std::string>> write_waiting(Store& store, const std::filesystem::path& photo,
                                                       WaitingEdit& waiting);

// The rescue file's entry: the record stamped as its save would be. The store, when there is one,
// gives the fingerprint and the previous stamp; without one the photo file is hashed.
base::Result<rescue_file::Entry> rescue_entry(Store* store, const std::filesystem::path& photo,
                                              const WaitingEdit& waiting);

struct Applied {
    bool changed = false;  // the photo's row took the entry
    std::optional<std::string> told;
    // A quit began before all of it was written: its file, kept whole, gives it again.
    bool stopped = false;
    // Why its edit doesn't read whole: none of it is written, and its file is kept.
    std::optional<std::string> unreadable;
};
// Writes one rescue file entry: the newer-wins rule for edits and histories, blind edits
// beside a saved one. On a failure the entry keeps only what wasn't written (the history alone
// once its edit is in). Once `stop` is set, nothing more of it is written.
base::Result<Applied> apply_rescued(Store& store, rescue_file::Entry& entry, const std::atomic<bool>* stop = nullptr);
// What a rescue file's entry changes as the catalog holds its photo now: marks written into an
// edit text count as marks only while that text is the saved edit with them; one that holds more
// (an edit made with its rating) is an edit.
ChangeKind kind_in(Catalog& catalog, const rescue_file::Entry& entry);
// Whether any part of the entry would still change the catalog: one that wouldn't (everything
// in it older than the catalog's) needn't wait.
bool could_change(Catalog& catalog, const rescue_file::Entry& entry);

// Shows rescued entries in a catalog that can only be read, without writing anything.
void show_rescued(Catalog& catalog, const std::vector<rescue_file::Entry>& entries);

}  // namespace vantrel_store::catalog
