/*
 * Builds the menu in a fixed order, the three modes first, so that their positions stay the same
 * whether or not presets follow.
 */
#include "app/editor/color/white_balance_choices.hpp"

#include "app/editor/develop/white_balance_table.hpp"

namespace vantrel::editor {

std::vector<std::string> white_balance_choices(bool as_shot) {
    std::vector<std::string> entries{"As shot", "Auto", "Custom"};
    if (!as_shot) return entries;
    entries.emplace_back("-");
    for (const auto& preset : develop::kWhiteBalancePresets) entries.emplace_back(preset.name);
    return entries;
}

}  // namespace vantrel::editor
