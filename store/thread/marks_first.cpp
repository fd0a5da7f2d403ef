// A batch's changes of marks journaled before any photo of it is written: a kill while the
// database takes thousands of photos finds the whole change on disk, not a part of it.
#include "base/log.hpp"
#include "store/catalog/store.hpp"
#include "store/thread/server.hpp"
#include "store/time.hpp"

namespace vantrel_store::thread {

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
        auto stamp_of = catalog.connection.prepare_cached("SELECT updated_at FROM photos WHERE fingerprint = ?1");
        if (!stamp_of || !stamp_of->bind(*key)) continue;
        auto row = stamp_of->step();
        if (!row) continue;
        const std::int64_t previous = *row ? stamp_of->integer(0).value_or(0) : 0;
        // No later than the stamp its row is written with, which the next open keeps then.
        change.push_back({*key, catalog::path_text(path.filename()), catalog::path_text(path),
                          catalog::next_stamp(previous, now), *waiting.marks});
    }
    if (change.empty()) return;
    if (auto r = catalog.journal.append_line(catalog::checked_line(catalog::marks_change_json(change))); !r) {
        base::log::warn(log_target, "The change of marks wasn't journaled ahead of its photos: {}", r.error().full());
        return;
    }
    for (const auto& photo : change) catalog.marks_journaled.insert(photo.fingerprint);
}

}  // namespace vantrel_store::thread
