#pragma once
// A changed settings row into the settings record: the value is stored only when it differs,
// the setting's follow-up runs (display space, histogram, card collections, the edit store,
// crash reports, cloud places, the thumbnail cache's limit), settings.json is written once and
// the rows are shown again. Settings that change decoding reopen the open photo afterwards.
#include "app/editor/editor.hpp"
#include "app/settings/registry.hpp"

#include <memory>
#include <string_view>

namespace vantrel::editor::settings_page {

inline constexpr std::string_view kTarget = "vantrel::editor::settings";

// Takes the cell: call it with no borrow held. Unknown keys log "No setting {}".
void apply_setting(const std::shared_ptr<EditorCell>& cell, std::string_view key, vantrel::settings::SettingValue value);

// The follow-up of one setting, with the editor borrowed; the reopen of effect 3 is the
// caller's, after the borrow ends.
void run_effect(Editor& editor, ui::MainWindowRoot& window, vantrel::settings::SettingEffect effect);

// The display space the user now sees: the offer is settled and the palette flag follows.
void show_display_space(Editor& editor, ui::MainWindowRoot& window);

}  // namespace vantrel::editor::settings_page
