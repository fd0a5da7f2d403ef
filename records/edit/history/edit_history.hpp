#pragma once
// A photo's undo history: labelled snapshots of its whole edit, one of them current.
#include "records/edit/history/step.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel_core::edit {

inline constexpr std::size_t history_memory_limit = 1000;
inline constexpr std::size_t history_saved_limit = 100;

class EditHistory {
public:
    // A history of one step.
    explicit EditHistory(Step first);

    const std::vector<Step>& steps() const { return steps_; }
    std::size_t current() const { return current_; }
    // Raised by every change of the steps or of `current`; not stored.
    std::uint64_t revision() const { return revision_; }
    const Step& current_step() const { return steps_[current_]; }

    std::optional<Edit> undo();
    std::optional<Edit> redo();
    // Nothing when the index is beyond the list.
    std::optional<Edit> select(std::size_t index);
    void clear(std::int64_t at);
    // Both leave the history as it is for an edit holding a number that is not finite (or text
    // that is not UTF-8): the stored form could never give it back.
    void amend_current(const Edit& edit);
    // A step for an edit that differs from the current one other than by the session's fields.
    void record_outside_change(const Edit& edit, std::int64_t at, std::string label = "Changed outside this session");
    // Appends a step after the current one (dropping redo steps) and makes it current.
    void push(Step step);
    // Folds a change into the current step; removes the step when it now equals the one before.
    void fold(Edit edit, std::string label, std::int64_t at);

    void trim(std::size_t limit);
    EditHistory trimmed_copy(std::size_t limit) const;

    // The stored form: compact JSON, each paint operation kept once under its hash key.
    std::string to_json() const;
    // Nothing when any part of the text is unreadable.
    static std::optional<EditHistory> from_json(std::string_view text);
    // The same verdict, the steps' edits read as a photo's edit is kept to be shown (as
    // Edit::packed_from_json reads it): strokes hold their points' text, fills their PNGs.
    static std::optional<EditHistory> packed_from_json(std::string_view text);

    // Steps and current; the revision is not compared.
    bool operator==(const EditHistory& other) const { return steps_ == other.steps_ && current_ == other.current_; }

private:
    EditHistory() = default;
    static std::optional<EditHistory> read(std::string_view text, bool packed);

    std::vector<Step> steps_;
    std::size_t current_ = 0;
    std::uint64_t revision_ = 0;
};

namespace history {

// What the editor holds for the open photo.
struct HistorySlot {
    std::optional<EditHistory> history;
    // Labels the next recorded step in place of a computed label.
    std::optional<std::string> pending_label;
    // Set while the user interacts; the step recorded after it never merges.
    bool no_merge = false;
};

using Clock = std::function<std::int64_t()>;

// Records the editor's edit as a new step or folds it into the current one; true when a step
// was added or merged. An edit that the stored form could not give back is not recorded. `clock` gives milliseconds since the epoch (the system clock when empty).
bool record_step(HistorySlot& slot, const Edit& edit, bool force_new, bool camera_make, const Clock& clock = {});

}  // namespace history
}  // namespace vantrel_core::edit
