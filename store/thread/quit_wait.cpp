// The quit's wait for the store thread. What the thread hasn't taken yet is kept in a rescue file
// from the wait's first moment, and kept current while it lasts: a kill during the wait (a
// logout's SIGKILL after its SIGTERM) loses none of it. A wait that runs out keeps it for good.
#include "base/log.hpp"
#include "store/catalog/change_count.hpp"
#include "store/catalog/rescue_file.hpp"
#include "store/thread/edit_store.hpp"
#include "store/thread/run.hpp"
#include "store/time.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <map>
#include <system_error>

namespace vantrel_store {
namespace {

namespace rescue_file = catalog::rescue_file;
using vantrel_core::edit::Edit;

// The backlog as rescue entries, each photo once; the photos whose settings were pasted after
// their last save, which only the thread could have made, aside.
struct Entries {
    std::vector<rescue_file::Entry> entries;
    std::vector<std::string> pasted;
};

Entries entries_of(std::vector<Backlog::Change> changes) {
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
    Entries out;
    for (const auto& path : order) {
        const auto& photo = photos.at(path);
        const std::filesystem::path file(path);
        if (photo.pasted) {
            out.pasted.push_back(path);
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
        out.entries.push_back(std::move(entry));
    }
    return out;
}

}  // namespace

// The copy of the backlog kept while the quit waits: written again whenever the thread took
// some of it, removed once the thread has all of it.
class thread::QuitWait::Copy {
public:
    explicit Copy(const EditStore& store)
        : store_(store), places_(rescue_file::places_for(store.catalog_folder())) {}
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    void keep_current() {
        if (version_ && *version_ == store_.backlog().version()) return;
        std::uint64_t version = 0;
        auto kept = entries_of(store_.backlog().copy(&version));
        if (kept.entries.empty()) {
            version_ = version;
            return rescue_file::remove_copy(copy_);
        }
        auto written = rescue_file::keep_copy(kept.entries, places_);
        // Tried again the next moment; a copy it would replace holds what it held still.
        if (!written) {
            base::log::warn(thread::editor_log_target, "What the catalog hasn't taken couldn't be copied while the quit "
                                                       "waits: {}",
                            written.error().full());
            return;
        }
        // The new copy is whole before the one it replaces goes.
        rescue_file::remove_copy(copy_);
        copy_ = std::move(*written);
        version_ = version;
        if (!told_) {
            told_ = true;
            base::log::info(thread::editor_log_target, "The quit waits for the edit catalog: {} kept in {} meanwhile",
                            changes_of(kept.entries), catalog::path_text(*copy_));
        }
    }
    // The thread took everything, or a rescue file of the backlog's own replaces the copy.
    void drop() { rescue_file::remove_copy(copy_); }
    // The copy, when it holds the backlog as it was at `version`: it stays as the rescue file then.
    std::optional<std::filesystem::path> holding(std::uint64_t version) {
        if (!copy_ || version_ != version) return std::nullopt;
        return std::exchange(copy_, std::nullopt);
    }

private:
    // Counted as every text counts them: marks apart from edits.
    static std::string changes_of(const std::vector<rescue_file::Entry>& entries) {
        catalog::ChangeCount count;
        for (const auto& entry : entries) count.add(catalog::kind_of(entry));
        return catalog::changes_text(count);
    }

    const EditStore& store_;
    rescue_file::Places places_;
    std::optional<std::uint64_t> version_;
    std::optional<std::filesystem::path> copy_;
    bool told_ = false;
};

namespace {

// `copied` is the wait's copy, when it holds the backlog as it is: it is kept as it is then.
void keep_backlog(const EditStore& store, thread::QuitWait::Copy* copied) {
    std::uint64_t version = 0;
    auto [entries, pasted] = entries_of(store.backlog().take(&version));
    if (entries.empty() && pasted.empty()) return;
    const auto places = rescue_file::places_for(store.catalog_folder());
    const auto copy = copied && !entries.empty() ? copied->holding(version) : std::nullopt;
    rescue_file::Kept kept;
    if (copy) {
        kept.entries = entries.size();
        kept.where.push_back(catalog::path_text(*copy));
    } else if (!entries.empty()) {
        kept = rescue_file::keep(entries, places, false);
    }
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

}  // namespace

void keep_backlog(const EditStore& store) { keep_backlog(store, nullptr); }

}  // namespace vantrel_store

namespace vantrel_store::thread {

QuitWait::QuitWait(const std::optional<EditStore>& store) : store_(store) {
    if (!store_) return;
    copy_ = std::make_unique<Copy>(*store_);
    copy_->keep_current();
    // The open's long steps stop now: the quit's other steps go on meanwhile.
    store_->ask_to_quit();
}

// A wait never flushed leaves its copy for the next start.
QuitWait::~QuitWait() = default;

std::optional<FlushAck> QuitWait::flush(std::uint64_t seconds) {
    if (!store_ || !copy_) return std::nullopt;
    auto& copy = *copy_;
    auto ack = flush_for_quit(*store_, seconds, [&] { copy.keep_current(); });
    if (!ack) {
        base::log::error(editor_log_target, "The edit catalog didn't finish saving");
        // What the thread hasn't taken yet can't wait for it: kept like a full disk's edits, in
        // the wait's copy when that holds it all.
        copy.keep_current();
        keep_backlog(*store_, &copy);
    } else if (ack->saves_lost > 0 || !ack->lost.empty()) {
        // What waits and a rescue file took is kept, not lost: that is logged where it went.
        const auto marks = std::min<std::uint64_t>(ack->marks_lost, ack->lost.size());
        base::log::error(editor_log_target, "The edit catalog didn't finish saving: {} lost",
                         catalog::changes_text({ack->saves_lost + ack->lost.size() - marks, marks}));
    }
    copy.drop();
    copy_.reset();
    return ack;
}

std::optional<FlushAck> flush_at_quit(const std::optional<EditStore>& store, std::uint64_t seconds) {
    return QuitWait(store).flush(seconds);
}

}  // namespace vantrel_store::thread
