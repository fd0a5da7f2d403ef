#include "store/thread/run.hpp"

#include "base/count_text.hpp"
#include "base/log.hpp"
#include "base/thread.hpp"
#include "store/catalog/damage.hpp"
#include "store/catalog/rescue_file.hpp"
#include "store/catalog/set_aside.hpp"
#include "store/catalog/unreadable_edit.hpp"
#include "store/catalog/waiting.hpp"
#include "store/catalog/write_batch.hpp"
#include "store/file_io.hpp"
#include "store/fingerprint.hpp"
#include "store/thread/journal_texts.hpp"
#include "store/thread/open_texts.hpp"
#include "store/thread/server.hpp"
#include "store/thread/start_texts.hpp"
#include "store/thread/waiting_texts.hpp"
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

// How long the thread waits for more requests before it tells what the last ones found.
constexpr auto tell_after = std::chrono::milliseconds(300);
// Marks that follow each other within the gap (keys pressed in a row) are written together, for
// at most this long.
constexpr auto burst_gap = std::chrono::milliseconds(20);
constexpr auto burst_at_most = std::chrono::milliseconds(100);
// A journal left for after the start is taken in once requests have paused this long: the first
// screen's thumbnails are drawn by then and have given their memory back, which a large line's
// take-in needs.
constexpr auto finish_open_pause = std::chrono::seconds(1);
// How often edits that wait, and a catalog that was in use or could only be read, are tried again.
constexpr auto retry_after = std::chrono::seconds(3);

// Whether a request asks what waits before a quit, or is the quit's flush: a start still
// waiting for a held catalog gives up then, so that what is queued can be kept.
bool is_quitting(const StoreRequest& request) {
    const auto* flush = std::get_if<StoreRequest::Flush>(&request.value);
    return flush != nullptr && (flush->rescue || flush->then);
}

// A request that changes nothing: changes queued behind it may be journaled before it is served.
bool only_reads(const StoreRequest& request) {
    return std::holds_alternative<StoreRequest::Load>(request.value) ||
           std::holds_alternative<StoreRequest::Read>(request.value) ||
           std::holds_alternative<StoreRequest::LoadMarks>(request.value) ||
           std::holds_alternative<StoreRequest::LoadHistory>(request.value);
}

}  // namespace

void Server::serve(StoreRequest::Read& read) {
    ReadEdit answer;
    answer.edit = shown_edit(read.path, vantrel_core::edit::FillReading::header_only, &answer.text);
    std::move(read.reply).send(std::move(answer));
}

void Server::serve(StoreRequest::LoadMarks& load) {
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

std::optional<Edit> Server::shown_edit(const std::filesystem::path& path,
                               vantrel_core::edit::FillReading reading,
                               std::string* fills_text) {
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

void Server::serve(StoreRequest::LoadHistory& load) {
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

Waiting& Server::take_change(const std::filesystem::path& path) {
    keep_apart(path);
    auto& waiting = pending_[path];
    catalog::replace_entry(waiting);
    waiting.blind = waiting.blind || unread_.contains(path);
    ++changes_;
    return waiting;
}

void Server::serve(StoreRequest::Save& save) {
    auto& waiting = take_change(save.path);
    waiting.edit = std::move(save.edit);
    // Marks set before the change go with it; beside a blind one they wait for the saved edit.
    if (waiting.marks && !waiting.blind) {
        waiting.marks->apply(*waiting.edit);
        waiting.marks.reset();
    }
    write_pending(&save.path);
}

void Server::serve(std::vector<StoreRequest::Mark*>& marks) {
    for (auto* mark : marks) {
        served_ahead_ = std::max(served_ahead_, mark->ahead);
        for (const auto& text : mark->paths) {
            std::filesystem::path path(text);
            keep_apart(path);
            catalog::add_marks(pending_[path], mark->marks);
        }
        ++changes_;
    }
    copy_served(marks);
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

void Server::serve(StoreRequest::Mark& mark) {
    std::vector<StoreRequest::Mark*> one{&mark};
    serve(one);
}

void Server::say_not_saved(const std::vector<std::filesystem::path>& paths, std::string_view what) {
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
                                    : fmt::format("Couldn't save the {} of {} photos: {}", what, base::grouped(left), cause));
}

void Server::serve(StoreRequest::History& keep) {
    if (keep.unwritten) keep.history = catalog::StoredHistory{keep.unwritten->to_json()};
    take_change(keep.path).history = std::move(keep.history);
    write_pending(&keep.path);
}

void Server::serve(StoreRequest::Paste& paste) {
    std::vector<std::pair<std::filesystem::path, base::Error>> failed;
    arm_look();
    for (const auto& path : paste.paths) {
        // Marks set meanwhile are journaled now, not once thousands of photos are pasted onto.
        look_now();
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

void Server::serve(StoreRequest::Flush& flush) {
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

void Server::serve(StoreRequest::Run& run) {
    auto closure = std::move(run.closure);
    if (store_) {
        store_->waiting = {};
        for (const auto& [path, waiting] : pending_) store_->waiting.add(waiting.kind());
    }
    arm_look();
    if (closure) closure(store_);
    if (store_) keep_edits_in_folders_ = store_->keep_edits_in_folders;
    keep_not_written();
}

void Server::serve(StoreRequest::KeepInFolders& keep) {
    keep_edits_in_folders_ = keep.keep;
    if (!store_) return;
    store_->keep_edits_in_folders = keep.keep;
    store_->warned_folders.clear();
}

bool Server::has_news() const {
    return store_ && (!store_->to_tell.empty() || !store_->unreadable_to_tell.empty() ||
                      !store_->unreadable_edits_to_tell.empty());
}

void Server::retry() {
    if (pending_.empty()) try_reopen();
    else write_pending(nullptr);
}

void Server::tell(bool in_notices) {
    if (!store_) return;
    // Texts that would replace each other on the status line go in notices, a kind in each.
    in_notices = in_notices ||
                 store_->to_tell.size() + store_->unreadable_to_tell.size() + store_->unreadable_edits_to_tell.size() > 1;
    tell(std::exchange(store_->to_tell, {}), {"1 damaged edit restored", "{} damaged edits restored"}, in_notices);
    tell(std::exchange(store_->unreadable_to_tell, {}),
         {"1 edit in a photo folder can't be read", "{} edits in photo folders can't be read"}, in_notices);
    tell(std::exchange(store_->unreadable_edits_to_tell, {}), {"1 saved edit can't be read", "{} saved edits can't be read"},
         in_notices);
}

void Server::tell(std::vector<std::string> texts, const Titles& titles, bool in_notice) {
    if (texts.empty()) return;
    if (texts.size() == 1 && !in_notice) return on_catalog_event(ui_, std::move(texts.front()));
    std::string lines;
    for (const auto& text : texts) {
        base::log::error(editor_log_target, "{}", text);
        lines += (lines.empty() ? "" : "\n") + text;
    }
    const auto title = texts.size() == 1 ? std::string(titles.one)
                                         : fmt::format(fmt::runtime(titles.many), base::grouped(texts.size()));
    if (ui_.show_notice) ui_.show_notice(title, std::move(lines));
}

void Server::write_pending(const std::filesystem::path* requested) {
    if (pending_.empty()) return;
    reopen_for_writing();
    arm_look();
    const bool were_waiting = waiting_told_;
    const auto began = std::chrono::steady_clock::now();
    const auto count = pending_.size();
    std::optional<Pass> pass;
    // Stamps lines of the batch gave its rows: kept if it is written one by one.
    std::map<std::string, std::int64_t, std::less<>> pins;
    if (pending_.size() > 1 && store_ && !store_->catalog.read_only) {
        std::optional<std::map<std::filesystem::path, Waiting>> before;
        const auto lost_before = saves_lost_;
        auto warned_before = store_->warned_folders;
        auto saved_before = saved_after_failure_;
        auto refused_before = refused_after_failure_;
        const auto restore = [&] {
            if (before) pending_ = std::move(*before);
            saves_lost_ = lost_before;
            saved_after_failure_ = std::move(saved_before);
            refused_after_failure_ = std::move(refused_before);
            if (store_) store_->warned_folders = std::move(warned_before);
        };
        try {
            auto batch = catalog::WriteBatch::begin(store_->catalog);
            if (batch) {
                store_->folder_records_held.emplace();
                journal_marks_first();
                // After the marks' line: what it took in from the changes still queued stays.
                before = pending_;
                pass = write_each(requested, &*batch);
                if (pass)
                    if (auto committed = batch->commit(); !committed) {
                        base::log::warn(log_target, "A batch of {} saves is written one by one: {}", before->size(),
                                        committed.error().full());
                        pass.reset();
                    }
                if (!pass) pins = store_->catalog.marks_journaled;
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
    if (!pass) {
        // Their lines are in the journal already: rows written one by one keep the stamps the lines
        // gave them, below the changes journaled after, and add no line.
        if (!pins.empty() && store_ && store_->catalog.journal.sync()) store_->catalog.marks_journaled = std::move(pins);
        pass = write_each(requested, nullptr);
        if (store_) store_->catalog.marks_journaled.clear();
    }
    base::log::debug(log_target, "{} waiting saves written in {:.1f} ms, {} still waiting", count,
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count(),
                     pending_.size());
    // The notes of saved edits that can't be read, which loads of this pass left, come first: the
    // refusals over them stay where they are said.
    if (!pass->refusals.empty() && has_news()) tell(true);
    for (auto& text : pass->texts) on_catalog_event(ui_, std::move(text));
    // Each refusal is said once: one on the status line, several in one notice, and one of a
    // change that waited in a notice too, as the wait was (the window's own texts follow it).
    // Counted as what they were; an undo history alone is a change of none of those kinds.
    const auto refused = pass->refused.total() == pass->refusals.size()
                             ? catalog::capitalized(catalog::changes_text(pass->refused))
                             : fmt::format("{} changes", base::grouped(pass->refusals.size()));
    const auto one = refused + " isn't saved: its saved edit can't be read";
    const auto many = refused + " aren't saved: their saved edits can't be read";
    tell(std::move(pass->refusals), {one, many}, pass->refused_after_wait);
    if (pass->first_failure) copy_refused();
    settle_rescue_files();
    if (pass->first_failure && !were_waiting) {
        waiting_told_ = true;
        catalog::ChangeCount waits;
        const std::pair<const std::filesystem::path, Waiting>* first = nullptr;
        for (const auto& photo : pending_) {
            waits.add(photo.second.kind());
            if (!first && photo.second.kind() != catalog::ChangeKind::none && !photo.second.cause.empty())
                first = &photo;
        }
        auto notice = first ? waiting_notice(waits, catalog::path_text(first->first), first->second.cause)
                            : WaitingNotice{catalog::capitalized(catalog::changes_plural(waits)) + " can't be saved",
                                            *pass->first_failure + "."};
        if (ui_.show_notice) ui_.show_notice(std::move(notice.title), std::move(notice.text));
    } else if (!edits_wait() && were_waiting) {
        waiting_told_ = false;
        catalog::ChangeCount saved, refused;
        for (const auto& [path, kind] : std::exchange(saved_after_failure_, {})) saved.add(kind);
        for (const auto& [path, kind] : std::exchange(refused_after_failure_, {})) refused.add(kind);
        // What was refused was said as it was, and isn't saved: only what was is said so.
        std::string text;
        if (!saved.empty())
            text = fmt::format("{} that couldn't be saved {} saved now", catalog::capitalized(catalog::changes_text(saved)),
                               saved.total() == 1 ? "is" : "are");
        else if (refused.empty())
            text = "The edits that couldn't be saved are saved now";
        if (!saved.empty() && !refused.empty())
            text += fmt::format("; {} {}: {} saved {} can't be read", catalog::changes_text(refused),
                                refused.total() == 1 ? "isn't" : "aren't", refused.total() == 1 ? "its" : "their",
                                refused.total() == 1 ? "edit" : "edits");
        if (!text.empty()) {
            if (ui_.show_status) ui_.show_status(text);
            base::log::info(editor_log_target, "{}", text);
        }
    }
}

std::optional<Server::Pass> Server::write_each(const std::filesystem::path* requested, catalog::WriteBatch* batch) {
    Pass pass;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Marks set meanwhile are journaled now, not once the batch is in.
        look_now();
        const auto kind = it->second.kind();
        const bool had_failed = !it->second.cause.empty();
        std::optional<Waiting> before;
        std::size_t folder_rows_before = 0;
        std::size_t marks_before = 0;
        if (batch) {
            before = it->second;
            if (store_ && store_->folder_records_held) folder_rows_before = store_->folder_records_held->size();
            if (store_ && store_->catalog.marks_held) marks_before = store_->catalog.marks_held->size();
            if (!batch->begin_photo()) return std::nullopt;
        }
        const auto texts_before = pass.texts.size();
        auto error = write_one(it->first, it->second, pass.texts);
        if (!error) {
            if (batch) batch->keep_photo();
            // A change refused over a saved edit that can't be read is said apart, and isn't saved.
            const auto refusal = std::find_if(pass.texts.begin() + static_cast<std::ptrdiff_t>(texts_before),
                                              pass.texts.end(), catalog::is_refusal_text);
            const bool refused = refusal != pass.texts.end();
            if (refused) {
                pass.refusals.push_back(std::move(*refusal));
                pass.texts.erase(refusal);
                pass.refused.add(kind);
            }
            // Said with the rest once all of it is in, as what it is.
            pass.refused_after_wait = pass.refused_after_wait || (refused && had_failed);
            if (had_failed && kind != catalog::ChangeKind::none) {
                auto& said = (refused ? refused_after_failure_ : saved_after_failure_)[it->first];
                if (said != catalog::ChangeKind::edit) said = kind;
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
            if (store_ && store_->catalog.marks_held) {
                auto& held = *store_->catalog.marks_held;
                held.erase(held.begin() + static_cast<std::ptrdiff_t>(marks_before), held.end());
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

bool Server::is_its_photo(const std::filesystem::path& path, const Waiting& waiting) {
    if (!waiting.fingerprint || !store_) return true;
    auto key = store_->catalog.fingerprint_of(path);
    return !key || *key == *waiting.fingerprint;
}

void Server::keep_apart(const std::filesystem::path& path) {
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

bool Server::edits_wait() const {
    return std::any_of(pending_.begin(), pending_.end(), [](const auto& p) {
        return p.second.edit.has_value() || p.second.waiting_marks().has_value();
    });
}

std::optional<std::string> Server::write_one(const std::filesystem::path& path, Waiting& waiting,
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

void Server::keep_not_written() {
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

void Server::try_reopen() {
    const auto now = std::chrono::steady_clock::now();
    if (!in_use_ && now < next_reopen_) return;
    next_reopen_ = now + std::chrono::seconds(1);
    reopen_for_writing();
}

void Server::reopen_for_writing() {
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
            auto paragraph = kept.damaged > 0 ? journal_damaged_paragraph(kept) : journal_kept_aside_paragraph(kept);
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
        // An edit is copied too, and served in its turn.
        if (const auto* save = std::get_if<StoreRequest::Save>(&next->value)) server.hold(*save);
        early.push_back(std::move(*next));
        return quitting;
    });
    // Marks queued while a long request is written are journaled at once, in the order they came:
    // up to the first request that changes something else, which keeps its place before them.
    server.set_queue_look([&] {
        while (auto more = requests.try_recv()) early.push_back(std::move(*more));
        for (auto& request : early) {
            auto* mark = std::get_if<StoreRequest::Mark>(&request.value);
            if (!mark) {
                if (only_reads(request)) continue;
                return;
            }
            if (!mark->ahead && !server.journal_marks_ahead(*mark)) return;
        }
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
