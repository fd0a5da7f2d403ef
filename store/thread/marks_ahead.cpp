// A change of marks that comes while a long request is written (a batch of thousands of photos,
// a paste, an import) is journaled at once, as one line, instead of waiting in the queue for the
// request to end: a kill a second after its keys finds it whole. It is written in its turn, after
// the request; a row the request writes for one of its photos meanwhile takes it in (see
// `Catalog::put`). A line the journal refuses (a full disk) is copied for a kill at once instead.
#include "base/log.hpp"
#include "store/catalog/change_count.hpp"
#include "store/catalog/store.hpp"
#include "store/thread/server.hpp"
#include "store/time.hpp"

#include <algorithm>

namespace vantrel_store::thread {
namespace {

constexpr auto look_every = std::chrono::milliseconds(50);

}  // namespace

void Server::arm_look() {
    next_look_ = std::chrono::steady_clock::now() + look_every;
    if (store_) store_->catalog.before_put = [this] { look_now(); };
}

void Server::look_now() {
    if (!look_at_queue_ || std::chrono::steady_clock::now() < next_look_) return;
    look_at_queue_();
    next_look_ = std::chrono::steady_clock::now() + look_every;
}

std::optional<Server::Ahead> Server::journal_marks_ahead(StoreRequest::Mark& mark) {
    if (!store_ || store_->catalog.read_only) return std::nullopt;
    auto& catalog = store_->catalog;
    catalog::MarksChange change;
    change.reserve(mark.paths.size());
    const auto now = now_ms();
    for (const auto& text : mark.paths) {
        const std::filesystem::path path(text);
        const auto waiting = pending_.find(path);
        auto key = waiting != pending_.end() && waiting->second.fingerprint
                       ? base::Result<std::string>(*waiting->second.fingerprint)
                       : catalog.fingerprint_of(path);
        if (!key) continue;  // not written in its turn either
        auto previous = row_stamp(*key);
        if (!previous) return std::nullopt;
        // Above the row a batch gives it and every line before it, so that it wins at replay.
        if (const auto pinned = catalog.marks_journaled.find(*key); pinned != catalog.marks_journaled.end())
            previous = std::max(*previous, pinned->second);
        if (const auto ahead = catalog.marks_ahead.find(*key); ahead != catalog.marks_ahead.end())
            for (const auto& line : ahead->second) previous = std::max(*previous, line.stamp);
        change.push_back({*key, catalog::path_text(path.filename()), text, catalog::next_stamp(*previous, now), mark.marks});
    }
    // While a copy holds changes the journal refused, the later ones go there first: the next
    // start takes it in over the journal.
    if (!change.empty() && !copy_marks_.empty() && !copy_ahead(change)) return std::nullopt;
    bool journaled = change.empty();
    if (!journaled) {
        if (auto r = catalog.journal.append_line(catalog::checked_line(catalog::marks_change_json(change))); !r) {
            base::log::warn(log_target, "The change of marks that came during a long write wasn't journaled, so it is "
                                        "copied for a kill: {}",
                            r.error().full());
            if (copy_marks_.empty() && !copy_ahead(change)) return std::nullopt;
        } else {
            journaled = true;
            // On the disk too: the request's end may be seconds away.
            if (auto synced = catalog.journal.sync(); !synced)
                base::log::warn(log_target, "The change of marks that came during a long write wasn't flushed: {}",
                                synced.error().full());
        }
    }
    const auto id = next_ahead_id_++;
    for (auto& photo : change)
        catalog.marks_ahead[photo.fingerprint].push_back({photo.updated_at, mark.marks, id, journaled, std::move(photo.path)});
    mark.ahead = id;
    return journaled ? Ahead::journaled : Ahead::copied;
}

void Server::copy_served(const std::vector<StoreRequest::Mark*>& marks) {
    if (copy_marks_.empty() || !store_) return;
    for (const auto* mark : marks) {
        if (mark->ahead) continue;  // copied when it was journaled ahead
        catalog::MarksChange change;
        for (const auto& text : mark->paths) {
            const std::filesystem::path path(text);
            const auto waiting = pending_.find(path);
            auto key = waiting != pending_.end() && waiting->second.fingerprint
                           ? base::Result<std::string>(*waiting->second.fingerprint)
                           : store_->catalog.fingerprint_of(path);
            if (key) change.push_back({*key, catalog::path_text(path.filename()), text, now_ms(), mark->marks});
        }
        (void)copy_ahead(change);
    }
}

void Server::copy_refused() {
    if (!store_) return;
    catalog::MarksChange change;
    for (const auto& [path, waiting] : pending_) {
        if (waiting.cause.empty() || !waiting.only_marks_wait() || !waiting.fingerprint) continue;
        const auto text = catalog::path_text(path);
        const auto marks = waiting.waiting_marks().value_or(catalog::Marks{});
        if (const auto copied = copy_marks_.find(text); copied != copy_marks_.end() && copied->second.marks == marks)
            continue;
        change.push_back({*waiting.fingerprint, catalog::path_text(path.filename()), text, now_ms(), marks});
    }
    if (!change.empty()) (void)copy_ahead(change);
}

bool Server::copy_ahead(const catalog::MarksChange& change) {
    auto& catalog = store_->catalog;
    for (const auto& photo : change) {
        auto [it, added] = copy_marks_.try_emplace(photo.path);
        if (added) {
            // What the photo holds of the changes before it that the journal may lack: those that
            // wait to be written, else the ones it refused.
            it->second.key = photo.fingerprint;
            const auto waiting = pending_.find(std::filesystem::path(photo.path));
            if (waiting != pending_.end() && waiting->second.only_marks_wait()) {
                it->second.marks = waiting->second.waiting_marks().value_or(catalog::Marks{});
            } else if (const auto lines = catalog.marks_ahead.find(photo.fingerprint); lines != catalog.marks_ahead.end()) {
                for (const auto& line : lines->second)
                    if (!line.journaled && line.id <= served_ahead_) it->second.marks.add(line.marks);
            }
        }
        it->second.marks.add(photo.marks);
    }
    std::vector<rescue_file::Entry> entries;
    entries.reserve(copy_marks_.size());
    const auto now = now_ms();
    for (const auto& [path, copied] : copy_marks_) {
        rescue_file::Entry entry;
        entry.record.fingerprint = copied.key;
        entry.record.file_name = catalog::path_text(std::filesystem::path(path).filename());
        entry.record.path = path;
        entry.record.updated_at = now;
        entry.marks = copied.marks;
        entries.push_back(std::move(entry));
    }
    auto written = rescue_file::keep_copy(entries, places_);
    if (!written) {
        base::log::error(log_target, "The changes the journal refused couldn't be copied for a kill either: {}",
                         written.error().full());
        return false;
    }
    // The new copy is whole before the one it replaces goes.
    rescue_file::remove_copy(ahead_copy_);
    ahead_copy_ = std::move(*written);
    base::log::warn(log_target, "{} the journal refused {} copied for a kill in {}",
                    catalog::capitalized(catalog::changes_text({0, entries.size()})), entries.size() == 1 ? "is" : "are",
                    catalog::path_text(*ahead_copy_));
    return true;
}

void Server::drop_ahead_copy() {
    copy_marks_.clear();
    rescue_file::remove_copy(ahead_copy_);
}

}  // namespace vantrel_store::thread
