#pragma once
// The white-balance menu's entries; an entry's position is its meaning.
#include <string>
#include <vector>

namespace vantrel::editor {

// "As shot", "Auto", "Custom"; with the camera's as-shot white balance also the separator "-" and
// the six presets, ten entries in all.
std::vector<std::string> white_balance_choices(bool as_shot);

}  // namespace vantrel::editor
