#pragma once
// The requests served by the "edit-store" thread, which alone owns the catalog, and the handle
// through which the rest of the program sends them.
#include "base/channel.hpp"
#include "base/error.hpp"
#include "records/edit/edit.hpp"
#include "records/edit/history/edit_history.hpp"
#include "store/catalog/history_form.hpp"
#include "store/catalog/marks.hpp"
#include "store/catalog/store.hpp"
#include "store/thread/backlog.hpp"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantrel_store {

// The acknowledgement of a flush: how many saves since the previous flush were not stored, and
// what still waits to be written.
struct FlushAck {
    std::uint64_t saves_lost = 0;
    // Photos whose edit waits, and why the first of them couldn't be written.
    std::uint64_t waiting = 0;
    // Photos whose rating or flag alone waits.
    std::uint64_t marks_waiting = 0;
    std::string cause;
    // At quit: what a rescue file (or a photo folder's file) took of what still waited, where,
    // and the photos whose edits no place took.
    std::uint64_t rescued = 0;
    std::vector<std::string> rescued_to;
    std::vector<std::string> lost;
    std::uint64_t marks_lost = 0;  // of them, photos that lost only their marks
    // Asked before quitting: the photos whose edits or marks no disk has room to keep now (of
    // them, those of marks alone), and where the rest would be kept (the folder of a rescue file,
    // or a photo folder's edit file).
    std::vector<std::string> would_be_lost;
    std::uint64_t marks_would_be_lost = 0;
    struct Place {
        std::string path;
        bool photo_folder = false;
    };
    std::vector<Place> would_keep_in;
    // Undo histories of photos whose edits are kept that no place would take.
    std::uint64_t histories_would_be_lost = 0;
};

// A photo's edit as a read gives it: whole, or with its fills read only to their headers beside
// the text they come from, which the asker reads whole on its own thread (inflating a large
// fill takes seconds the store thread owes to saves and to a quit).
struct ReadEdit {
    std::optional<vantrel_core::edit::Edit> edit;  // with the marks the photo shows
    std::string text;                              // when not empty: the edit to read whole
};

struct StoreRequest {
    struct Read {
        std::filesystem::path path;
        base::ReplySender<ReadEdit> reply;
    };
    struct Load {
        std::filesystem::path path;
        base::ReplySender<std::optional<vantrel_core::edit::Edit>> reply;
    };
    struct Save {
        std::filesystem::path path;
        vantrel_core::edit::Edit edit;
    };
    struct Flush {
        base::ReplySender<FlushAck> done;
        // Merge the database's write-ahead log into its file too (the quit's flush).
        bool merge_log = false;
        // At quit: what still can't be written goes to a rescue file outside the catalog's folder.
        bool rescue = false;
        // Called on the thread with the acknowledgement, for an asker that can't wait for it.
        std::move_only_function<void(const FlushAck&)> then;
    };
    struct Run {
        // Called once on the thread, between other requests, with the thread's optional store.
        std::move_only_function<void(std::optional<catalog::Store>&)> closure;
    };
    // The photo's undo history; it waits like a save when it can't be written.
    struct History {
        std::filesystem::path path;
        catalog::StoredHistory history;
        // Written out on the thread instead: the text of mask fills is slow to make.
        std::optional<vantrel_core::edit::EditHistory> unwritten;
    };
    // The photo's undo history as it shows: the one that waits, else the stored one.
    struct LoadHistory {
        std::filesystem::path path;
        base::ReplySender<std::optional<catalog::StoredHistory>> reply;
    };
    // The keep-edits-in-folders switch: heard whether or not a catalog is open, and kept for one
    // that opens later.
    struct KeepInFolders {
        bool keep = false;
    };
    // A rating or flag for each photo, set on its edit whatever it is: it waits like a save when
    // it can't be written.
    struct Mark {
        // As text: a selection of thousands is copied on the UI thread, and a path copies each
        // of its components too.
        std::vector<std::string> paths;
        catalog::Marks marks;
        // Set on the store thread once the change is journaled (or copied for a kill) while an
        // earlier request was written: the id of its lines there.
        std::uint64_t ahead = 0;
    };
    // Setting groups pasted onto each photo's edit as it shows (a waiting edit, or the saved one
    // with the marks that wait), with a step in its history when it has one: the result waits
    // like a save when it can't be written.
    struct Paste {
        std::vector<std::filesystem::path> paths;
        vantrel_core::edit::Edit source;
        catalog::PasteTools tools;
        // Called on the thread with the error of each photo that couldn't be pasted onto.
        std::move_only_function<void(std::vector<std::pair<std::filesystem::path, base::Error>>)> done;
    };
    // The marks (rating, flag) each photo shows, read at once for a folder's photos: none for a
    // photo without an edit.
    struct LoadMarks {
        std::vector<std::string> paths;
        base::ReplySender<std::vector<std::optional<catalog::Marks>>> reply;
    };
    std::variant<Load, Save, Flush, Run, History, LoadHistory, KeepInFolders, Mark, Paste, LoadMarks, Read> value;
    // A change of the user's stays in the sender's backlog until the thread has served it.
    Backlog::Ticket ticket = {};
};

// A clonable handle of the thread: the sending end of its request channel and the catalog folder.
class EditStore {
public:
    EditStore(base::Sender<StoreRequest> sender, std::filesystem::path catalog_folder)
        : sender_(std::move(sender)), catalog_folder_(std::move(catalog_folder)) {}

    EditStore clone() const { return *this; }
    // False when the thread is gone (the request is dropped). A change of the user's (a save,
    // marks, a paste) is in the backlog until it has been served.
    bool send(StoreRequest request) const;
    const std::filesystem::path& catalog_folder() const { return catalog_folder_; }
    // Shared by every clone.
    Backlog& backlog() const { return *backlog_; }
    // Set once a quit has begun, shared with the thread: the long steps of its open (taking in
    // a rescued edit, a journal) stop before their next write, and what they didn't take in
    // stays in its file for the next start.
    void ask_to_quit() const { quit_->store(true); }
    const std::shared_ptr<std::atomic<bool>>& quit_asked() const { return quit_; }

private:
    base::Sender<StoreRequest> sender_;
    std::filesystem::path catalog_folder_;
    std::shared_ptr<Backlog> backlog_ = std::make_shared<Backlog>();
    std::shared_ptr<std::atomic<bool>> quit_ = std::make_shared<std::atomic<bool>>(false);
};

// The stored edit of a photo; waits for everything queued before it, without a time limit.
// None when nothing is stored, or the thread is gone. Its fills are decoded on the caller's
// thread, kept `packed` (decoded again where drawn) or as pixels; none either once `stop` is set
// while they are.
std::optional<vantrel_core::edit::Edit> load_edit(const EditStore& store, const std::filesystem::path& photo,
                                                  const std::atomic<bool>* stop = nullptr, bool packed = false);
// The same without waiting: `then` gets the answer on the store thread (never, when the thread
// is gone: false).
bool load_edit_then(const EditStore& store, const std::filesystem::path& photo,
                    std::move_only_function<void(std::optional<vantrel_core::edit::Edit>)> then);
// Queues a save; never blocks. False when the store thread has gone (nothing was queued).
bool save_edit(const EditStore& store, const std::filesystem::path& photo, vantrel_core::edit::Edit edit);
void save_history(const EditStore& store, std::filesystem::path photo, catalog::StoredHistory history);
// The same for a history the thread writes out itself, so that the sender never waits for it.
void save_history(const EditStore& store, std::filesystem::path photo, vantrel_core::edit::EditHistory history);
std::optional<catalog::StoredHistory> load_history(const EditStore& store, const std::filesystem::path& photo);
void set_keep_edits_in_folders(const EditStore& store, bool keep);
// The marks each photo shows (none without an edit), in one request; waits like `load_edit`.
// Empty when the thread is gone.
std::vector<std::optional<catalog::Marks>> load_marks(const EditStore& store, std::vector<std::string> photos);
// Why the photo's stored edit can't be read by this build, which keeps it as it is; none when
// it can (or none is stored). Asked after the photo's edit was loaded; waits like a load.
std::optional<std::string> unreadable_edit(const EditStore& store, const std::filesystem::path& photo);
// Queues the marks of the photos; never blocks. False when the store thread has gone.
bool save_marks(const EditStore& store, std::vector<std::string> photos, catalog::Marks marks);
// Waits up to the limit until everything sent before has been served. True only when it was in
// time and no save since the previous flush was lost; a limit too large for the clock waits
// without one.
bool flush(const EditStore& store, std::uint64_t seconds, std::uint32_t nanos = 0);
// The quit's flush: everything written that can be, what can't kept in a rescue file, and the
// catalog's write-ahead log merged into its file. None when the thread didn't answer in time.
// Asks the thread to quit first: an open still taking in what an earlier run left stops.
// `meanwhile` is called at once and every moment while the wait lasts.
std::optional<FlushAck> flush_for_quit(const EditStore& store, std::uint64_t seconds,
                                       const std::function<void()>& meanwhile = {});
// What the backlog holds, kept in a rescue file beside the thread's own (a quit that can't wait
// for the thread any longer); the next start takes it in, and says what no place took.
void keep_backlog(const EditStore& store);
// The same; true only when everything reached the catalog.
bool flush_and_merge(const EditStore& store, std::uint64_t seconds);
// Writes what waits, then calls `answer` on the store thread with what still waits; false when
// the thread is gone (`answer` is never called then).
bool ask_waiting(const EditStore& store, std::move_only_function<void(const FlushAck&)> answer);

}  // namespace vantrel_store
