#include "store/thread/run.hpp"

#include "base/log.hpp"
#include "base/thread.hpp"
#include "store/catalog/damage.hpp"
#include "store/catalog/rescue_file.hpp"
#include "store/catalog/set_aside.hpp"
#include "store/catalog/waiting.hpp"
#include "store/catalog/write_batch.hpp"
#include "store/file_io.hpp"
#include "store/fingerprint.hpp"
#include "store/thread/open_texts.hpp"
#include "store/thread/start_texts.hpp"
#include "store/time.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <map>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <set>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

namespace vantrel_store::thread {
namespace {

using vantrel_core::edit::Edit;
namespace rescue_file = catalog::rescue_file;

// A catalog held by a program that is still quitting is let go of within its flush.
constexpr auto in_use_wait = std::chrono::seconds(15);
// How long the thread waits for more requests before it tells what the last ones found.
constexpr auto tell_after = std::chrono::milliseconds(300);
// Marks that follow each other within the gap (keys pressed in a row) are written together, for
// at most this long.
constexpr auto burst_gap = std::chrono::milliseconds(20);
constexpr auto burst_at_most = std::chrono::milliseconds(100);
// A journal left for after the start is taken in at the latest this long after the first request
// (the first screen's), or after the open when nothing asks.
constexpr auto finish_open_after = std::chrono::seconds(5);
constexpr auto finish_open_unasked = std::chrono::seconds(30);
// Before that, once requests have paused this long: the first screen's thumbnails are drawn by
// then and have given their memory back, which a large line's take-in needs.
constexpr auto finish_open_pause = std::chrono::seconds(1);
// How often edits that wait, and a catalog that was in use or could only be read, are tried again.
constexpr auto retry_after = std::chrono::seconds(3);

bool in_use(const base::Error& error) {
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
void become(Waiting& waiting, rescue_file::Entry entry, catalog::Store* store, const std::filesystem::path& photo) {
    bool beyond = false;
    if (!entry.history && waiting.history) {
        beyond = !waiting.entry || waiting.beyond_files;
        auto before = catalog::rescue_entry(store, photo, waiting);
        if (before && before->history) {
            entry.history = std::move(before->history);
            entry.history_at = before->history_at;
        } else {
            entry.history = waiting.history->json;
            entry.history_at = catalog::next_stamp(entry.record.updated_at, now_ms());
        }
    }
    auto files = std::move(waiting.from_files);
    auto earlier = std::move(waiting.earlier);
    auto marks = std::move(waiting.marks);
    static_cast<catalog::WaitingEdit&>(waiting) = catalog::waiting_for(std::move(entry));
    waiting.from_files = std::move(files);
    waiting.earlier = std::move(earlier);
    waiting.beyond_files = beyond;
    // Marks the user set meanwhile go onto the entry's edit.
    if (marks) catalog::add_marks(waiting, *marks);
}

// Whether a request asks what waits before a quit, or is the quit's flush: a start still
// waiting for a held catalog gives up then, so that what is queued can be kept.
bool is_quitting(const StoreRequest& request) {
    const auto* flush = std::get_if<StoreRequest::Flush>(&request.value);
    return flush != nullptr && (flush->rescue || flush->then);
}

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
    void open(const std::function<bool(std::chrono::milliseconds)>& quitting) {
        auto opened = catalog::Catalog::open_for_start(folder_, stop());
        const auto waited_until = std::chrono::steady_clock::now() + in_use_wait;
        bool said_wait = false;
        while (!opened && in_use(opened.error()) && std::chrono::steady_clock::now() < waited_until) {
            // Photos wait to load meanwhile: the window says why while it lasts.
            if (!said_wait && ui_.waiting_for_catalog) {
                said_wait = true;
                ui_.waiting_for_catalog(fmt::format("The catalog is in use by another VANTReL window: waiting up to "
                                                    "{} s for it to be let go",
                                                    std::chrono::duration_cast<std::chrono::seconds>(in_use_wait).count()));
            }
            if (quitting(std::chrono::milliseconds(200))) break;
            opened = catalog::Catalog::open_for_start(folder_, stop());
        }
        opened_at_ = std::chrono::steady_clock::now();
        if (said_wait) ui_.waiting_for_catalog({});
        OpenReport report;
        if (opened) {
            store_.emplace(std::move(*opened));
        } else {
            base::log::error(log_target, "Edit catalog unavailable: {}", opened.error().full());
            report.failure = opened.error().full();
            open_failure_ = *report.failure;
            in_use_ = in_use(opened.error());
            // What can still be read shows: the photos keep their edits, though none can be saved.
            if (catalog::read_only_may_help(opened.error())) {
                auto readable = catalog::Catalog::open_read_only(folder_);
                if (readable) {
                    base::log::info(log_target, "Edit catalog opened read-only");
                    store_.emplace(std::move(*readable));
                } else {
                    base::log::warn(log_target, "Edit catalog unreadable too: {}", readable.error().full());
                }
            }
        }
        report.catalog = store_ ? &store_->catalog : nullptr;
        // The notice says the damage in plain words; SQLite's report is kept here.
        if (store_ && store_->catalog.damage_found)
            base::log::warn(log_target, "The catalog's check found {}: {}", damage_summary(*store_->catalog.damage_found),
                            *store_->catalog.damage_found);
        // The notes first: they tell which photos a copy brings back older than the quit left them.
        // A quit that began leaves them, and the rescue files, to the next start.
        auto notes = quit_asked() ? std::vector<rescue_file::Note>{} : rescue_file::take_notes(places_);
        for (const auto& note : notes) older_paths_.insert(note.older_paths.begin(), note.older_paths.end());
        report.rescued = take_in_rescued();
        add_notes(report.rescued, std::move(notes));
        if (!store_ && in_use_ && ui_.edits_hidden) ui_.edits_hidden(true);
        if (auto notice = open_notice(report); notice && ui_.show_notice)
            ui_.show_notice(std::move(notice->title), std::move(notice->text));
        if (!report.catalog) return;
        // A start on a full disk said that edits can't be saved, or that rescued ones wait: the
        // first save that fails says no more.
        if (full_disk_paragraph(*report.catalog) || report.rescued.waiting + report.rescued.marks_waiting > 0 ||
            !report.rescued.unkeyed_names.empty())
            waiting_told_ = true;
        if (auto status = backup_status(*report.catalog); status && ui_.show_status) ui_.show_status(std::move(*status));
        // Marks made while the start waited go in as soon as the catalog can take them.
        if (store_ && !store_->catalog.read_only && !pending_.empty()) write_pending(nullptr);
    }

    void serve(StoreRequest::Load& load) { std::move(load.reply).send(shown_edit(load.path)); }
    // The asker inflates the fills: read to their headers here, they are whole in the text.
    void serve(StoreRequest::Read& read) {
        ReadEdit answer;
        answer.edit = shown_edit(read.path, vantrel_core::edit::FillReading::header_only, &answer.text);
        std::move(read.reply).send(std::move(answer));
    }

    // The marks of a folder's photos as they show, read in one go: a read transaction keeps the
    // database's pages for all of them.
    void serve(StoreRequest::LoadMarks& load) {
        std::vector<std::optional<catalog::Marks>> marks;
        marks.reserve(load.paths.size());
        const bool read_all = store_ && !store_->catalog.read_only &&
                              store_->catalog.connection.execute_batch("BEGIN;").has_value();
        for (const auto& path : load.paths) {
            // Only the marks are wanted: fills are read to their headers, not inflated.
            auto edit = shown_edit(path, vantrel_core::edit::FillReading::header_only);
            if (!edit) {
                marks.emplace_back();
                continue;
            }
            catalog::Marks m;
            m.rating = edit->rating;
            m.flag = edit->flag;
            marks.push_back(m);
        }
        if (read_all && store_ && sqlite3_get_autocommit(store_->catalog.connection.handle()) == 0)
            (void)store_->catalog.connection.execute_batch("COMMIT;");
        std::move(load.reply).send(std::move(marks));
    }

    // The photo's edit as it shows: one that waits to be written, else the saved one, with the
    // marks that wait.
    // Read `header_only` with `fills_text`, an edit that holds fills comes with the text the asker
    // reads it from whole.
    std::optional<Edit> shown_edit(const std::filesystem::path& path,
                                   vantrel_core::edit::FillReading reading = vantrel_core::edit::FillReading::whole,
                                   std::string* fills_text = nullptr) {
        std::optional<Edit> answer;
        // An edit that is still waiting to be written is the photo's edit for now, with the marks
        // that wait: the library and the editor show what the user set.
        const Waiting* waits = nullptr;
        if (auto waiting = pending_.find(path); waiting != pending_.end() && is_its_photo(path, waiting->second)) {
            waits = &waiting->second;
            if (waits->edit_waits()) return catalog::with_waiting_marks(*waits, *waits->edit);
        }
        // A catalog another window held may be free now: its saved edits show from this load on.
        if (!store_ || in_use_) try_reopen();
        bool read = false;
        const bool outline = reading == vantrel_core::edit::FillReading::header_only;
        std::optional<catalog::OutlineMemo::Outline> kept;
        // The stamp is asked only of a photo with an outline kept: a folder's marks don't pay it.
        if (store_ && outline && !fills_text && store_->outlines.holds(path))
            if (const auto stamp = catalog::outline_stamp(store_->catalog, path)) kept = store_->outlines.find(path, *stamp);
        if (kept) {
            // Only whether it reads and its marks are asked: the large text read last stands.
            answer = std::move(kept->edit);
            read = kept->readable;
        } else if (store_) {
            // A stored edit this build can't read shows as the default edit with its marks.
            auto loaded = catalog::Catalog::load_edit_to_show(*store_, path, reading);
            if (loaded) {
                answer = std::move(loaded->edit);
                read = !loaded->unreadable;
                if (outline && loaded->text.size() >= catalog::OutlineMemo::large_text)
                    if (const auto stamp = catalog::outline_stamp(store_->catalog, path))
                        store_->outlines.keep(path, loaded->text.size(), *stamp, {answer, read});
                if (fills_text) *fills_text = std::move(loaded->text);
            } else {
                base::log::warn(log_target, "No saved edit for {}: {}", catalog::path_text(path),
                                loaded.error().full());
            }
            keep_not_written();
        }
        // A photo shown without its saved edit because none could be read, or from a catalog read
        // without its log (its newest edits may be missing): what is made of it must not replace
        // the saved edit later.
        // Fills read to their headers only don't vouch for the whole edit: such a read never
        // clears what a whole one found.
        if (!read || (store_ && store_->catalog.read_without_log)) unread_.insert(path);
        else if (reading == vantrel_core::edit::FillReading::whole || fills_text) unread_.erase(path);
        // The load may have let what waited be written (a catalog open again).
        if (auto waiting = pending_.find(path); waits && waiting != pending_.end())
            answer = catalog::with_waiting_marks(waiting->second, std::move(answer));
        return answer;
    }

    // The history as the photo shows it: one that waits to be written is newer than the stored one.
    void serve(StoreRequest::LoadHistory& load) {
        if (auto waiting = pending_.find(load.path); waiting != pending_.end() && waiting->second.history &&
                                                     is_its_photo(load.path, waiting->second)) {
            std::move(load.reply).send(waiting->second.history);
            return;
        }
        std::optional<catalog::StoredHistory> history;
        if (store_) {
            auto fingerprint = store_->catalog.fingerprint_of(load.path);
            auto loaded = fingerprint ? store_->catalog.load_history(*fingerprint)
                                      : base::Result<std::optional<catalog::StoredHistory>>(
                                            std::unexpected(fingerprint.error()));
            if (loaded)
                history = std::move(*loaded);
            else
                base::log::warn(log_target, "No edit history for {}: {}", catalog::path_text(load.path),
                                loaded.error().full());
        }
        std::move(load.reply).send(std::move(history));
    }

    // A save counts only once it is written: one that fails stays waiting, replaced by a later
    // save of the same photo, and is written again with the next save, the flush and a timer.
    void serve(StoreRequest::Save& save) {
        keep_apart(save.path);
        auto& waiting = pending_[save.path];
        catalog::replace_entry(waiting);
        waiting.edit = std::move(save.edit);
        waiting.blind = waiting.blind || unread_.contains(save.path);
        ++changes_;
        // Marks set before the change go with it; beside a blind one they wait for the saved edit.
        if (waiting.marks && !waiting.blind) {
            waiting.marks->apply(*waiting.edit);
            waiting.marks.reset();
        }
        write_pending(&save.path);
    }
    // Marks wait like saves; a batch that can't be written is said once, for all of its photos.
    // A burst of them (keys pressed in a row on a selection) is written at once.
    void serve(std::vector<StoreRequest::Mark*>& marks) {
        for (auto* mark : marks) {
            for (const auto& text : mark->paths) {
                std::filesystem::path path(text);
                keep_apart(path);
                catalog::add_marks(pending_[path], mark->marks);
            }
            ++changes_;
        }
        write_pending(nullptr);
        if (pending_.empty()) return;
        // Each as it was asked: the status line ends with the last.
        for (auto* mark : marks) {
            std::vector<std::filesystem::path> paths(mark->paths.begin(), mark->paths.end());
            const bool one = paths.size() == 1;
            say_not_saved(paths, mark->marks.rating ? (mark->marks.flag ? (one ? "rating and flag" : "ratings and flags")
                                                                        : (one ? "rating" : "ratings"))
                                                    : (one ? "flag" : "flags"));
        }
    }
    void serve(StoreRequest::Mark& mark) {
        std::vector<StoreRequest::Mark*> one{&mark};
        serve(one);
    }
    // Marks made while the start waits for a catalog another window holds: they show, and a copy
    // outside the catalog's folder keeps them through a kill until the catalog takes them.
    void hold(StoreRequest::Mark& mark) {
        for (const auto& text : mark.paths) catalog::add_marks(pending_[std::filesystem::path(text)], mark.marks);
        ++changes_;
        keep_copy();
    }
    // A batch whose change (marks, pasted settings) still waits is said once, for all of its
    // photos: also when it went into an edit that waited already.
    void say_not_saved(const std::vector<std::filesystem::path>& paths, std::string_view what) {
        std::size_t left = 0;
        const std::filesystem::path* first = nullptr;
        for (const auto& path : paths) {
            auto it = pending_.find(path);
            if (it == pending_.end() || it->second.kind() == catalog::ChangeKind::none) continue;
            if (left++ == 0) first = &it->first;
        }
        if (left == 0) return;
        const auto& cause = pending_.at(*first).cause;
        on_catalog_event(ui_, left == 1 ? fmt::format("Couldn't save the {} of {}: {}", what, catalog::path_text(*first),
                                                      cause)
                                        : fmt::format("Couldn't save the {} of {} photos: {}", what, left, cause));
    }
    void serve(StoreRequest::History& keep) {
        if (keep.unwritten) keep.history = catalog::StoredHistory{keep.unwritten->to_json()};
        keep_apart(keep.path);
        auto& waiting = pending_[keep.path];
        catalog::replace_entry(waiting);
        waiting.history = std::move(keep.history);
        waiting.blind = waiting.blind || unread_.contains(keep.path);
        ++changes_;
        write_pending(&keep.path);
    }

    void serve(StoreRequest::Paste& paste) {
        std::vector<std::pair<std::filesystem::path, base::Error>> failed;
        for (const auto& path : paste.paths) {
            keep_apart(path);
            std::optional<Edit> current;
            bool read = false;
            auto waiting = pending_.find(path);
            if (waiting != pending_.end() && waiting->second.edit_waits()) {
                current = catalog::with_waiting_marks(waiting->second, *waiting->second.edit);
                read = !waiting->second.blind;
            } else {
                if (!store_ || in_use_) try_reopen();
                std::optional<Edit> saved;
                if (store_) {
                    auto loaded = catalog::Catalog::load_edit(*store_, path);
                    if (!loaded) {
                        failed.emplace_back(path, loaded.error());
                        continue;
                    }
                    saved = std::move(*loaded);
                    read = !store_->catalog.read_without_log;
                    keep_not_written();
                    waiting = pending_.find(path);
                }
                current = waiting != pending_.end() ? catalog::with_waiting_marks(waiting->second, std::move(saved))
                                                    : std::move(saved);
            }
            Edit pasted = current.value_or(Edit::defaults());
            if (paste.tools.paste_groups) paste.tools.paste_groups(pasted, paste.source);
            // A step in the history the photo has: the one that waits, else the stored one.
            std::optional<catalog::StoredHistory> history;
            if (waiting != pending_.end() && waiting->second.history) history = waiting->second.history;
            else if (store_)
                if (auto key = store_->catalog.fingerprint_of(path))
                    if (auto stored = store_->catalog.load_history(*key); stored && *stored) history = **stored;
            if (history && paste.tools.record_step) history = paste.tools.record_step(*history, pasted, now_ms());
            else history.reset();
            auto& into = pending_[path];
            catalog::replace_entry(into);
            into.edit = std::move(pasted);
            into.blind = into.blind || !read;
            if (!into.blind) into.marks.reset();  // set in the pasted edit
            if (history) into.history = std::move(*history);
        }
        ++changes_;
        write_pending(nullptr);
        if (paste.done) paste.done(std::move(failed));
        // After the paste's own word, so that the status line ends with it.
        say_not_saved(paste.paths, "pasted settings");
    }

    void serve(StoreRequest::Flush& flush) {
        write_pending(nullptr);
        FlushAck ack;
        if (flush.rescue) rescue(ack);
        else if (flush.then) would_keep(ack);
        // At quit: the process ends without closing the catalog, so its log is merged into the
        // database file now, which then holds everything alone.
        if (flush.merge_log && store_ && !store_->catalog.read_only) {
            // A merge the quit left undone waits for the next open, which takes the journals in
            // before its first screen: the session isn't marked merged.
            if (store_->catalog.connection.merge_left())
                base::log::info(log_target, "The catalog's log is merged at the next start: a quit came during a large write");
            else if (auto r = catalog::checkpoint(store_->catalog.connection); !r)
                base::log::warn(log_target, "The catalog's log wasn't merged at quit: {}", r.error().full());
            else if (pending_.empty())
                store_->catalog.lock.mark(catalog::SessionMark::merged);
        }
        for (const auto& [path, waiting] : pending_) {
            const auto kind = waiting.kind();
            if (kind == catalog::ChangeKind::none) continue;
            ++(kind == catalog::ChangeKind::edit ? ack.waiting : ack.marks_waiting);
            if (ack.cause.empty()) ack.cause = waiting.cause;
        }
        ack.saves_lost = saves_lost_;
        // The question before a quit only asks: the quit's own flush still counts what was lost.
        if (!flush.then || flush.rescue) saves_lost_ = 0;
        if (flush.then) flush.then(ack);
        std::move(flush.done).send(std::move(ack));
    }
    void serve(StoreRequest::Run& run) {
        auto closure = std::move(run.closure);
        if (store_) {
            store_->waiting = {};
            for (const auto& [path, waiting] : pending_) store_->waiting.add(waiting.kind());
        }
        if (closure) closure(store_);
        if (store_) keep_edits_in_folders_ = store_->keep_edits_in_folders;
        keep_not_written();
    }
    void serve(StoreRequest::KeepInFolders& keep) {
        keep_edits_in_folders_ = keep.keep;
        if (!store_) return;
        store_->keep_edits_in_folders = keep.keep;
        store_->warned_folders.clear();
    }

    // A journal the start left for later is taken in once requests pause after the first read
    // (the first screen is up: the pause before the window asks is no sign of it), or a few
    // seconds after that whatever comes; what it finds is said as an open's.
    // After a quit began the journal waits for the next start.
    bool open_waits() const { return store_ && store_->catalog.journal_waits && !quit_asked(); }
    bool open_may_finish() const { return open_waits() && asked_at_; }
    bool open_waited_long() const {
        const auto now = std::chrono::steady_clock::now();
        return open_waits() && (asked_at_ ? now - *asked_at_ > finish_open_after : now - opened_at_ > finish_open_unasked);
    }
    void asked() {
        if (!asked_at_) asked_at_ = std::chrono::steady_clock::now();
    }
    void finish_open() {
        if (!open_waits()) return;
        auto& catalog = store_->catalog;
        const auto began = std::chrono::steady_clock::now();
        if (auto r = catalog.finish_open(stop()); !r) {
            base::log::error(log_target, "The edit journal wasn't taken in: {}", r.error().full());
            on_catalog_event(ui_, fmt::format("The catalog's edit journal couldn't be taken in ({}): it is kept for "
                                              "the next start",
                                              r.error().full()));
            return;
        }
        base::log::info(log_target, "The edit journal of the last session taken in after the start, in {} ms",
                        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began)
                            .count());
        // Said at the open already: the full disk, and edits lost with the log.
        const auto full = std::exchange(catalog.disk_full, std::nullopt);
        const auto lost = std::exchange(catalog.lost_session, std::nullopt);
        OpenReport report;
        report.catalog = &catalog;
        auto notice = open_notice(report);
        catalog.disk_full = full;
        catalog.lost_session = lost;
        if (notice && ui_.show_notice) ui_.show_notice(std::move(notice->title), std::move(notice->text));
        if (auto status = backup_status(catalog); status && ui_.show_status) ui_.show_status(std::move(*status));
        if (catalog.journal_records_added != 0 && ui_.edits_changed) ui_.edits_changed();
    }

    void count_lost_save() { ++saves_lost_; }
    bool has_news() const {
        return store_ && (!store_->to_tell.empty() || !store_->unreadable_to_tell.empty() ||
                          !store_->unreadable_edits_to_tell.empty());
    }

    // Whether something is left to try again without a request: edits that wait, or a catalog
    // that another window held or that could only be read.
    bool wants_retry() const { return !pending_.empty() || in_use_ || (store_ && store_->catalog.read_only); }
    void retry() {
        if (pending_.empty()) try_reopen();
        else write_pending(nullptr);
    }

    // What the last requests left for the user: one text in the status line, several in a notice.
    void tell() {
        if (!store_) return;
        tell(std::exchange(store_->to_tell, {}), "{} damaged edits restored");
        tell(std::exchange(store_->unreadable_to_tell, {}), "{} edits in photo folders can't be read");
        tell(std::exchange(store_->unreadable_edits_to_tell, {}), "{} saved edits can't be read");
    }
    void tell(std::vector<std::string> texts, std::string_view title) {
        if (texts.empty()) return;
        if (texts.size() == 1) return on_catalog_event(ui_, std::move(texts.front()));
        std::string lines;
        for (const auto& text : texts) {
            base::log::error(editor_log_target, "{}", text);
            lines += (lines.empty() ? "" : "\n") + text;
        }
        if (ui_.show_notice) ui_.show_notice(fmt::format(fmt::runtime(title), texts.size()), std::move(lines));
    }

private:
    // What one pass over the waiting saves found: the first failure, and the texts it leaves for
    // the status line (told once the pass is final).
    struct Pass {
        std::optional<std::string> first_failure;
        bool first_is_marks = false;  // only a rating or flag of that photo waits
        std::vector<std::string> texts;
    };

    // Writes every waiting save. The status line tells of the failure of `requested` (the save
    // just asked for); a notice tells when saves start to wait and a status when they are all in.
    // Several photos go in one transaction whose journal lines reach the disk with one flush; a
    // batch the database can't commit is written again photo by photo, as if never tried.
    void write_pending(const std::filesystem::path* requested) {
        if (pending_.empty()) return;
        reopen_for_writing();
        const bool were_waiting = waiting_told_;
        const auto began = std::chrono::steady_clock::now();
        const auto count = pending_.size();
        std::optional<Pass> pass;
        if (pending_.size() > 1 && store_ && !store_->catalog.read_only) {
            auto before = pending_;
            const auto lost_before = saves_lost_;
            auto warned_before = store_->warned_folders;
            auto saved_before = saved_after_failure_;
            const auto restore = [&] {
                pending_ = std::move(before);
                saves_lost_ = lost_before;
                saved_after_failure_ = std::move(saved_before);
                if (store_) store_->warned_folders = std::move(warned_before);
            };
            try {
                auto batch = catalog::WriteBatch::begin(store_->catalog);
                if (batch) {
                    store_->folder_records_held.emplace();
                    pass = write_each(requested, &*batch);
                    if (pass)
                        if (auto committed = batch->commit(); !committed) {
                            base::log::warn(log_target, "A batch of {} saves is written one by one: {}", before.size(),
                                            committed.error().full());
                            pass.reset();
                        }
                    // The photos' folders' files once each, after the catalog has the batch.
                    if (pass)
                        for (auto& warning : catalog::write_held_folder_records(*store_))
                            pass->texts.push_back(std::move(warning));
                    store_->folder_records_held.reset();
                }
            } catch (...) {
                store_->folder_records_held.reset();
                restore();
                throw;
            }
            if (!pass) restore();
        }
        if (!pass) pass = write_each(requested, nullptr);
        base::log::debug(log_target, "{} waiting saves written in {:.1f} ms, {} still waiting", count,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count(),
                         pending_.size());
        for (auto& text : pass->texts) on_catalog_event(ui_, std::move(text));
        settle_rescue_files();
        if (pass->first_failure && !were_waiting) {
            waiting_told_ = true;
            catalog::ChangeCount waits;
            for (const auto& [path, waiting] : pending_) waits.add(waiting.kind());
            if (ui_.show_notice)
                ui_.show_notice(catalog::capitalized(catalog::changes_plural(waits)) + " can't be saved",
                                fmt::format("{}. The {} is kept in memory and tried again every few seconds and "
                                            "with every change. Closing the window asks first while {} wait, and "
                                            "at any quit they are kept in a rescue file, if a disk has room for it, "
                                            "and saved by the next start.",
                                            *pass->first_failure, pass->first_is_marks ? "rating or flag" : "edit",
                                            pass->first_is_marks ? "ratings, flags or edits" : "edits"));
        } else if (!edits_wait() && were_waiting) {
            waiting_told_ = false;
            catalog::ChangeCount saved;
            for (const auto& [path, kind] : std::exchange(saved_after_failure_, {})) saved.add(kind);
            const auto text = saved.empty() ? std::string("The edits that couldn't be saved are saved now")
                                            : fmt::format("{} that couldn't be saved {} saved now",
                                                          catalog::capitalized(catalog::changes_text(saved)),
                                                          saved.total() == 1 ? "is" : "are");
            if (ui_.show_status) ui_.show_status(text);
            base::log::info(editor_log_target, "{}", text);
        }
    }

    // One pass over what waits. Within a batch a photo whose writes fail has them undone alone
    // and waits as it did; none when the database gave the batch up.
    std::optional<Pass> write_each(const std::filesystem::path* requested, catalog::WriteBatch* batch) {
        Pass pass;
        for (auto it = pending_.begin(); it != pending_.end();) {
            const auto kind = it->second.kind();
            const bool had_failed = !it->second.cause.empty();
            std::optional<Waiting> before;
            std::size_t folder_rows_before = 0;
            if (batch) {
                before = it->second;
                if (store_ && store_->folder_records_held) folder_rows_before = store_->folder_records_held->size();
                if (!batch->begin_photo()) return std::nullopt;
            }
            auto error = write_one(it->first, it->second, pass.texts);
            if (!error) {
                if (batch) batch->keep_photo();
                // Said with the rest once all of it is in, as what it is.
                if (had_failed && kind != catalog::ChangeKind::none) {
                    auto& saved = saved_after_failure_[it->first];
                    if (saved != catalog::ChangeKind::edit) saved = kind;
                }
                it = pending_.erase(it);
                continue;
            }
            if (batch) {
                batch->undo_photo();
                if (store_ && store_->folder_records_held) {
                    auto& held = *store_->folder_records_held;
                    held.erase(held.begin() + static_cast<std::ptrdiff_t>(folder_rows_before), held.end());
                }
                if (!batch->intact()) return std::nullopt;
                it->second = std::move(*before);
            }
            const auto text = fmt::format("Couldn't save the {} of {}: {}",
                                          it->second.only_marks_wait() ? "rating or flag" : "edit",
                                          catalog::path_text(it->first), *error);
            it->second.cause = *error;
            const bool changes = it->second.edit || it->second.waiting_marks();
            if (requested != nullptr && *requested == it->first && it->second.edit) pass.texts.push_back(text);
            // Known by its content, the photo keeps its edit while its file is gone (a card taken
            // out): the key is kept for the quit, which can't read the file any more.
            // Without a catalog the file itself is hashed.
            if (!it->second.fingerprint) {
                auto key = store_ ? store_->catalog.fingerprint_of(it->first) : fingerprint::fingerprint_file(it->first);
                if (key) it->second.fingerprint = std::move(*key);
            }
            std::error_code ec;
            // Only an open catalog can tell that nothing names the photo: without one the edit
            // waits, and is kept under its path at a quit; so does one kept so at a quit.
            if (!it->second.fingerprint && store_ && !it->second.entry && !std::filesystem::exists(it->first, ec) &&
                !ec) {
                if (changes) {
                    ++saves_lost_;
                    pass.texts.push_back(fmt::format("The {} of {} is lost: its file is gone, and the catalog "
                                                     "never knew it, so nothing can name it",
                                                     it->second.only_marks_wait() ? "rating or flag" : "edit",
                                                     catalog::path_text(it->first)));
                }
                it = pending_.erase(it);
                continue;
            }
            if (!pass.first_failure && changes) {
                pass.first_failure = text;
                pass.first_is_marks = it->second.only_marks_wait();
            }
            ++it;
        }
        return pass;
    }

    // Whether the file at the path is still the photo the waiting edit was made on: a card's
    // names come back with other photos.
    bool is_its_photo(const std::filesystem::path& path, const Waiting& waiting) {
        if (!waiting.fingerprint || !store_) return true;
        auto key = store_->catalog.fingerprint_of(path);
        return !key || *key == *waiting.fingerprint;
    }

    // A change of another photo at the path of one whose edit waits: the waiting edit goes on
    // as an entry of its own, written under its photo's key.
    void keep_apart(const std::filesystem::path& path) {
        auto it = pending_.find(path);
        if (it == pending_.end() || is_its_photo(path, it->second)) return;
        auto entry = catalog::rescue_entry(store_ ? &*store_ : nullptr, path, it->second);
        if (!entry) {
            base::log::error(log_target, "The waiting edit of {} can't be kept apart: {}", catalog::path_text(path),
                             entry.error().full());
            return;
        }
        Waiting apart;
        static_cast<catalog::WaitingEdit&>(apart) = catalog::waiting_for(std::move(*entry));
        apart.from_files = std::move(it->second.from_files);
        apart.earlier = std::move(it->second.earlier);
        apart.cause = std::move(it->second.cause);
        // Never loaded under this name: it only tells the edit apart in what is said of it.
        auto name = path;
        name += fmt::format(" (the photo before it there, {:.8})", *apart.fingerprint);
        pending_.erase(it);
        pending_.insert_or_assign(std::move(name), std::move(apart));
    }

    bool edits_wait() const {
        return std::any_of(pending_.begin(), pending_.end(), [](const auto& p) {
            return p.second.edit.has_value() || p.second.waiting_marks().has_value();
        });
    }

    // The error text of a failed save, none when it was written. Its warning (the folder file
    // wasn't written) is told at once: the edit itself is in the catalog.
    std::optional<std::string> write_one(const std::filesystem::path& path, Waiting& waiting,
                                         std::vector<std::string>& texts) {
        if (!store_) return open_failure_.empty() ? std::string("the catalog isn't open") : open_failure_;
        if (store_->catalog.read_only)
            return fmt::format("the catalog can only be read: {}", open_failure_.empty() ? "it couldn't be opened"
                                                                                         : open_failure_);
        auto saved = catalog::write_waiting(*store_, path, waiting);
        if (!saved) return saved.error().full();
        if (*saved) texts.push_back(std::move(**saved));
        return std::nullopt;
    }

public:
    // What the user changed and still waits is copied outside the catalog's folder once no more
    // requests are queued, so that a kill (or a crash) loses none of it; the copy goes once all
    // is written, and at the quit, whose own rescue file takes it over.
    void keep_copy() {
        if (pending_.empty()) {
            if (note_room_) rescue_file::release_note_room(*std::exchange(note_room_, std::nullopt));
            return drop_copy();
        }
        if (copied_ == changes_) return;
        copied_ = changes_;
        std::vector<std::filesystem::path> paths;
        const auto entries = entries_to_rescue(&paths, true);
        // The photos are hashed once: the next copies take their keys from here.
        for (std::size_t i = 0; i < paths.size(); ++i) {
            auto& waiting = pending_[paths[i]];
            if (!waiting.fingerprint && !entries[i].record.fingerprint.empty())
                waiting.fingerprint = entries[i].record.fingerprint;
        }
        if (entries.empty()) return drop_copy();
        auto written = rescue_file::keep_copy(entries, places_);
        if (!written) {
            base::log::warn(log_target, "What waits couldn't be copied for a kill: {}", written.error().full());
            return;
        }
        drop_copy();
        copy_ = std::move(*written);
        for (std::size_t i = 0; i < paths.size(); ++i) copy_holds_.insert_or_assign(paths[i], entries[i]);
        // Room for the quit's note while this disk has some: a quit on disks full everywhere
        // still names what it loses.
        if (!note_room_) note_room_ = rescue_file::keep_note_room(copy_->parent_path(), places_);
    }

    // What the copy for a kill holds of the photo's change `now` (as the quit would keep it): the
    // same (the next start takes it in, so a quit that can't keep it loses nothing), the same edit
    // and marks with an older undo history (only the steps since are lost, not the edit), an older
    // change (the next start brings that back: the change since is what is lost), or nothing.
    enum class Held { none, same, older_history, older };
    Held held_by_copy(const std::filesystem::path& photo, const rescue_file::Entry& now) const {
        std::error_code ec;
        if (!copy_ || !std::filesystem::exists(*copy_, ec)) return Held::none;
        const auto it = copy_holds_.find(photo);
        if (it == copy_holds_.end()) return Held::none;
        const auto& then = it->second;
        const auto marks_of = [](const rescue_file::Entry& e) {
            return std::pair(e.marks ? e.marks->rating : std::nullopt, e.marks ? e.marks->flag : std::nullopt);
        };
        // The stamps are the copy's and the quit's own: what the photo shows is compared.
        const bool same = then.record.fingerprint == now.record.fingerprint && then.record.edit == now.record.edit &&
                          then.blind == now.blind && marks_of(then) == marks_of(now);
        if (!same) return Held::older;
        return then.history == now.history ? Held::same : Held::older_history;
    }

private:
    void drop_copy() {
        copy_holds_.clear();
        if (!copy_) return;
        std::error_code ec;
        std::filesystem::remove(*copy_, ec);
        copy_.reset();
    }

    // Newer edits of photo folders that a load couldn't write wait like unsaved ones.
    void keep_not_written() {
        if (!store_ || store_->not_written.empty()) return;
        for (auto& [path, record] : std::exchange(store_->not_written, {})) {
            auto& waiting = pending_[path];
            if (waiting.edit) continue;  // a change of the user's is newer
            rescue_file::Entry entry;
            entry.record = std::move(record);
            become(waiting, std::move(entry), &*store_, path);
            waiting.cause = "the catalog couldn't take the edit kept in the photo's folder";
        }
    }

    // At a load, a save or the timer: a catalog that was in use is opened again (its lock is all
    // that is tried); one that failed otherwise, at most every second.
    void try_reopen() {
        const auto now = std::chrono::steady_clock::now();
        if (!in_use_ && now < next_reopen_) return;
        next_reopen_ = now + std::chrono::seconds(1);
        reopen_for_writing();
    }

    // A catalog that couldn't be opened for writing is tried again whenever a save waits.
    void reopen_for_writing() {
        if (store_ && !store_->catalog.read_only) return;
        auto opened = catalog::Catalog::open(folder_);
        if (!opened) {
            open_failure_ = opened.error().full();
            in_use_ = in_use(opened.error());
            return;
        }
        const bool hidden = !store_;
        const bool keep = store_ ? store_->keep_edits_in_folders : keep_edits_in_folders_;
        store_.emplace(std::move(*opened));
        store_->keep_edits_in_folders = keep;
        open_failure_.clear();
        in_use_ = false;
        base::log::info(log_target, "The edit catalog is open for saving again");
        auto rescued = take_in_rescued();
        // What can't be taken in is worth a notice; what was, the status line.
        if (!rescued.unreadable.empty() || !rescued.unkeyed_names.empty() || !rescued.damaged.empty()) {
            Rescued untaken;
            untaken.unreadable = std::move(rescued.unreadable);
            untaken.unkeyed_names = std::move(rescued.unkeyed_names);
            untaken.unkeyed_marks = rescued.unkeyed_marks;
            untaken.damaged = std::move(rescued.damaged);
            auto paragraphs = rescued_paragraphs(untaken);
            std::string text;
            for (const auto& p : paragraphs) text += (text.empty() ? "" : "\n\n") + p.text;
            if (!paragraphs.empty() && ui_.show_notice) ui_.show_notice(paragraphs.front().heading, std::move(text));
        }
        const catalog::ChangeCount saved{rescued.edits, rescued.marks};
        std::string said;
        if (!saved.empty())
            said = fmt::format("{} kept at the last quit {} saved now", catalog::capitalized(catalog::changes_text(saved)),
                               saved.total() == 1 ? "is" : "are");
        // What the last quit lost of them is back as an earlier copy held it.
        if (!rescued.older_names.empty())
            said += fmt::format("{}{} {} back as an earlier copy kept {}", said.empty() ? "" : "; ",
                                names_text(rescued.older_names), rescued.older_names.size() == 1 ? "is" : "are",
                                rescued.older_names.size() == 1 ? "it" : "them");
        if (!said.empty() && ui_.show_status) ui_.show_status(std::move(said));
        if (hidden) {
            if (ui_.edits_hidden) ui_.edits_hidden(false);
            if (ui_.show_status) ui_.show_status("The edit catalog is open: photos show their saved edits");
        }
    }

    // Rescue files of earlier quits: written into a writable catalog, shown by one that can only
    // be read. An entry the catalog can't take yet (a full disk) waits like an unsaved edit and
    // shows as the photo's edit; its file goes once each of its entries is in the catalog.
    Rescued take_in_rescued() {
        Rescued rescued;
        if (!store_) return rescued;
        std::set<std::string> saved_photos, marked_photos, older_photos;
        std::set<std::filesystem::path> waiting_photos, marks_waiting_photos;
        // The damaged files said here, with where they are said to be kept.
        std::vector<std::pair<std::filesystem::path, std::size_t>> said_damaged;
        for (const auto& file : rescue_file::find(places_)) {
            // A quit began: the files not taken in yet stay for the next start.
            if (quit_asked()) break;
            if (rescue_files_.contains(file) || left_in_place_.contains(file) || file == copy_) continue;
            const bool read_only = store_->catalog.read_only;
            catalog::ChangeCount saved, waiting;
            bool wrote = false;  // whether any of its entries changed a row
            // Each entry is taken in as it is read: a large file is never held whole.
            const auto take = [&](rescue_file::Entry entry) {
                if (read_only) return show_read_only(std::move(entry), rescued);
                // Neither written nor waiting: the file, which stays whole, gives it again.
                if (quit_asked()) return;
                const std::filesystem::path photo(entry.record.path);
                const auto kind = catalog::kind_in(store_->catalog, entry);
                const bool marks = kind == catalog::ChangeKind::marks;
                // Written first whatever else waits for the photo: newer-wins keeps the order of
                // edits and histories, and a waiting change of the user's comes after it.
                auto applied = catalog::apply_rescued(*store_, entry, stop());
                if (applied && applied->stopped) {
                    wrote = wrote || applied->changed;
                    return;
                }
                if (applied) {
                    // A photo is counted once, however many files held edits (or marks) of it.
                    wrote = wrote || applied->changed;
                    // A photo whose last change the quit lost is back as an older copy held it:
                    // said with the loss, not as saved.
                    if (older_paths_.contains(entry.record.path)) {
                        if (applied->changed && older_photos.insert(entry.record.path).second)
                            rescued.older_names.push_back(entry.record.file_name);
                    } else if (applied->changed &&
                               (marks ? marked_photos : saved_photos).insert(entry.record.fingerprint).second) {
                        saved.add(kind);
                    }
                    if (applied->told) rescued.told.push_back(std::move(*applied->told));
                    return;
                }
                // What is left of it waits, unless none of it would change the catalog.
                if (!catalog::could_change(store_->catalog, entry)) return;
                const bool left_edit = !entry.record.edit.empty() && !marks;
                const bool unkeyed = entry.record.fingerprint.empty();
                if (unkeyed) {
                    // Its photo can't be read yet: it waits under its path, said apart.
                    if (entry.changes_edit()) {
                        rescued.unkeyed_names.push_back(entry.record.file_name);
                        rescued.unkeyed_marks += marks ? 1 : 0;
                    }
                } else if (rescued.failure.empty()) {
                    rescued.failure = applied.error().full();
                }
                // Each photo once, in the first file that holds it.
                const auto counted = [&] {
                    if (unkeyed) return;
                    if (left_edit && waiting_photos.insert(photo).second) waiting.add(catalog::ChangeKind::edit);
                    else if (marks && marks_waiting_photos.insert(photo).second) waiting.add(kind);
                };
                auto [it, added] = pending_.try_emplace(photo);
                auto& pending = it->second;
                if (added || (pending.entry && pending.entry->record.updated_at <= entry.record.updated_at)) {
                    // Nothing waits, or an older file's entry: this one is the photo's edit now.
                    become(pending, std::move(entry), &*store_, photo);
                    counted();
                } else if (!pending.entry && !pending.earlier) {
                    // A change of the user's waits: this older entry is written before it.
                    pending.earlier = std::move(entry);
                    counted();
                }
                pending.from_files.insert(file);
                pending.cause = applied.error().full();
            };
            std::uint64_t damaged = 0, others = 0;
            std::vector<std::string> damaged_names;
            auto entries = rescue_file::read_each(file, folder_, take, &damaged, &others, &damaged_names, stop());
            // Stopped part way, or after its last entry: the file stays as it is, all of it taken
            // in again at the next start (what is in the catalog already changes nothing).
            if (quit_asked()) {
                left_in_place_.insert(file);
                base::log::info(log_target, "A quit began: the rescue file {} is taken in at the next start",
                                catalog::path_text(file));
                break;
            }
            // Said once, also when a catalog that could only be read takes it in later: the file
            // is set aside with its damaged lines (see settle_rescue_files).
            if (entries && damaged > 0) damaged_files_.insert(file);
            if (entries && damaged > 0 && told_damaged_.insert(file).second) {
                base::log::warn(log_target, "Rescued edits in {}: {} damaged lines", catalog::path_text(file), damaged);
                said_damaged.emplace_back(file, rescued.damaged.size());
                rescued.damaged.push_back(
                    {catalog::path_text(catalog::free_damaged_name(file)), damaged, std::move(damaged_names)});
            }
            // Lines of another catalog are that catalog's to take: the file isn't removed for them.
            if (entries && others > 0) shared_files_.insert(file);
            if (!entries) {
                base::log::warn(log_target, "Rescued edits in {} unreadable: {}", catalog::path_text(file),
                                entries.error().full());
                rescued.unreadable.push_back({catalog::path_text(file), entries.error().full()});
                continue;
            }
            if (read_only) {
                rescued.files.push_back(catalog::path_text(file));
                rescued.read_only = true;
                continue;
            }
            base::log::info(log_target, "Rescued edits in {}: {} saved in the catalog, {} waiting", catalog::path_text(file),
                            catalog::changes_text(saved), catalog::changes_text(waiting));
            rescued.edits += saved.edits;
            rescued.waiting += waiting.edits;
            rescued.marks += saved.marks;
            rescued.marks_waiting += waiting.marks;
            rescue_files_[file] = wrote;
            if (!waiting.empty()) rescued.files.push_back(catalog::path_text(file));
            else if (wrote) rescued.saved_files.push_back(catalog::path_text(file));
        }
        settle_rescue_files();
        // Where the damaged files really are now: set aside, or left where they were.
        for (const auto& [file, at] : said_damaged)
            if (auto kept = kept_as_.find(file); kept != kept_as_.end())
                rescued.damaged[at].file = catalog::path_text(kept->second);
        return rescued;
    }

    // An entry shown by a catalog that can only be read: it waits for one that can be written.
    void show_read_only(rescue_file::Entry entry, Rescued& rescued) {
        if (const auto kind = catalog::kind_in(store_->catalog, entry); kind != catalog::ChangeKind::none) {
            if (entry.record.fingerprint.empty()) {
                rescued.unkeyed_names.push_back(entry.record.file_name);
                rescued.unkeyed_marks += kind == catalog::ChangeKind::marks ? 1 : 0;
            } else {
                ++(kind == catalog::ChangeKind::marks ? rescued.marks_waiting : rescued.waiting);
            }
        }
        std::vector<rescue_file::Entry> one;
        one.push_back(std::move(entry));
        catalog::show_rescued(store_->catalog, one);
    }

    // Removes the rescue files whose entries are all in the catalog now. One that can't be
    // removed is said once: the starts after it find nothing new in it and say nothing.
    void settle_rescue_files() {
        for (auto it = rescue_files_.begin(); it != rescue_files_.end();) {
            const auto& file = it->first;
            const bool waits = std::any_of(pending_.begin(), pending_.end(),
                                           [&](const auto& p) { return p.second.from_files.contains(file); });
            if (waits) {
                ++it;
                continue;
            }
            // A file with damaged lines is kept aside, under a name no start reads again: what
            // can't be read may still help by hand. One that can't be set aside stays where it is,
            // and so does one that holds lines of another catalog: neither is ever removed.
            if (damaged_files_.erase(file) > 0) {
                auto aside = catalog::set_aside(file);
                if (aside) {
                    kept_as_[file] = *aside;
                } else {
                    kept_as_[file] = file;
                    left_in_place_.insert(file);
                    base::log::warn(log_target, "The damaged rescue file {} couldn't be set aside: {}",
                                    catalog::path_text(file), aside.error().full());
                    on_catalog_event(ui_, fmt::format("The rescue file {} with damaged lines couldn't be set aside "
                                                      "({}): it is kept as it is",
                                                      catalog::path_text(file), aside.error().full()));
                }
                it = rescue_files_.erase(it);
                continue;
            }
            if (shared_files_.contains(file)) {
                left_in_place_.insert(file);
                it = rescue_files_.erase(it);
                continue;
            }
            std::error_code ec;
            if (!std::filesystem::remove(file, ec) && ec) {
                base::log::warn(log_target, "The rescue file {} couldn't be removed: {}", catalog::path_text(file),
                                ec.message());
                if (it->second)
                    on_catalog_event(ui_, fmt::format("The edits kept in {} are saved in the catalog, but the file "
                                                      "couldn't be removed ({}): remove it yourself",
                                                      catalog::path_text(file), ec.message()));
            }
            it = rescue_files_.erase(it);
        }
    }

    // What the last quit noted about edits it couldn't keep, or kept only in photo folders.
    static void add_notes(Rescued& rescued, std::vector<rescue_file::Note> notes) {
        for (auto& note : notes) {
            rescued.lost += note.lost;
            rescued.marks_lost += note.marks_lost;
            rescued.histories_lost += note.histories_lost;
            for (auto& name : note.lost_names) rescued.lost_names.push_back(std::move(name));
            rescued.in_photo_folders += note.in_photo_folders;
            rescued.marks_in_photo_folders += note.marks_in_photo_folders;
            for (auto& file : note.photo_folder_files) rescued.photo_folder_files.push_back(std::move(file));
        }
    }

    // An entry nobody changed since it was taken in from a rescue file that is still there is
    // kept already: the quit keeps it again, but loses nothing when no place takes it.
    bool kept_already(const Waiting& waiting) const {
        std::error_code ec;
        return waiting.entry && !waiting.marks && !waiting.beyond_files && !waiting.from_files.empty() &&
               std::all_of(waiting.from_files.begin(), waiting.from_files.end(),
                           [&](const auto& file) { return std::filesystem::exists(file, ec); });
    }

    std::vector<rescue_file::Entry> entries_to_rescue(std::vector<std::filesystem::path>* kept_paths,
                                                      bool only_new = false) {
        std::vector<rescue_file::Entry> entries;
        for (const auto& [path, waiting] : pending_) {
            if (only_new && kept_already(waiting)) continue;
            auto entry = catalog::rescue_entry(store_ ? &*store_ : nullptr, path, waiting);
            if (!entry) {
                base::log::error(log_target, "The edit of {} can't be kept: {}", catalog::path_text(path),
                                 entry.error().full());
                continue;
            }
            entries.push_back(std::move(*entry));
            if (kept_paths) kept_paths->push_back(path);
        }
        return entries;
    }

    // Whether the catalog's journal holds the entry's edit: its save failed after the journal
    // took it, so the next open writes it.
    bool in_journal(const rescue_file::Entry& entry) const {
        if (!store_ || entry.record.edit.empty()) return false;
        const auto& journaled = store_->catalog.journaled_only;
        const auto it = journaled.find(entry.record.fingerprint);
        return it != journaled.end() && it->second == entry.record.edit;
    }

    // Asked before a quit: where the quit would keep what waits, and the photos whose edits no
    // place would take now.
    void would_keep(FlushAck& ack) {
        if (!edits_wait()) return;
        std::vector<std::filesystem::path> paths;
        const auto entries = entries_to_rescue(&paths, true);
        const auto trial =
            rescue_file::try_keep(entries, places_, store_ ? store_->keep_edits_in_folders : keep_edits_in_folders_);
        for (const auto& place : trial.places) ack.would_keep_in.push_back({place.path, place.photo_folder});
        ack.histories_would_be_lost = trial.histories_lost;
        bool copied = false;
        for (const auto i : trial.lost) {
            if (in_journal(entries[i])) continue;
            if (const auto held = held_by_copy(paths[i], entries[i]); held == Held::same || held == Held::older_history) {
                copied = true;
                if (held == Held::older_history) ++ack.histories_would_be_lost;
                continue;
            }
            ack.would_be_lost.push_back(entries[i].record.file_name);
            ack.marks_would_be_lost += entries[i].is_marks() ? 1 : 0;
        }
        if (copied) {
            const auto folder = catalog::path_text(copy_->parent_path());
            if (std::none_of(ack.would_keep_in.begin(), ack.would_keep_in.end(),
                             [&](const auto& place) { return !place.photo_folder && place.path == folder; }))
                ack.would_keep_in.push_back({folder, false});
        }
    }

    // At quit: what still waits is kept outside the catalog's folder; what no place took, and
    // what only photo folders took, is noted for the next start.
    void rescue(FlushAck& ack) {
        std::vector<std::filesystem::path> kept_paths;
        const auto entries = entries_to_rescue(&kept_paths);
        auto kept =
            rescue_file::keep(entries, places_, store_ ? store_->keep_edits_in_folders : keep_edits_in_folders_);
        // What an earlier rescue file still holds isn't lost with this quit, nor what the
        // catalog's journal holds (the next open replays it), nor what the copy for a kill holds
        // (which stays for the next start then).
        bool copy_stays = false;
        for (std::size_t i = kept.lost_paths.size(); i-- > 0;) {
            auto it = pending_.find(kept.lost_paths[i]);
            if (it == pending_.end()) continue;
            const auto at = std::find(kept_paths.begin(), kept_paths.end(), it->first);
            const auto* entry = at != kept_paths.end() ? &entries[static_cast<std::size_t>(at - kept_paths.begin())]
                                                       : nullptr;
            const bool journaled = entry && in_journal(*entry);
            const auto held =
                entry && !kept_already(it->second) && !journaled ? held_by_copy(it->first, *entry) : Held::none;
            copy_stays = copy_stays || held != Held::none;
            // The copy brings back what it held: the change since is lost, and said so. Where it
            // holds the edit and marks as they are, only the undo steps since are.
            if (held == Held::older) kept.older_paths.push_back(entry->record.path);
            if (held == Held::older_history) ++kept.histories_lost;
            if (!kept_already(it->second) && !journaled && held != Held::same && held != Held::older_history) continue;
            kept.lost_paths.erase(kept.lost_paths.begin() + static_cast<std::ptrdiff_t>(i));
            kept.lost_names.erase(kept.lost_names.begin() + static_cast<std::ptrdiff_t>(i));
            --(kept.lost_marks[i] ? kept.marks_lost : kept.lost);
            kept.lost_marks.erase(kept.lost_marks.begin() + static_cast<std::ptrdiff_t>(i));
        }
        (void)rescue_file::note(kept, places_, std::exchange(note_room_, std::nullopt));
        ack.rescued = kept.entries;
        ack.rescued_to = kept.where;
        ack.lost = kept.lost_names;
        ack.marks_lost = kept.marks_lost;
        if (kept.lost == 0 && kept.marks_lost == 0) {
            for (const auto& path : kept_paths) pending_.erase(path);
            if (!copy_stays) drop_copy();
        }
        // What the quit kept or lost is its last word: no copy made after it (a disk with room
        // again once the log is merged) brings back what the quit said was lost.
        copied_ = changes_;
        // Left for the next start, which takes it in like the quit's own rescue file.
        if (copy_stays) {
            copy_.reset();
            copy_holds_.clear();
        }
    }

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
    // Changes of the user's served, and how many of them the copy for a kill holds.
    std::uint64_t changes_ = 0;
    std::uint64_t copied_ = 0;
    std::optional<std::filesystem::path> copy_;
    // What it holds of each photo, as it was written there.
    std::map<std::filesystem::path, rescue_file::Entry> copy_holds_;
    std::optional<std::filesystem::path> note_room_;  // room kept for the quit's note
    std::chrono::steady_clock::time_point opened_at_{};
    std::optional<std::chrono::steady_clock::time_point> asked_at_;
};

}  // namespace

void on_catalog_event(const Ui& ui, std::string text) {
    base::log::error(editor_log_target, "{}", text);
    if (ui.show_status) ui.show_status(std::move(text));
}

std::optional<Notice> open_notice(const OpenReport& report) {
    std::string title;
    std::vector<std::string> paragraphs;
    const auto say = [&](std::string_view heading, std::string text) {
        if (title.empty()) title = heading;
        paragraphs.push_back(std::move(text));
    };
    const auto* catalog = report.catalog;
    if (report.failure) {
        std::string text = fmt::format("The edit catalog couldn't be opened: {}.", *report.failure);
        if (catalog && catalog->read_only && catalog->read_without_log)
            text += " Only its file could be read, without its log: the newest saved edits may not show, and an "
                    "edit made meanwhile never replaces a saved one. New edits are kept in memory, and it is opened "
                    "again every few seconds.";
        else if (catalog && catalog->read_only)
            text += " Its saved edits show; new edits are kept in memory, and it is opened again every few seconds "
                    "and with every change.";
        else if (!catalog)
            text += " Photos show without their saved edits until it opens, and an edit made meanwhile never "
                    "replaces a saved one.";
        say("Edits can't be saved", std::move(text));
    }
    if (catalog && catalog->recovery) {
        const auto& r = *catalog->recovery;
        const std::string source =
            r.restored_from ? fmt::format("its backup {}", catalog::path_text(r.restored_from->filename()))
                            : std::string("scratch (no intact backup was found)");
        const std::string salvaged =
            r.salvaged > 0 ? fmt::format(", with {} read back from the damaged file",
                                         plural(r.salvaged, "edit", "edits"))
                           : std::string();
        const std::string since =
            catalog->journal_records_added > 0
                ? fmt::format(", plus the {} saved since", plural(catalog->journal_records_added, "edit", "edits"))
                : std::string();
        auto text = fmt::format("The catalog was damaged ({}) and has been restored from {}{}{}.",
                                damage_in_words(r.reason), source, salvaged, since);
        // A catalog file that was gone leaves no damaged copy to name.
        if (!r.damaged_copy.empty())
            text += fmt::format(" The damaged file was kept as {}.", catalog::path_text(r.damaged_copy));
        if (!r.unusable_backups.empty() && r.restored_from)
            text += fmt::format(" {} couldn't be used: edits saved between them and the one restored may be missing.",
                                plural(r.unusable_backups.size(), "newer backup", "newer backups"));
        else if (!r.unusable_backups.empty())
            text += fmt::format(" {} couldn't be used either.", plural(r.unusable_backups.size(), "backup", "backups"));
        say("Edits restored", std::move(text));
    }
    if (catalog && catalog->lost_session) say("Edits may be missing", *catalog->lost_session + ".");
    if (catalog)
        for (const auto& kept : catalog->journals_kept_aside) {
            auto paragraph = journal_kept_aside_paragraph(kept);
            say(paragraph.heading, std::move(paragraph.text));
        }
    if (catalog && catalog->damage_found)
        say("The catalog has damage",
            fmt::format("The catalog file has damage: {}. It stays in use, so its edits show and new ones are "
                        "saved; the edit journal and the last backup that passed the check are kept until the "
                        "check passes again. To go back to that backup, use “Restore from a backup” in the settings.",
                        damage_in_words(*catalog->damage_found)));
    for (auto& paragraph : rescued_paragraphs(report.rescued)) say(paragraph.heading, std::move(paragraph.text));
    if (catalog)
        if (auto full = full_disk_paragraph(*catalog)) say("Edits can't be saved", std::move(*full));
    if (paragraphs.empty()) return std::nullopt;
    std::string text;
    for (const auto& p : paragraphs) text += (text.empty() ? "" : "\n\n") + p;
    return Notice{std::move(title), std::move(text)};
}

std::optional<Notice> open_notice(const base::Result<const catalog::Catalog*>& opened) {
    OpenReport report;
    if (opened) report.catalog = *opened;
    else report.failure = opened.error().full();
    return open_notice(report);
}

void report_open_failure(const Ui& ui, const base::Result<const catalog::Catalog*>& opened) {
    auto notice = open_notice(opened);
    if (notice && ui.show_notice) ui.show_notice(std::move(notice->title), std::move(notice->text));
}

void run(base::Receiver<StoreRequest> requests, std::filesystem::path folder, Ui ui, bool keep_edits_in_folders,
         std::shared_ptr<const std::atomic<bool>> quit_asked) {
    Server server(std::move(folder), std::move(ui), std::move(quit_asked));
    server.set_keep_edits_in_folders(keep_edits_in_folders);
    // Requests that came while the open waited for a held catalog, served first.
    std::deque<StoreRequest> early;
    server.open([&](std::chrono::milliseconds limit) {
        auto next = requests.recv_for(limit);
        if (!next) return next.error() == base::RecvError::disconnected;
        const bool quitting = is_quitting(*next);
        if (auto* mark = std::get_if<StoreRequest::Mark>(&next->value)) {
            server.hold(*mark);
            return false;
        }
        early.push_back(std::move(*next));
        return quitting;
    });
    // The next request. Texts are told once no request came for a moment, so that a run of loads
    // (a folder's photos) says its news at once instead of each text replacing the one before;
    // what waits is tried again every few seconds without one.
    const auto next = [&]() -> std::optional<StoreRequest> {
        for (;;) {
            if (!early.empty()) {
                auto request = std::move(early.front());
                early.pop_front();
                return request;
            }
            if (auto request = requests.try_recv()) return request;
            server.keep_copy();
            if (server.open_waits()) {
                const bool may_finish = server.open_may_finish();
                auto request = requests.recv_for(may_finish ? finish_open_pause : std::chrono::milliseconds(1000));
                if (request) return std::move(*request);
                if (may_finish || server.open_waited_long()) server.finish_open();
                if (request.error() == base::RecvError::disconnected) return std::nullopt;
                continue;
            }
            if (server.has_news()) {
                auto request = requests.recv_for(tell_after);
                if (request) return std::move(*request);
                server.tell();
                if (request.error() == base::RecvError::disconnected) return std::nullopt;
                continue;
            }
            if (server.wants_retry()) {
                auto request = requests.recv_for(retry_after);
                if (request) return std::move(*request);
                if (request.error() == base::RecvError::disconnected) return std::nullopt;
                server.retry();
                continue;
            }
            return requests.recv();
        }
    };
    // The marks queued right after a mark: taken with it, so that a burst reaches the disk at once
    // and the newest marks are never behind older ones. Any other request ends the run.
    const auto more_marks = [&]() -> std::optional<StoreRequest> {
        if (!early.empty()) {
            if (!std::holds_alternative<StoreRequest::Mark>(early.front().value)) return std::nullopt;
            auto request = std::move(early.front());
            early.pop_front();
            return request;
        }
        auto request = requests.try_recv();
        if (request && !std::holds_alternative<StoreRequest::Mark>(request->value)) {
            early.push_front(std::move(*request));
            return std::nullopt;
        }
        return request;
    };
    for (auto request = next(); request; request = next()) {
        // An exception (memory exhausted) ends this request only, never the thread: its asker
        // gets no answer, which reads as none.
        try {
            if (std::holds_alternative<StoreRequest::Load>(request->value) ||
                std::holds_alternative<StoreRequest::Read>(request->value) ||
                std::holds_alternative<StoreRequest::LoadMarks>(request->value))
                server.asked();
            if (server.open_waited_long()) server.finish_open();
            if (std::holds_alternative<StoreRequest::Mark>(request->value)) {
                std::vector<StoreRequest> burst;
                burst.push_back(std::move(*request));
                // Keys pressed in a row (5 then X) come a few milliseconds apart: gathered for a
                // moment, they are written together.
                const auto until = std::chrono::steady_clock::now() + burst_at_most;
                for (;;) {
                    while (auto more = more_marks()) burst.push_back(std::move(*more));
                    if (!early.empty() || std::chrono::steady_clock::now() >= until) break;
                    auto next_one = requests.recv_for(burst_gap);
                    if (!next_one) break;
                    const bool mark = std::holds_alternative<StoreRequest::Mark>(next_one->value);
                    if (!mark) {
                        early.push_front(std::move(*next_one));
                        break;
                    }
                    burst.push_back(std::move(*next_one));
                }
                std::vector<StoreRequest::Mark*> marks;
                for (auto& r : burst) marks.push_back(&std::get<StoreRequest::Mark>(r.value));
                server.serve(marks);
                continue;
            }
            std::visit([&](auto& r) { server.serve(r); }, request->value);
        } catch (const std::exception& e) {
            if (std::holds_alternative<StoreRequest::Save>(request->value)) server.count_lost_save();
            base::log::error(log_target, "A catalog request failed: {}", e.what());
        }
    }
}

std::optional<EditStore> start(const std::optional<std::filesystem::path>& config_dir, bool keep_edits_in_folders,
                               Ui ui) {
    if (!config_dir) {
        base::log::warn(editor_log_target, "No folder for the edit catalog: edits aren't kept");
        return std::nullopt;
    }
    const auto folder = *config_dir / "Catalog";
    auto [sender, receiver] = base::channel<StoreRequest>();
    EditStore store(std::move(sender), folder);
    try {
        base::spawn_named("edit-store", [receiver = std::move(receiver), folder, ui = std::move(ui),
                                         keep_edits_in_folders, quit = store.quit_asked()]() mutable {
            run(std::move(receiver), folder, std::move(ui), keep_edits_in_folders, std::move(quit));
        }).detach();
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "edit store thread: %s\n", e.what());
        std::abort();
    }
    set_keep_edits_in_folders(store, keep_edits_in_folders);
    return store;
}

}  // namespace vantrel_store::thread

namespace vantrel_store {

void keep_backlog(const EditStore& store) {
    namespace rescue_file = catalog::rescue_file;
    using vantrel_core::edit::Edit;
    auto changes = store.backlog().take();
    if (changes.empty()) return;
    // Each photo once, with its changes in the order they were sent: a save carries the marks
    // set before it, marks set after it go onto its edit.
    struct Photo {
        std::optional<Edit> edit;
        std::optional<catalog::Marks> marks;
        bool pasted = false;  // after the last save: only the thread could have made it
    };
    std::map<std::string, Photo> photos;
    std::vector<std::string> order;
    for (auto& change : changes) {
        auto [it, added] = photos.try_emplace(change.path);
        if (added) order.push_back(change.path);
        auto& photo = it->second;
        if (change.edit) {
            photo.edit = std::move(change.edit);
            photo.marks.reset();
            photo.pasted = false;
        }
        if (change.marks) {
            if (photo.edit) change.marks->apply(*photo.edit);
            else (photo.marks ? *photo.marks : photo.marks.emplace()).add(*change.marks);
        }
        photo.pasted = photo.pasted || change.pasted;
    }
    const auto now = now_ms();
    std::vector<rescue_file::Entry> entries;
    std::vector<std::string> pasted;
    for (const auto& path : order) {
        const auto& photo = photos.at(path);
        const std::filesystem::path file(path);
        if (photo.pasted) {
            pasted.push_back(path);
            continue;
        }
        rescue_file::Entry entry;
        // Keyed by the next start, which reads the photo again.
        entry.record.file_name = catalog::path_text(file.filename());
        entry.record.path = catalog::path_text(file);
        entry.record.updated_at = now;
        if (photo.edit) {
            auto text = photo.edit->to_pretty_json();
            if (!text) continue;
            entry.record.edit = std::move(*text);
        }
        entry.marks = photo.marks;
        entries.push_back(std::move(entry));
    }
    const auto places = rescue_file::places_for(store.catalog_folder());
    auto kept = entries.empty() ? rescue_file::Kept{} : rescue_file::keep(entries, places, false);
    for (const auto& path : pasted) {
        ++kept.lost;
        kept.lost_names.push_back(catalog::path_text(std::filesystem::path(path).filename()));
        kept.lost_paths.push_back(catalog::path_text(std::filesystem::path(path)));
        kept.lost_marks.push_back(false);
    }
    if (kept.entries > 0)
        base::log::warn(thread::editor_log_target, "{} changes the catalog didn't take in time are kept in {}",
                        kept.entries, fmt::join(kept.where, ", "));
    if (kept.lost + kept.marks_lost > 0) {
        (void)rescue_file::note(kept, places);
        base::log::error(thread::editor_log_target, "The edit catalog didn't finish saving: {} lost",
                         catalog::changes_text({kept.lost, kept.marks_lost}));
    }
}

}  // namespace vantrel_store

namespace vantrel_store::thread {

std::optional<FlushAck> flush_at_quit(const std::optional<EditStore>& store, std::uint64_t seconds) {
    if (!store) return std::nullopt;
    auto ack = flush_for_quit(*store, seconds);
    if (!ack) {
        base::log::error(editor_log_target, "The edit catalog didn't finish saving");
        // What the thread hasn't taken yet can't wait for it: kept like a full disk's edits.
        keep_backlog(*store);
    } else if (ack->saves_lost > 0 || !ack->lost.empty()) {
        // What waits and a rescue file took is kept, not lost: that is logged where it went.
        const auto marks = std::min<std::uint64_t>(ack->marks_lost, ack->lost.size());
        base::log::error(editor_log_target, "The edit catalog didn't finish saving: {} lost",
                         catalog::changes_text({ack->saves_lost + ack->lost.size() - marks, marks}));
    }
    return ack;
}

}  // namespace vantrel_store::thread
