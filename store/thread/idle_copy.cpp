// The copy of what waits kept for a kill while the thread is idle, and the quit's rescue file.
#include "base/log.hpp"
#include "store/catalog/change_count.hpp"
#include "store/thread/server.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace vantrel_store::thread {

void Server::keep_copy() {
    // No request is queued: every change journaled or copied ahead has been served, and is in the
    // catalog or waits below.
    if (store_ && pending_.empty()) store_->catalog.marks_ahead.clear();
    if (pending_.empty() && held_edits_.empty()) {
        if (note_room_) rescue_file::release_note_room(*std::exchange(note_room_, std::nullopt));
        drop_ahead_copy();
        return drop_copy();
    }
    if (copied_ == changes_) {
        if (copy_) drop_ahead_copy();
        return;
    }
    copied_ = changes_;
    std::vector<std::filesystem::path> paths;
    auto entries = entries_to_rescue(&paths, true);
    // Edits made while the start waits for a held catalog, as serving them will make them.
    for (const auto& [path, edit] : held_edits_) {
        const auto it = pending_.find(path);
        Waiting made = it != pending_.end() ? it->second : Waiting{};
        catalog::replace_entry(made);
        made.edit = edit;
        made.blind = made.blind || unread_.contains(path);
        // Marks set meanwhile go with it, as with a save; beside a blind one they wait.
        if (made.marks && !made.blind) {
            made.marks->apply(*made.edit);
            made.marks.reset();
        }
        auto entry = catalog::rescue_entry(store_ ? &*store_ : nullptr, path, made);
        if (!entry) {
            base::log::error(log_target, "The edit of {} can't be kept: {}", catalog::path_text(path),
                             entry.error().full());
            continue;
        }
        if (const auto at = std::find(paths.begin(), paths.end(), path); at != paths.end()) {
            entries[static_cast<std::size_t>(at - paths.begin())] = std::move(*entry);
        } else {
            paths.push_back(path);
            entries.push_back(std::move(*entry));
        }
    }
    // The photos are hashed once: the next copies take their keys from here.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const auto it = pending_.find(paths[i]);
        if (it != pending_.end() && !it->second.fingerprint && !entries[i].record.fingerprint.empty())
            it->second.fingerprint = entries[i].record.fingerprint;
    }
    if (entries.empty()) return drop_copy();
    auto written = rescue_file::keep_copy(entries, places_);
    if (!written) {
        base::log::warn(log_target, "What waits couldn't be copied for a kill: {}", written.error().full());
        return;
    }
    drop_copy();
    drop_ahead_copy();
    copy_ = std::move(*written);
    for (std::size_t i = 0; i < paths.size(); ++i) copy_holds_.insert_or_assign(paths[i], entries[i]);
    // Room for the quit's note while this disk has some: a quit on disks full everywhere
    // still names what it loses.
    if (!note_room_) note_room_ = rescue_file::keep_note_room(copy_->parent_path(), places_);
}

Server::Held Server::held_by_copy(const std::filesystem::path& photo, const rescue_file::Entry& now) const {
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

void Server::drop_copy() {
    copy_holds_.clear();
    rescue_file::remove_copy(copy_);
}

bool Server::kept_already(const Waiting& waiting) const {
    std::error_code ec;
    return waiting.entry && !waiting.marks && !waiting.beyond_files && !waiting.from_files.empty() &&
           std::all_of(waiting.from_files.begin(), waiting.from_files.end(),
                       [&](const auto& file) { return std::filesystem::exists(file, ec); });
}

std::vector<rescue_file::Entry> Server::entries_to_rescue(std::vector<std::filesystem::path>* kept_paths,
                                                  bool only_new) {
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

bool Server::in_journal(const rescue_file::Entry& entry) const {
    if (!store_ || entry.record.edit.empty()) return false;
    const auto& journaled = store_->catalog.journaled_only;
    const auto it = journaled.find(entry.record.fingerprint);
    return it != journaled.end() && it->second == entry.record.edit;
}

void Server::would_keep(FlushAck& ack) {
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
        const auto held = held_by_copy(paths[i], entries[i]);
        if (held == Held::same || held == Held::older_history) {
            copied = true;
            if (held == Held::older_history) ++ack.histories_would_be_lost;
            continue;
        }
        ack.would_be_lost.push_back(entries[i].record.file_name);
        const bool marks = held == Held::older ? catalog::only_marks_beyond(copy_holds_.at(paths[i]), entries[i])
                                               : entries[i].is_marks();
        ack.marks_would_be_lost += marks ? 1 : 0;
    }
    if (copied) {
        const auto folder = catalog::path_text(copy_->parent_path());
        if (std::none_of(ack.would_keep_in.begin(), ack.would_keep_in.end(),
                         [&](const auto& place) { return !place.photo_folder && place.path == folder; }))
            ack.would_keep_in.push_back({folder, false});
    }
}

void Server::rescue(FlushAck& ack) {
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
        if (held == Held::older) {
            kept.older_paths.push_back(entry->record.path);
            // Back as the copy holds it, the photo lacks only what was set since.
            if (!kept.lost_marks[i] && catalog::only_marks_beyond(copy_holds_.at(it->first), *entry)) {
                --kept.lost;
                ++kept.marks_lost;
                kept.lost_marks[i] = true;
            }
        }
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
        drop_ahead_copy();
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

}  // namespace vantrel_store::thread
