#include "store/catalog/write_over.hpp"

#include "records/edit/marks_text.hpp"
#include "store/catalog/catalog.hpp"
#include "store/catalog/unreadable_edit.hpp"

namespace vantrel_store::catalog {
namespace {

using vantrel_core::edit::Edit;

// Read whole, every fill inflated to its last row: a sound header says nothing of the rows.
RowVerdict judge_row(const Record& row, std::optional<Edit>* read) {
    auto edit = Edit::packed_from_json(row.edit);
    if (edit) {
        if (read) *read = std::move(*edit);
        return {row.updated_at, RowReading::readable, {}, false, row.edit.size()};
    }
    if (vantrel_core::edit::read_text_marks(row.edit))
        return {row.updated_at, RowReading::unreadable, edit.error().what(), false, row.edit.size()};
    return {row.updated_at, RowReading::damaged, {}, false, row.edit.size()};
}

// A verdict kept for the row as it is now.
const RowVerdict* kept_for(const RowReadings& readings, const Record& row) {
    const auto known = readings.find(row.fingerprint);
    if (known == readings.end() || known->second.updated_at != row.updated_at || known->second.size != row.edit.size())
        return nullptr;
    return &known->second;
}

base::Error incoming_unreadable(std::string reason) {
    base::Error error("the edit can't be read", base::Error(std::move(reason)));
    error.set_kind(std::string(incoming_unreadable_kind));
    return error;
}

}  // namespace

bool is_incoming_unreadable(const base::Error& error) { return error.find_kind(incoming_unreadable_kind) != nullptr; }

std::string refused_reason(const base::Error& error) {
    const auto* found = error.find_kind(incoming_unreadable_kind);
    if (!found) found = error.find_kind(unreadable_edit_kind);
    return found && found->source() ? found->source()->full() : std::string();
}

bool reads_whole(std::string_view text) { return Edit::packed_from_json(text).has_value(); }

const RowVerdict& stored_verdict(RowReadings& readings, const Record& row) {
    if (const auto* kept = kept_for(readings, row); kept && !kept->headers_only) return *kept;
    return readings.insert_or_assign(row.fingerprint, judge_row(row, nullptr)).first->second;
}

base::Result<Judged> judge_write(RowReadings& readings, const std::optional<Record>& stored, const Incoming& incoming) {
    Judged judged;
    if (stored) {
        const auto* verdict = kept_for(readings, *stored);
        // A change made blind goes beside the stored edit, which is read for it; a verdict from
        // a read to the fills' headers stands only for a change made on the edit as it showed.
        const bool read_again = !verdict || (verdict->headers_only && incoming.made != Made::shown) ||
                                (incoming.made == Made::blind && verdict->reading == RowReading::readable);
        if (read_again)
            verdict = &readings.insert_or_assign(stored->fingerprint, judge_row(*stored, &judged.stored)).first->second;
        if (verdict->reading == RowReading::unreadable) return std::unexpected(unreadable_edit(verdict->reason));
    }
    if (incoming.text) {
        const std::atomic<bool> never{false};
        auto edit = Edit::packed_from_json(*incoming.text, incoming.stop ? *incoming.stop : never);
        if (!edit) {
            if (stop_asked(incoming.stop)) {
                judged.stopped = true;
                return judged;
            }
            return std::unexpected(incoming_unreadable(edit.error().what()));
        }
        judged.incoming = std::move(*edit);
    }
    return judged;
}

}  // namespace vantrel_store::catalog
