#pragma once
// Telling the user about outcomes: a notice in the modal layer (one at a time, a new one
// replaces the old) or a status text that clears itself after 4 seconds.
#include "app/settings/settings.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/window/main_window_root.hpp"

#include <QString>

#include <string>

namespace vantrel::editor {

inline constexpr int kNoticeOfferHide = 0b011;

void show_notice(ui::globals::DialogsState& dialogs, const QString& title, const QString& text);
void show_notice(ui::MainWindowRoot& window, const QString& title, const QString& text);
// The notice now, or once the one shown now is closed: reports that come on their own (the
// catalog's, an export stopped at the last quit) don't replace one another unread.
void show_notice_in_turn(ui::globals::DialogsState& dialogs, const QString& title, const QString& text);

// Each call arms its own 4-second timer, which clears the text only if it is still shown.
void show_status(ui::globals::EditorState& state, const QString& text);
void show_status(ui::MainWindowRoot& window, const QString& text);
// Work under way ("Ejecting {}…"): the text is the status line and the status message, in either
// view, until a later text replaces it or end_work_status takes it away.
void show_work_status(ui::MainWindowRoot& window, const QString& text);
// Clears both when they still show `text`.
void end_work_status(ui::MainWindowRoot& window, const QString& text);

// A notice with "Don't show again": nothing when the key is among `hidden_warnings`; otherwise
// the notice, the two option flags, and the hide handler for the key on `hide_notice`.
// True when the notice was shown.
bool show_hideable_notice(const settings::Settings& settings, ui::globals::DialogsState& dialogs, std::string key,
                          const QString& title, const QString& text);

namespace notify {

// Appends the key to `hidden_warnings` and saves the settings. Runs only as a job handed to the
// event loop, never inside a callback.
void hide_warning(const std::string& key);

}  // namespace notify
}  // namespace vantrel::editor
