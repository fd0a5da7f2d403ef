#pragma once
// The store thread's state and what it serves, one request at a time. Its parts are kept in
// files of their own: the open at start and the held catalog's wait (open_wait.cpp), the
// journal taken in after the start (deferred_journal.cpp), rescue files taken in (rescued.cpp),
// the copy kept for a kill and the quit's rescue (idle_copy.cpp); the rest is in run.cpp.
#include "store/catalog/rescue_file.hpp"
#include "store/catalog/waiting.hpp"
#include "store/catalog/write_batch.hpp"
#include "store/thread/run.hpp"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel_store::thread {

namespace rescue_file = catalog::rescue_file;

inline bool in_use(const base::Error& error) {
    for (const base::Error* e = &error; e != nullptr; e = e->source())
        if (e->kind() == catalog::in_use_kind) return true;
    return false;
}

struct Waiting : catalog::WaitingEdit {
    std::string cause;  // why it couldn't be written the last time
    // The entry holds a history of the user's that none of its rescue files does.
    bool beyond_files = false;
};

// An entry becomes what waits for its photo; the rescue files it depends on and an older entry
// still to be written before it stay. A history that waits (a rescued one, or the user's) goes
// into the entry when it brings none, stamped as it was kept or as its save would be: the entry,
// and the rescue files with it, go only once both are in.
void become(Waiting& waiting, rescue_file::Entry entry, catalog::Store* store, const std::filesystem::path& photo);

class Server {
public:
    Server(std::filesystem::path folder, Ui ui, std::shared_ptr<const std::atomic<bool>> quit_asked)
        : folder_(std::move(folder)),
          ui_(std::move(ui)),
          places_(rescue_file::places_for(folder_)),
          quit_asked_(std::move(quit_asked)) {}
    // Served to the end (every sender gone): no quit is left to need the note's room.
    ~Server() {
        if (note_room_) rescue_file::release_note_room(*note_room_);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // The open at start: for writing, else for reading; then what the last quit kept is taken in,
    // and everything is said in one notice. A catalog held by a quitting program is waited for
    // while `quitting` (which holds the requests that come meanwhile) says no quit has begun.
    void open(const std::function<bool(std::chrono::milliseconds)>& quitting);

    void serve(StoreRequest::Load& load) { std::move(load.reply).send(shown_edit(load.path)); }
    // The asker inflates the fills: read to their headers here, they are whole in the text.
    void serve(StoreRequest::Read& read);

    // The marks of a folder's photos as they show, read in one go: a read transaction keeps the
    // database's pages for all of them.
    void serve(StoreRequest::LoadMarks& load);

    // The photo's edit as it shows: one that waits to be written, else the saved one, with the
    // marks that wait.
    // Read `header_only` with `fills_text`, an edit that holds fills comes with the text the asker
    // reads it from whole.
    std::optional<vantrel_core::edit::Edit> shown_edit(const std::filesystem::path& path,
                                   vantrel_core::edit::FillReading reading = vantrel_core::edit::FillReading::whole,
                                   std::string* fills_text = nullptr);

    // The history as the photo shows it: one that waits to be written is newer than the stored one.
    void serve(StoreRequest::LoadHistory& load);

    // A save counts only once it is written: one that fails stays waiting, replaced by a later
    // save of the same photo, and is written again with the next save, the flush and a timer.
    void serve(StoreRequest::Save& save);
    // Marks wait like saves; a batch that can't be written is said once, for all of its photos.
    // A burst of them (keys pressed in a row on a selection) is written at once.
    void serve(std::vector<StoreRequest::Mark*>& marks);
    void serve(StoreRequest::Mark& mark);
    // A change of marks that came while a long request is written, journaled at once as one line
    // (see marks_ahead.cpp), or copied for a kill when the journal refuses it; it is written in
    // its turn. None when neither could be.
    enum class Ahead { journaled, copied };
    std::optional<Ahead> journal_marks_ahead(StoreRequest::Mark& mark);
    // What a long request calls every so often to look at the requests that came meanwhile.
    void set_queue_look(std::function<void()> look) { look_at_queue_ = std::move(look); }
    // The look, once `look_every` has passed since the last.
    void look_now();
    // Marks made while the start waits for a catalog another window holds: they show, and a copy
    // outside the catalog's folder keeps them through a kill until the catalog takes them.
    void hold(StoreRequest::Mark& mark);
    // An edit made then is copied the same way; it is served, in its turn, once the wait is over.
    void hold(const StoreRequest::Save& save);
    // A batch whose change (marks, pasted settings) still waits is said once, for all of its
    // photos: also when it went into an edit that waited already.
    void say_not_saved(const std::vector<std::filesystem::path>& paths, std::string_view what);
    void serve(StoreRequest::History& keep);

    void serve(StoreRequest::Paste& paste);

    void serve(StoreRequest::Flush& flush);
    void serve(StoreRequest::Run& run);
    void serve(StoreRequest::KeepInFolders& keep);

    // A journal the start left for later is taken in once requests pause after the first read
    // (the first screen is up: the pause before the window asks is no sign of it), or a few
    // seconds after that whatever comes; what it finds is said as an open's.
    // After a quit began the journal waits for the next start.
    bool open_waits() const { return store_ && store_->catalog.journal_waits && !quit_asked(); }
    bool open_may_finish() const { return open_waits() && asked_at_; }
    bool open_waited_long() const;
    void asked();
    void finish_open();

    void count_lost_save() { ++saves_lost_; }
    bool has_news() const;

    // Whether something is left to try again without a request: edits that wait, or a catalog
    // that another window held or that could only be read.
    bool wants_retry() const { return !pending_.empty() || in_use_ || (store_ && store_->catalog.read_only); }
    void retry();

    // What the last requests left for the user: one text in the status line, several in a notice.
    // `in_notices`: every text in a notice, as one kept on the status line follows.
    void tell(bool in_notices = false);
    // A notice's title for one text and for more ("{}" the count).
    struct Titles {
        std::string_view one;
        std::string_view many;
    };
    void tell(std::vector<std::string> texts, const Titles& titles, bool in_notice);

private:
    // What one pass over the waiting saves found: the first failure, and the texts it leaves for
    // the status line (told once the pass is final).
    struct Pass {
        std::optional<std::string> first_failure;
        bool first_is_marks = false;  // only a rating or flag of that photo waits
        std::vector<std::string> texts;
        // Changes refused over saved edits that can't be read, by what they were, and their texts.
        catalog::ChangeCount refused;
        std::vector<std::string> refusals;
        bool refused_after_wait = false;  // of a change that waited, as a notice said
    };

    // Writes every waiting save. The status line tells of the failure of `requested` (the save
    // just asked for); a notice tells when saves start to wait and a status when they are all in.
    // Several photos go in one transaction whose journal lines reach the disk with one flush; a
    // batch the database can't commit is written again photo by photo, as if never tried.
    void write_pending(const std::filesystem::path* requested);

    // The batch's changes of marks on photos' saved edits, journaled in one line before any of
    // them is written; their own writes then add no line.
    void journal_marks_first();
    // The stamp of the photo's row, 0 without one; none when it can't be read.
    std::optional<std::int64_t> row_stamp(std::string_view key);

    // One pass over what waits. Within a batch a photo whose writes fail has them undone alone
    // and waits as it did; none when the database gave the batch up.
    std::optional<Pass> write_each(const std::filesystem::path* requested, catalog::WriteBatch* batch);

    // Whether the file at the path is still the photo the waiting edit was made on: a card's
    // names come back with other photos.
    bool is_its_photo(const std::filesystem::path& path, const Waiting& waiting);

    // A change of another photo at the path of one whose edit waits: the waiting edit goes on
    // as an entry of its own, written under its photo's key.
    void keep_apart(const std::filesystem::path& path);
    // What waits for the photo, made ready for a new edit or history in place of an entry: blind
    // where its saved edit couldn't be read, and counted as a change.
    Waiting& take_change(const std::filesystem::path& path);

    bool edits_wait() const;

    // The error text of a failed save, none when it was written. Its warning (the folder file
    // wasn't written) is told at once: the edit itself is in the catalog.
    std::optional<std::string> write_one(const std::filesystem::path& path, Waiting& waiting,
                                         std::vector<std::string>& texts);

public:
    // What the user changed and still waits is copied outside the catalog's folder once no more
    // requests are queued, so that a kill (or a crash) loses none of it; the copy goes once all
    // is written, and at the quit, whose own rescue file takes it over.
    void keep_copy();

    // What the copy for a kill holds of the photo's change `now` (as the quit would keep it): the
    // same (the next start takes it in, so a quit that can't keep it loses nothing), the same edit
    // and marks with an older undo history (only the steps since are lost, not the edit), an older
    // change (the next start brings that back: the change since is what is lost), or nothing.
    enum class Held { none, same, older_history, older };
    Held held_by_copy(const std::filesystem::path& photo, const rescue_file::Entry& now) const;

private:
    void drop_copy();

    // Newer edits of photo folders that a load couldn't write wait like unsaved ones.
    void keep_not_written();

    // At a load, a save or the timer: a catalog that was in use is opened again (its lock is all
    // that is tried); one that failed otherwise, at most every second.
    void try_reopen();

    // A catalog that couldn't be opened for writing is tried again whenever a save waits.
    void reopen_for_writing();

    // Rescue files of earlier quits: written into a writable catalog, shown by one that can only
    // be read. An entry the catalog can't take yet (a full disk) waits like an unsaved edit and
    // shows as the photo's edit; its file goes once each of its entries is in the catalog.
    Rescued take_in_rescued();

    // An entry shown by a catalog that can only be read: it waits for one that can be written.
    void show_read_only(rescue_file::Entry entry, Rescued& rescued);

    // Removes the rescue files whose entries are all in the catalog now. One that can't be
    // removed is said once: the starts after it find nothing new in it and say nothing.
    void settle_rescue_files();

    // What the last quit noted about edits it couldn't keep, or kept only in photo folders.
    static void add_notes(Rescued& rescued, std::vector<rescue_file::Note> notes);

    // An entry nobody changed since it was taken in from a rescue file that is still there is
    // kept already: the quit keeps it again, but loses nothing when no place takes it.
    bool kept_already(const Waiting& waiting) const;

    std::vector<rescue_file::Entry> entries_to_rescue(std::vector<std::filesystem::path>* kept_paths,
                                                      bool only_new = false);

    // Whether the catalog's journal holds the entry's edit: its save failed after the journal
    // took it, so the next open writes it.
    bool in_journal(const rescue_file::Entry& entry) const;

    // Asked before a quit: where the quit would keep what waits, and the photos whose edits no
    // place would take now.
    void would_keep(FlushAck& ack);

    // At quit: what still waits is kept outside the catalog's folder; what no place took, and
    // what only photo folders took, is noted for the next start.
    void rescue(FlushAck& ack);

public:
    // Remembered for a catalog that opens later.
    void set_keep_edits_in_folders(bool keep) { keep_edits_in_folders_ = keep; }

private:
    std::optional<catalog::Store> store_;
    std::filesystem::path folder_;
    Ui ui_;
    rescue_file::Places places_;
    // Set by the handle once a quit began (see EditStore::ask_to_quit); none in tests that
    // never quit.
    std::shared_ptr<const std::atomic<bool>> quit_asked_;
    bool quit_asked() const { return quit_asked_ && quit_asked_->load(); }
    const std::atomic<bool>* stop() const { return quit_asked_.get(); }
    std::string open_failure_;
    bool in_use_ = false;
    bool keep_edits_in_folders_ = false;
    std::chrono::steady_clock::time_point next_reopen_{};
    std::uint64_t saves_lost_ = 0;
    std::map<std::filesystem::path, Waiting> pending_;
    // Edits made while the start waits for a held catalog, until they are served.
    std::map<std::filesystem::path, vantrel_core::edit::Edit> held_edits_;
    std::set<std::filesystem::path> unread_;
    // Rescue files taken in and not removed yet, with whether this session wrote any of them.
    std::map<std::filesystem::path, bool> rescue_files_;
    std::set<std::filesystem::path> damaged_files_;  // of them, those with damaged lines
    // Photos whose last change the last quit lost while a copy held an older one (its notes).
    std::set<std::string> older_paths_;
    std::set<std::filesystem::path> told_damaged_;   // damaged files said, once each
    // Where each damaged file was kept: its new name, or its own when it couldn't be set aside.
    std::map<std::filesystem::path, std::filesystem::path> kept_as_;
    std::set<std::filesystem::path> shared_files_;   // holding lines of another catalog too
    std::set<std::filesystem::path> left_in_place_;  // never removed, not read again this session
    bool waiting_told_ = false;
    // Photos whose change failed and was written since the failure was told, by what it was.
    std::map<std::filesystem::path, catalog::ChangeKind> saved_after_failure_;
    // Of them, those refused instead: their saved edits can't be read.
    std::map<std::filesystem::path, catalog::ChangeKind> refused_after_failure_;
    // Changes of the user's served, and how many of them the copy for a kill holds.
    std::uint64_t changes_ = 0;
    std::uint64_t copied_ = 0;
    std::optional<std::filesystem::path> copy_;
    // What it holds of each photo, as it was written there.
    std::map<std::filesystem::path, rescue_file::Entry> copy_holds_;
    std::optional<std::filesystem::path> note_room_;  // room kept for the quit's note
    std::chrono::steady_clock::time_point opened_at_{};
    std::optional<std::chrono::steady_clock::time_point> asked_at_;
    std::function<void()> look_at_queue_;
    std::chrono::steady_clock::time_point next_look_{};
    // A long request's writes look at the queue as they go.
    void arm_look();
    // The changes of marks journaled ahead (their ids) that have been served.
    std::uint64_t served_ahead_ = 0;
    std::uint64_t next_ahead_id_ = 1;
    // The copy for a kill of the marks the journal refused while a request was written, and of
    // every change of marks after them until all are written: the next start takes it in over
    // the journal, so it holds each photo's marks as the last change left them.
    struct CopiedMarks {
        std::string key;
        catalog::Marks marks;
    };
    std::map<std::string, CopiedMarks> copy_marks_;  // by photo
    std::optional<std::filesystem::path> ahead_copy_;
    bool copy_ahead(const catalog::MarksChange& change);
    // The marks served that weren't seen ahead, copied there too while the copy is kept.
    void copy_served(const std::vector<StoreRequest::Mark*>& marks);
    // Marks whose writes failed (a journal that can't take their line), copied at once: the copy
    // kept while nothing is asked comes only once the queue is empty.
    void copy_refused();
    void drop_ahead_copy();
};


}  // namespace vantrel_store::thread
