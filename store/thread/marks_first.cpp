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
    for (const auto& [path, waiting] : pending_) {
        // Only marks on a photo's saved edit: what else waits has lines of its own.
        if (!waiting.marks || waiting.edit || waiting.history || waiting.entry || waiting.earlier || waiting.blind)
            continue;
        auto key = waiting.fingerprint ? base::Result<std::string>(*waiting.fingerprint) : catalog.fingerprint_of(path);
        if (!key) continue;
        const auto previous = row_stamp(*key);
        if (!previous) continue;
        // No later than the stamp its row is written with, which the next open keeps then.
        auto stamp = catalog::next_stamp(*previous, now);
        bool journaled = false;
        if (auto ahead = marks_ahead_.find(*key); ahead != marks_ahead_.end()) {
            // Lines journaled while an earlier batch was written: those the row took since are
            // behind it. The row gets the stamp of the last line it takes, below those still to come.
            auto& lines = ahead->second;
            auto fresh = std::find_if(lines.begin(), lines.end(), [&](const Ahead& a) { return a.stamp > *previous; });
            lines.erase(lines.begin(), fresh);
            if (!lines.empty()) {
                stamp = lines.front().stamp;
                catalog::Marks so_far;
                for (std::size_t taken = 0; taken < lines.size(); ++taken) {
                    so_far.add(lines[taken].marks);
                    if (so_far != *waiting.marks) continue;
                    stamp = lines[taken].stamp;
                    journaled = true;
                    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(taken + 1));
                    break;
                }
            }
            if (lines.empty()) marks_ahead_.erase(ahead);
        }
        if (journaled) catalog.marks_journaled.insert_or_assign(*key, stamp);
        else
            change.push_back({*key, catalog::path_text(path.filename()), catalog::path_text(path), stamp, *waiting.marks});
    }
    if (change.empty()) return;
    if (auto r = catalog.journal.append_line(catalog::checked_line(catalog::marks_change_json(change))); !r) {
        base::log::warn(log_target, "The change of marks wasn't journaled ahead of its photos: {}", r.error().full());
        return;
    }
    for (const auto& photo : change) catalog.marks_journaled.insert_or_assign(photo.fingerprint, photo.updated_at);
}

}  // namespace vantrel_store::thread
