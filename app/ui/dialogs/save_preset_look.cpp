/*
 * Picks the message line and the button's state from the name check, with an error taking
 * precedence over the replace warning.
 */
#include "app/ui/dialogs/save_preset_look.hpp"

namespace vantrel::ui::dialogs {

SavePresetLook save_preset_look(const std::string& error, bool replaces_existing, bool can_save, bool display_p3) {
    SavePresetLook look;
    const bool has_error = !error.empty();
    look.message = has_error ? error : replaces_existing ? "Replaces your preset of this name" : " ";
    if (has_error) {
        look.message_colour = display_p3 ? "#f09098" : "#ff8a96";
    } else {
        look.message_colour = display_p3 ? "#ecb75c" : "#ffb84d";
    }
    // With an error the label stays "Save" even for an existing name, and the button is disabled
    // whatever `can_save` says.
    look.button_label = replaces_existing && !has_error ? "Replace" : "Save";
    look.save_allowed = !has_error && can_save;
    return look;
}

}  // namespace vantrel::ui::dialogs
