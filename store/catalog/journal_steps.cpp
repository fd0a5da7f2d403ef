#include "store/catalog/journal_steps.hpp"

#include "records/edit/history/describe_change.hpp"
#include "records/edit/history/edit_history.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/journal.hpp"

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace vantrel_store::catalog {
namespace {

using vantrel_core::edit::Edit;
using vantrel_core::edit::EditHistory;
using vantrel_core::edit::Fill;
using vantrel_core::edit::PaintOp;
using vantrel_core::edit::Stroke;

struct StoredRow {
    std::int64_t updated_at = 0;
    std::optional<EditHistory> history;
};

base::Result<std::optional<StoredRow>> stored_history(sqlite::Connection& connection, const std::string& fingerprint) {
    auto statement = connection.prepare("SELECT updated_at, data FROM history WHERE fingerprint = ?1");
    if (!statement) return std::unexpected(statement.error());
    if (auto r = statement->bind(fingerprint); !r) return std::unexpected(r.error());
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return std::optional<StoredRow>();
    auto at = statement->integer(0);
    // Read where SQLite holds it, as the journal's edits are read: a large stroke held once, as its text.
    auto data = statement->text_view(1);
    if (!at || !data) return std::optional<StoredRow>();
    return std::optional<StoredRow>(StoredRow{*at, EditHistory::packed_from_json(*data)});
}

// The history's paint operations by what they hold: a journal's edit, read from its own line, is
// pointed at the history's equal operations, so that a large stroke saved again with each rating
// set in the library is held once, and its line's text let go.
class SharedPaint {
public:
    void add(const Edit& edit) {
        for (const auto& mask : edit.masks)
            for (const auto& op : mask.paint)
                if (seen_.insert(op.get()).second) by_size_.emplace(size_of(*op), op);
    }
    void share(Edit& edit) const {
        for (auto& mask : edit.masks) {
            for (auto& op : mask.paint) {
                const auto [begin, end] = by_size_.equal_range(size_of(*op));
                for (auto it = begin; it != end; ++it) {
                    if (!PaintOp::eq(op, it->second)) continue;
                    op = it->second;
                    break;
                }
            }
        }
    }

private:
    static std::uint64_t size_of(const PaintOp& op) {
        if (const auto* stroke = std::get_if<Stroke>(&op.value)) return stroke->point_count() << 1;
        const auto& fill = std::get<Fill>(op.value);
        return (std::uint64_t{fill.width()} * fill.height()) << 1 | 1;
    }
    std::unordered_set<const PaintOp*> seen_;
    std::unordered_multimap<std::uint64_t, std::shared_ptr<const PaintOp>> by_size_;
};

// The edit a photo's first change of marks went onto: its row's, with the marks it had before.
// None for a photo with another line in the journal (its first step starts there).
std::optional<Edit> first_marked_edit(sqlite::Connection& connection, const std::string& fingerprint,
                                      const MarksBefore& marks_before) {
    const auto before = marks_before.find(fingerprint);
    if (before == marks_before.end()) return std::nullopt;
    auto statement = connection.prepare_cached("SELECT edit FROM photos WHERE fingerprint = ?1");
    if (!statement || !statement->bind(fingerprint)) return std::nullopt;
    auto row = statement->step();
    if (!row || !*row) return std::nullopt;
    auto text = statement->text_view(0);
    if (!text) return std::nullopt;
    auto edit = Edit::packed_from_json(*text);
    if (!edit) return std::nullopt;
    before->second.apply(*edit);
    return std::move(*edit);
}

}  // namespace

base::Result<std::uint64_t> add_journal_steps(sqlite::Connection& connection, const std::filesystem::path& journal,
                                              const JournalIndex& index, const MarksBefore& marks_before) {
    std::optional<base::FileLines> lines;
    // A change of marks is one line for many photos: read once, each photo's marks kept.
    std::map<std::uint64_t, std::unordered_map<std::string, MarkedPhoto>> marks_lines;
    // The photo's record at the offset, out of its line, and the line let go; or its marks.
    struct Saved {
        std::optional<Record> record;
        const MarkedPhoto* marked = nullptr;
    };
    const auto saved_at = [&](std::uint64_t offset, const std::string& fingerprint) -> Saved {
        auto it = marks_lines.find(offset);
        if (it == marks_lines.end()) {
            lines->seek(offset);
            auto line = lines->next();
            if (!line || !*line || (*line)->too_long) return {};
            auto change = parse_marks_line((*line)->text);
            if (!change) return {take_journal_record(*lines, **line), nullptr};
            lines->release_line();
            std::unordered_map<std::string, MarkedPhoto> by_photo;
            for (auto& photo : *change) {
                auto key = photo.fingerprint;
                by_photo.insert_or_assign(std::move(key), std::move(photo));
            }
            it = marks_lines.emplace(offset, std::move(by_photo)).first;
        }
        const auto found = it->second.find(fingerprint);
        return {std::nullopt, found == it->second.end() ? nullptr : &found->second};
    };
    const std::atomic<bool> never{false};
    std::uint64_t changed = 0;
    for (const auto& [fingerprint, saved] : index) {
        auto stored = stored_history(connection, fingerprint);
        if (!stored) return std::unexpected(stored.error());
        // A stored history that can't be read is left as it is.
        if (*stored && !(*stored)->history) continue;
        if (!*stored && saved.size() < 2) continue;
        const std::int64_t since = *stored ? (*stored)->updated_at : 0;
        std::optional<EditHistory> history;
        SharedPaint shared;
        if (*stored) {
            history = std::move((*stored)->history);
            for (const auto& step : history->steps()) shared.add(step.edit);
        }
        std::int64_t latest = since;
        bool added = false;
        if (!lines) {
            auto opened = open_journal_lines(journal);
            if (!opened) return std::unexpected(std::move(opened.error()));
            if (!*opened) return changed;
            lines = std::move(*opened);
        }
        for (const std::uint64_t offset : saved) {
            auto [record, marked] = saved_at(offset, fingerprint);
            if (marked) {
                const auto marked_at = marked->updated_at;
                const auto& marks = marked->marks;
                // Set on the edit the history ends with; a photo with no history yet starts one
                // with the edit they went onto, when nothing but marks changed it in the journal.
                if (marked_at <= since) continue;
                if (!history) {
                    auto first = first_marked_edit(connection, fingerprint, marks_before);
                    if (!first) continue;
                    marks.apply(*first);
                    latest = std::max(latest, marked_at);
                    history.emplace(vantrel_core::edit::Step{marked_at, "Saved edit", std::move(*first), std::nullopt});
                    added = true;
                    continue;
                }
                Edit edit = history->current_step().edit;
                if (marks.already_in(edit)) continue;
                marks.apply(edit);
                latest = std::max(latest, marked_at);
                const auto revision = history->revision();
                const auto label = vantrel_core::edit::history::describe_change(history->current_step().edit, edit, false);
                history->record_outside_change(edit, marked_at, label.label);
                added = added || history->revision() != revision;
                continue;
            }
            if (!record || record->fingerprint != fingerprint || record->updated_at <= since) continue;
            // Read as the edit is kept to be shown: a stroke holds its points as their text.
            auto edit = Edit::packed_from_json(std::make_shared<const std::string>(std::move(record->edit)), never);
            if (!edit) continue;
            shared.share(*edit);
            shared.add(*edit);
            latest = std::max(latest, record->updated_at);
            if (!history) {
                history.emplace(vantrel_core::edit::Step{record->updated_at, "Saved edit", std::move(*edit), std::nullopt});
                added = true;
                continue;
            }
            const auto revision = history->revision();
            const auto label = vantrel_core::edit::history::describe_change(history->current_step().edit, *edit, false);
            history->record_outside_change(*edit, record->updated_at, label.label);
            added = added || history->revision() != revision;
        }
        if (!added || !history) continue;
        history->trim(vantrel_core::edit::history_saved_limit);
        std::string text = history->to_json();
        // The edits go before the row is written: SQLite makes its own copy of it.
        history.reset();
        shared = {};
        if (auto r = upsert_history(connection, fingerprint, latest, text); !r) return std::unexpected(r.error());
        ++changed;
    }
    return changed;
}

}  // namespace vantrel_store::catalog
