// Rescue files of earlier quits taken in: written, waiting, shown read-only, or set aside.
#include "base/log.hpp"
#include "store/catalog/set_aside.hpp"
#include "store/thread/server.hpp"
#include "store/time.hpp"

#include <fmt/format.h>

namespace vantrel_store::thread {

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

Rescued Server::take_in_rescued() {
    Rescued rescued;
    if (!store_) return rescued;
    std::set<std::string> saved_photos, marked_photos, older_photos;
    std::set<std::filesystem::path> waiting_photos, marks_waiting_photos;
    // The damaged files said here, with where they are said to be kept.
    std::vector<std::pair<std::filesystem::path, std::size_t>> said_damaged;
    for (const auto& file : rescue_file::find(places_)) {
        // A quit began: the files not taken in yet stay for the next start.
        if (quit_asked()) break;
        if (rescue_files_.contains(file) || left_in_place_.contains(file) || file == copy_ || file == ahead_copy_) continue;
        const bool read_only = store_->catalog.read_only;
        catalog::ChangeCount saved, waiting;
        bool wrote = false;  // whether any of its entries changed a row
        bool held = false;   // whether any of them was an edit or marks, new or in already
        // Entries whose edit doesn't read whole: lost as a damaged line's is, the file kept.
        std::uint64_t unreadable_entries = 0;
        std::vector<std::string> unreadable_names;
        // Each entry is taken in as it is read: a large file is never held whole.
        const auto take = [&](rescue_file::Entry entry) {
            if (read_only) return show_read_only(std::move(entry), rescued);
            // Neither written nor waiting: the file, which stays whole, gives it again.
            if (quit_asked()) return;
            const std::filesystem::path photo(entry.record.path);
            const bool changes = entry.changes_edit();
            const auto kind = catalog::kind_in(store_->catalog, entry);
            const bool marks = kind == catalog::ChangeKind::marks;
            // Written first whatever else waits for the photo: newer-wins keeps the order of
            // edits and histories, and a waiting change of the user's comes after it.
            auto applied = catalog::apply_rescued(*store_, entry, stop());
            if (applied && applied->stopped) {
                wrote = wrote || applied->changed;
                return;
            }
            if (applied && applied->unreadable) {
                base::log::warn(log_target, "The edit of {} in {} can't be read: {}", entry.record.path,
                                catalog::path_text(file), *applied->unreadable);
                ++unreadable_entries;
                unreadable_names.push_back(entry.record.file_name);
                return;
            }
            held = held || changes;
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
        damaged += unreadable_entries;
        damaged_names.insert(damaged_names.end(), unreadable_names.begin(), unreadable_names.end());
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
        // Each file that held what is saved now is named, also one whose changes another file
        // (a copy made for a kill) gave first.
        if (!waiting.empty()) rescued.files.push_back(catalog::path_text(file));
        if (wrote || (held && waiting.empty())) rescued.saved_files.push_back(catalog::path_text(file));
    }
    settle_rescue_files();
    // Where the damaged files really are now: set aside, or left where they were.
    for (const auto& [file, at] : said_damaged)
        if (auto kept = kept_as_.find(file); kept != kept_as_.end())
            rescued.damaged[at].file = catalog::path_text(kept->second);
    return rescued;
}

void Server::show_read_only(rescue_file::Entry entry, Rescued& rescued) {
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

void Server::settle_rescue_files() {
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

void Server::add_notes(Rescued& rescued, std::vector<rescue_file::Note> notes) {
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

}  // namespace vantrel_store::thread
