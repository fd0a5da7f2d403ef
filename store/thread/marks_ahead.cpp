// A change of marks that comes while a long request is written (a batch of thousands of photos,
// a paste, an import) is journaled at once, as one line, instead of waiting in the queue for the
// request to end: a kill a second after its keys finds it whole. It is written in its turn, after
// the request; a row the request writes for one of its photos meanwhile takes it in (see
// `Catalog::put`). A line the journal refuses (a full disk) is copied for a kill at once instead.
#include "base/log.hpp"
#include "records/edit/marks_text.hpp"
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

std::optional<Server::Ahead> Server::journal_marks_ahead(StoreRequest::Mark& mark, bool copy_only) {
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
    bool journaled = change.empty();
    if (!journaled && !copy_only) {
        if (auto r = catalog.journal.append_line(catalog::checked_line(catalog::marks_change_json(change))); !r) {
            base::log::warn(log_target, "The change of marks that came during a long write wasn't journaled, so it is "
                                        "copied for a kill: {}",
                            r.error().full());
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
    if (!journaled && !copy_ahead()) {
        for (const auto& photo : change) {
            auto lines = catalog.marks_ahead.find(photo.fingerprint);
            if (lines == catalog.marks_ahead.end()) continue;
            std::erase_if(lines->second, [&](const auto& line) { return line.id == id; });
            if (lines->second.empty()) catalog.marks_ahead.erase(lines);
        }
        return std::nullopt;
    }
    mark.ahead = id;
    mark.ahead_copied = !journaled;
    return journaled ? Ahead::journaled : Ahead::copied;
}

bool Server::copy_ahead() {
    auto& catalog = store_->catalog;
    std::vector<rescue_file::Entry> entries;
    for (const auto& [key, lines] : catalog.marks_ahead) {
        if (std::all_of(lines.begin(), lines.end(), [](const auto& line) { return line.journaled; })) continue;
        const std::filesystem::path path(lines.back().path);
        // The photo as it will be once what waits for it and the changes still queued are written:
        // the changes served are in what waits, or in its row.
        Waiting made;
        if (const auto waiting = pending_.find(path); waiting != pending_.end()) made = waiting->second;
        std::int64_t stamp = 0;
        for (const auto& line : lines) {
            stamp = std::max(stamp, line.stamp);
            if (line.id > served_ahead_) catalog::add_marks(made, line.marks);
        }
        rescue_file::Entry entry;
        if (made.edit_waits()) {
            auto kept = catalog::rescue_entry(&*store_, path, made);
            if (!kept) {
                base::log::error(log_target, "The edit of {} can't be copied for a kill: {}", catalog::path_text(path),
                                 kept.error().full());
                continue;
            }
            entry = std::move(*kept);
        } else {
            const auto marks = made.waiting_marks().value_or(catalog::Marks{});
            auto row = catalog.get(key);
            if (!row) return false;
            std::string text;
            if (*row) {
                text = std::move((*row)->edit);
            } else if (auto blank = vantrel_core::edit::Edit::defaults().to_pretty_json()) {
                text = std::move(*blank);
            }
            std::optional<std::uint8_t> rating;
            if (marks.rating) rating = std::min<std::uint8_t>(*marks.rating, 5);
            auto marked = vantrel_core::edit::set_text_marks(text, rating, marks.flag);
            if (!marked) continue;
            entry.record.edit = std::move(*marked);
            entry.marks = marks;
            entry.record.file_name = catalog::path_text(path.filename());
            entry.record.path = catalog::path_text(path);
        }
        entry.record.fingerprint = key;
        entry.record.updated_at = stamp;
        entries.push_back(std::move(entry));
    }
    if (entries.empty()) {
        drop_ahead_copy();
        return true;
    }
    auto written = rescue_file::keep_copy(entries, places_);
    if (!written) {
        base::log::error(log_target, "The changes the journal refused couldn't be copied for a kill either: {}",
                         written.error().full());
        return false;
    }
    // The new copy is whole before the one it replaces goes.
    drop_ahead_copy();
    ahead_copy_ = std::move(*written);
    base::log::warn(log_target, "{} the journal refused {} copied for a kill in {}",
                    catalog::capitalized(catalog::changes_text({0, entries.size()})), entries.size() == 1 ? "is" : "are",
                    catalog::path_text(*ahead_copy_));
    return true;
}

void Server::drop_ahead_copy() {
    if (!ahead_copy_) return;
    std::error_code ec;
    std::filesystem::remove(*ahead_copy_, ec);
    ahead_copy_.reset();
}

}  // namespace vantrel_store::thread
