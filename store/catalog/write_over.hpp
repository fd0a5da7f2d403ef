#pragma once
// Every write over, or in place of, a photo's stored edit takes this one decision, whatever
// brings the edit: a change shown on it or made blind, a rescue file's entry, a photo folder's
// newer entry, Import edits, a paste, a damaged edit's earlier copy, rows read back from a
// damaged catalog. Both edits are judged by a whole read, every fill to its last row: a stored
// edit that doesn't read whole is kept as it is, and an edit that doesn't read whole never
// takes a photo's place. Text that is no edit's at all (damage) may be replaced. Only the
// stored edit's own marks, set in its text, go into one that doesn't read whole.
#include "base/error.hpp"
#include "records/edit/edit.hpp"
#include "store/catalog/record.hpp"
#include "store/catalog/row_verdict.hpp"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel_store::catalog {

// How the incoming edit was made.
enum class Made : std::uint8_t {
    // On the stored edit as it showed: the one who showed it read its fills whole.
    shown,
    // Without it (a held catalog, a catalog read without its log): the stored edit is read whole,
    // and the change goes beside it when it reads.
    blind,
    // Elsewhere (a photo folder, another catalog, a rescue file, an earlier copy).
    elsewhere,
};

struct Incoming {
    // The edit's text, read whole here; none for an edit this build holds whole already (made
    // in this session, or read whole by the caller).
    std::optional<std::string_view> text;
    Made made = Made::elsewhere;
    // Once set, a fill's read gives up: the write is stopped, not refused.
    const std::atomic<bool>* stop = nullptr;
};

struct Judged {
    // The stored edit read whole, when it was read (always for a blind change); none when
    // nothing is stored or its text is damage.
    std::optional<vantrel_core::edit::Edit> stored;
    std::optional<vantrel_core::edit::Edit> incoming;  // read whole, when its text was given
    bool stopped = false;  // a quit came while it was read: nothing may be written
};

// "the edit can't be read", caused by the reader's text: the incoming edit doesn't read whole.
inline constexpr std::string_view incoming_unreadable_kind = "incoming_unreadable";
bool is_incoming_unreadable(const base::Error& error);
// Why the decision refused, as the reader said it, of either edit; empty for another error.
std::string refused_reason(const base::Error& error);

// The decision: the unreadable-edit error (`is_unreadable_edit`) when the stored edit doesn't read
// whole, this one's when the incoming one doesn't; else what was read of both. The stored row's
// verdict is kept in `readings`.
base::Result<Judged> judge_write(RowReadings& readings, const std::optional<Record>& stored, const Incoming& incoming);

// The stored row's verdict from a whole read, kept; one kept already is used as it is.
const RowVerdict& stored_verdict(RowReadings& readings, const Record& row);

// Whether an edit's text reads whole: one of an earlier copy is looked for only among those.
bool reads_whole(std::string_view text);

}  // namespace vantrel_store::catalog
