/*
 * Composes a gesture's text from the labels that are current at the call.
 */
#include "app/ui/globals/window_state.hpp"

#include "app/ui/globals/shortcut_text.hpp"

namespace vantrel::ui::globals {

QString WindowState::shortcut_text(bool control, bool shift, const QString& key) const {
    const std::string c = primary_modifier_label_.toStdString();
    const std::string j = key_separator_.toStdString();
    const std::string s = shift_label_.toStdString();
    // The qualifier is needed: inside the class the plain name finds this member, not the free
    // function.
    return QString::fromStdString(globals::shortcut_text({c, j, s}, control, shift, key.toStdString()));
}

}  // namespace vantrel::ui::globals
