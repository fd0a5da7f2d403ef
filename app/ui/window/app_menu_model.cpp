/*
 * Turns the window's and the editor's current values into the list of menu entries that QML shows.
 * A change to an input property runs recompute(), which gathers all inputs, has
 * window::menu_states() decide each entry's state, and rebuilds the list only if some state
 * differs from the last result.
 */
#include "app/ui/window/app_menu_model.hpp"

#include "app/ui/window/recompute_on_change.hpp"

namespace vantrel::ui {

// Reset is 22, so the rules must have 23 items. Only the count and the last item are checked; the
// order in between must be kept in step by hand.
static_assert(AppMenuModel::Reset + 1 == window::menu_item_count);
static_assert(AppMenuModel::Reset == static_cast<int>(window::MenuItem::reset));

AppMenuModel::AppMenuModel(QObject* parent) : QObject(parent) {
    // Every input's change signal recomputes the entries.
    recompute_on_change(*this, staticMetaObject);
    // Fills the entries from the default inputs, before any change signal arrives.
    recompute();
}

void AppMenuModel::recompute() {
    // A new input needs its property and a line here.
    window::MenuInputs in;
    in.editor_showing = editor_showing_;
    in.photo_state = photo_state_;
    in.photo_editable = photo_editable_;
    in.folder_open = folder_open_;
    in.filmstrip_visible = filmstrip_visible_;
    in.current_index = current_index_;
    in.photo_count = photo_count_;
    in.history_ready = history_ready_;
    in.can_undo = can_undo_;
    in.can_redo = can_redo_;
    in.undo_label = undo_label_.toStdString();
    in.redo_label = redo_label_.toStdString();
    in.can_paste = can_paste_;
    in.copied_label = copied_label_.toStdString();
    in.camera_rendering = camera_rendering_;
    in.export_target = export_target_.toStdString();
    in.crop_active = crop_active_;
    in.show_original = show_original_;
    in.show_clipping = show_clipping_;
    in.history_open = history_open_;
    const window::MenuStates states = window::menu_states(in);
    // computed_ lets the first run through even if its result equals the initial states_.
    if (computed_ && states == states_) return;
    computed_ = true;
    states_ = states;
    entries_.clear();
    for (const window::MenuItemState& s : states_) {
        entries_.append(QVariantMap{{QStringLiteral("title"), QString::fromStdString(s.title)},
                                    {QStringLiteral("enabled"), s.enabled},
                                    {QStringLiteral("checkable"), s.checkable},
                                    {QStringLiteral("checked"), s.checked}});
    }
    emit entries_changed();
}

// Only reports the outcome; history_open_ stays as it is until the caller sets it.
QVariantMap AppMenuModel::toggle_history(bool history_open) const {
    const window::HistoryToggle t = window::toggle_history(history_open);
    return {{QStringLiteral("open"), t.open}, {QStringLiteral("refresh"), t.refresh}};
}

}  // namespace vantrel::ui
