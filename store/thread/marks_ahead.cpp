// A change of marks that comes while a batch of thousands of photos is written is journaled at
// once, as one line, instead of waiting in the queue for the batch to end: a kill a second after
// its keys finds it whole. It is written in its turn, after the batch.
#include "base/log.hpp"
#include "store/catalog/store.hpp"
#include "store/thread/server.hpp"
#include "store/time.hpp"

#include <algorithm>

namespace vantrel_store::thread {

bool Server::journal_marks_ahead(const StoreRequest::Mark& mark) {
    if (!store_ || !store_->catalog.marks_held) return false;
    auto& catalog = store_->catalog;
    catalog::MarksChange change;
    change.reserve(mark.paths.size());
    const auto now = now_ms();
    for (const auto& text : mark.paths) {
        const std::filesystem::path path(text);
        const auto waiting = pending_.find(path);
        const bool waits = waiting != pending_.end();
        auto key = waits && waiting->second.fingerprint ? base::Result<std::string>(*waiting->second.fingerprint)
                                                        : catalog.fingerprint_of(path);
        if (!key) continue;  // not written in its turn either
        auto previous = row_stamp(*key);
        if (!previous) return false;
        if (waits) {
            // Still to be written by this batch: its row's stamp must stay below this line's, which
            // only marks journaled ahead of it are sure to.
            const auto journaled = catalog.marks_journaled.find(*key);
            if (journaled == catalog.marks_journaled.end()) return false;
            previous = std::max(*previous, journaled->second);
        }
        if (auto ahead = marks_ahead_.find(*key); ahead != marks_ahead_.end() && !ahead->second.empty())
            previous = std::max(*previous, ahead->second.back().stamp);
        change.push_back({*key, catalog::path_text(path.filename()), text, catalog::next_stamp(*previous, now), mark.marks});
    }
    if (change.empty()) return true;
    if (auto r = catalog.journal.append_line(catalog::checked_line(catalog::marks_change_json(change))); !r) {
        base::log::warn(log_target, "The change of marks that came during a batch wasn't journaled: {}", r.error().full());
        return false;
    }
    // On the disk too: the batch's commit may be seconds away.
    if (auto r = catalog.journal.sync(); !r)
        base::log::warn(log_target, "The change of marks that came during a batch wasn't flushed: {}", r.error().full());
    for (const auto& photo : change) marks_ahead_[photo.fingerprint].push_back({photo.updated_at, mark.marks});
    return true;
}

}  // namespace vantrel_store::thread
