#pragma once
// Names what changed between two edits, for the history list, and says which later changes
// may fold into the same step.
#include "records/edit/edit.hpp"

#include <optional>
#include <string>

namespace vantrel_core::edit::history {

struct ChangeLabel {
    std::string label;
    std::optional<std::string> merge_key;
    bool operator==(const ChangeLabel&) const = default;
};

// `camera_make` selects the neutral detail values a camera photo shows.
ChangeLabel describe_change(const Edit& old_edit, const Edit& new_edit, bool camera_make);

}  // namespace vantrel_core::edit::history
