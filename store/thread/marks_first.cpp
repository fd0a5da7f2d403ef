// A batch's changes of marks journaled before any photo of it is written: a kill while the
// database takes thousands of photos finds the whole change on disk, not a part of it.
#include "base/log.hpp"
#include "store/catalog/store.hpp"
#include "store/thread/server.hpp"
#include "store/time.hpp"

#include <algorithm>

namespace vantrel_store::thread {

std::optional<std::int64_t> Server::row_stamp(std::string_view key) {
    auto stamp_of = store_->catalog.connection.prepare_cached("SELECT updated_at FROM photos WHERE fingerprint = ?1");
    if (!stamp_of || !stamp_of->bind(key)) return std::nullopt;
    auto row = stamp_of->step();
    if (!row) return std::nullopt;
    return *row ? stamp_of->integer(0).value_or(0) : 0;
}

void Server::journal_marks_first() {
    auto& catalog = store_->catalog;
    if (!catalog.marks_held) return;
    catalog::MarksChange change;
    const auto now = now_ms();
    for (auto& [path, waiting] : pending_) {
        // Only marks on a photo's saved edit: what else waits has lines of its own.
        if (!waiting.marks || waiting.edit || waiting.history || waiting.entry || waiting.earlier || waiting.blind)
            continue;
        auto key = waiting.fingerprint ? base::Result<std::string>(*waiting.fingerprint) : catalog.fingerprint_of(path);
        if (!key) continue;
        const auto previous = row_stamp(*key);
        if (!previous) continue;
        const auto ahead = catalog.marks_ahead.find(*key);
        if (ahead == catalog.marks_ahead.end()) {
            // No later than the stamp its row is written with, which the next open keeps then.
            change.push_back({*key, catalog::path_text(path.filename()), catalog::path_text(path),
                              catalog::next_stamp(*previous, now), *waiting.marks});
            continue;
        }
        // Lines of changes that came while an earlier request was written. Those served now make
        // up what waits; those the row took since are behind it; the others are still queued.
        auto& lines = ahead->second;
        catalog::Marks served;
        std::optional<std::int64_t> last_fresh;
        bool fresh_copied = false;
        std::int64_t top = *previous;
        for (const auto& line : lines) {
            top = std::max(top, line.stamp);
            if (line.id > served_ahead_) continue;
            served.add(line.marks);
            if (line.stamp <= *previous) continue;
            last_fresh = std::max(last_fresh.value_or(0), line.stamp);
            fresh_copied = fresh_copied || !line.journaled;
        }
        const auto queued = [&](const auto& line) { return line.id > served_ahead_; };
        if (served == *waiting.marks) {
            // What waits is what those lines hold: the row gets the stamp of the last, which the
            // changes still queued are above. One that was only copied is journaled now.
            if (last_fresh && fresh_copied) {
                change.push_back({*key, catalog::path_text(path.filename()), catalog::path_text(path), *last_fresh,
                                  *waiting.marks});
            } else if (last_fresh) {
                catalog.marks_journaled.insert_or_assign(*key, *last_fresh);
            }
        } else {
            // More waits than they hold: a line above every one of them, the changes still queued
            // included, which the row takes in as well.
            for (const auto& line : lines)
                if (queued(line)) waiting.marks->add(line.marks);
            change.push_back({*key, catalog::path_text(path.filename()), catalog::path_text(path),
                              catalog::next_stamp(top, now), *waiting.marks});
        }
        std::erase_if(lines, [&](const auto& line) { return !queued(line); });
        if (lines.empty()) catalog.marks_ahead.erase(ahead);
    }
    if (change.empty()) return;
    if (auto r = catalog.journal.append_line(catalog::checked_line(catalog::marks_change_json(change))); !r) {
        base::log::warn(log_target, "The change of marks wasn't journaled ahead of its photos, so it is copied for a "
                                    "kill: {}",
                        r.error().full());
        (void)copy_ahead(change);
        // Kept as lines the journal refused: the rows are stamped above them.
        for (auto& photo : change) {
            auto& lines = catalog.marks_ahead[photo.fingerprint];
            const auto at = std::find_if(lines.begin(), lines.end(),
                                         [&](const auto& line) { return line.stamp > photo.updated_at; });
            lines.insert(at, {photo.updated_at, photo.marks, 0, false, std::move(photo.path)});
        }
        return;
    }
    for (const auto& photo : change) catalog.marks_journaled.insert_or_assign(photo.fingerprint, photo.updated_at);
}

}  // namespace vantrel_store::thread
