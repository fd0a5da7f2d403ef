#pragma once
// What the save-preset dialog shows for the editor's verdict on the typed name: the one message
// line under the name field and the saving button.
#include <string>

namespace vantrel::ui::dialogs {

struct SavePresetLook {
    // The error, else the replace warning, else one space so that the line keeps its height.
    std::string message;
    const char* message_colour = "";  // #rrggbb
    const char* button_label = "Save";
    bool save_allowed = false;  // the button's enabled state and whether Enter saves
};

SavePresetLook save_preset_look(const std::string& error, bool replaces_existing, bool can_save, bool display_p3);

}  // namespace vantrel::ui::dialogs
