/*
 * Keeps the list of edit snapshots behind undo and redo, with an index to the current one.
 * record_step is the entry point for the editor: it cleans the edit, labels it through
 * describe_change, and either folds it into the current step or pushes a new one. Both paths first
 * drop the steps after the current one and end by trimming to the memory limit. The other methods
 * rely on the list never being empty and on current_ staying inside it.
 */
#include "records/edit/history/edit_history.hpp"

#include "records/edit/history/describe_change.hpp"

#include <algorithm>

namespace vantrel_core::edit {
namespace {

// Sets these fields to the same values on a copy, so comparing two such copies ignores them.
Edit without_session_fields(Edit e) {
    e.rating = 0;
    e.flag = PhotoFlag::None;
    e.raw_engine.reset();
    return e;
}

// A step holds only what the stored form can give back: a NaN or an infinity would be stored
// as null, and the whole stored history would then be unreadable.
bool storable(const Edit& edit) { return !edit.unreadable_field(); }

}  // namespace

EditHistory::EditHistory(Step first) { steps_.push_back(std::move(first)); }

std::optional<Edit> EditHistory::undo() {
    if (current_ == 0) return std::nullopt;
    current_ = std::min(current_ - 1, steps_.size() - 1);
    ++revision_;
    return steps_[current_].edit;
}

std::optional<Edit> EditHistory::redo() {
    if (current_ + 1 >= steps_.size()) return std::nullopt;
    ++current_;
    ++revision_;
    return steps_[current_].edit;
}

std::optional<Edit> EditHistory::select(std::size_t index) {
    if (index >= steps_.size()) return std::nullopt;
    if (index != current_) {
        current_ = index;
        ++revision_;
    }
    return steps_[current_].edit;
}

void EditHistory::clear(std::int64_t at) {
    // Moved out before the list is cleared, since clearing destroys the step it comes from.
    Step kept = std::move(steps_[current_]);
    kept.label = "History cleared";
    kept.at = at;
    kept.merge_key.reset();
    steps_.clear();
    steps_.push_back(std::move(kept));
    current_ = 0;
    ++revision_;
}

// Keeps the step's label, time and merge key, and does not drop the redo steps.
void EditHistory::amend_current(const Edit& edit) {
    if (!(steps_[current_].edit == edit) && storable(edit)) {
        steps_[current_].edit = edit;
        ++revision_;
    }
    if (current_ > 0 && current_ + 1 == steps_.size() && steps_[current_].edit == steps_[current_ - 1].edit) {
        steps_.pop_back();
        --current_;
    }
}

void EditHistory::record_outside_change(const Edit& edit, std::int64_t at, std::string label) {
    if (!storable(edit)) return;
    Edit& now = steps_[current_].edit;
    // When only the session's fields differ, the current step is updated in place and no undo step
    // appears for them.
    if (without_session_fields(edit) == without_session_fields(now)) {
        if (edit == now) return;
        now = edit;
        ++revision_;
        return;
    }
    push(Step{at, std::move(label), edit, std::nullopt});
}

void EditHistory::push(Step step) {
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, steps_.end());
    steps_.push_back(std::move(step));
    current_ = steps_.size() - 1;
    trim(history_memory_limit);
    ++revision_;
}

void EditHistory::fold(Edit edit, std::string label, std::int64_t at) {
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, steps_.end());
    Step& step = steps_[current_];
    step.edit = std::move(edit);
    step.label = std::move(label);
    step.at = at;
    // Changes that fold back to the earlier edit, such as a slider returned to its start, leave no
    // step behind. step dangles after pop_back and must not be used below.
    if (current_ > 0 && steps_[current_ - 1].edit == step.edit) {
        steps_.pop_back();
        --current_;
    }
    trim(history_memory_limit);
    ++revision_;
}

void EditHistory::trim(std::size_t limit) {
    const std::size_t n = std::max<std::size_t>(limit, 1);
    if (steps_.size() <= n) return;
    // Old steps go first, but never the current one. With 10 steps, current 2 and limit 4, d is
    // min(6, 2) = 2, so current becomes 0 and 8 steps remain; the rest is then cut from the redo
    // end down to 4.
    const std::size_t d = std::min(steps_.size() - n, current_);
    steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(d));
    current_ -= d;
    const std::size_t keep = std::max(current_ + 1, n);
    if (steps_.size() > keep) steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(keep), steps_.end());
}

EditHistory EditHistory::trimmed_copy(std::size_t limit) const {
    EditHistory copy = *this;
    copy.trim(limit);
    return copy;
}

namespace history {

bool record_step(HistorySlot& slot, const Edit& edit, bool force_new, bool camera_make, const Clock& clock) {
    Edit e = edit.without_empty_masks();
    // The pending label and no_merge are used up before the early return, so a call that records
    // nothing clears them too.
    std::optional<std::string> pending = std::move(slot.pending_label);
    slot.pending_label.reset();
    const bool may_merge = !force_new && !slot.no_merge;
    slot.no_merge = false;
    if (!slot.history || slot.history->current_step().edit == e || !storable(e)) return false;
    EditHistory& h = *slot.history;

    std::string label;
    std::optional<std::string> key;
    if (pending) {
        label = std::move(*pending);
    } else {
        auto described = describe_change(h.current_step().edit, e, camera_make);
        label = std::move(described.label);
        // Without a key the new step cannot fold now, and the next change cannot fold into it
        // either.
        if (may_merge) key = std::move(described.merge_key);
    }
    const std::int64_t at = clock ? clock() : now_in_milliseconds();

    const Step& current = h.current_step();
    // The first step is never folded into, so the starting edit stays reachable. The unsigned
    // difference also rejects a clock that went back: 1400 ms later folds, 1500 does not, and 1 ms
    // earlier wraps to a huge number. Folding updates the step's time, so a steady run of changes
    // keeps extending it.
    const bool fold = h.current() > 0 && key && current.merge_key && *key == *current.merge_key &&
                      static_cast<std::uint64_t>(at) - static_cast<std::uint64_t>(current.at) <= 1499;
    if (fold) h.fold(std::move(e), std::move(label), at);
    else h.push(Step{at, std::move(label), std::move(e), std::move(key)});
    return true;
}

}  // namespace history
}  // namespace vantrel_core::edit
