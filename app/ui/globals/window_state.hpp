/*
 * Serves QML as a table of values that C++ fills in, with almost no logic of its own. The
 * arguments after a property's name are its start value, so a binding evaluated before the set-up
 * has run already reads "Ctrl", "+" and "Shift". The chords, the keyboard page's rows and the
 * tooltip texts are separate values, and nothing here derives one from another, so a changed key
 * has to be written to each of them. shortcut_text() is the exception: it reads the three labels
 * anew at every call.
 */
#pragma once
// Shortcut labels, the modifiers of the mouse gestures, one key chord per key binding of the main
// window and the shortcut texts of the tooltips; the window set-up writes them from the keymap.
#include "app/ui/globals/key_chord_value.hpp"
#include "app/ui/globals/members.hpp"
#include "app/ui/globals/modifier_keys.hpp"
#include "app/ui/globals/property.hpp"
#include "app/ui/globals/shortcut_text_value.hpp"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Only pointers to the two engine classes appear below, so forward declarations are enough and
// this header needs no engine include.
class QQmlEngine;
class QJSEngine;

namespace vantrel::ui::globals {

// An action with two chords has two chord properties but one tooltip text: keys_redo and
// keys_redo_2 stand beside a single redo_shortcut. Gestures may share modifiers, since each
// belongs to its own context: toggle select and brush size both start as (true, false), range
// select and pan both as (false, true). A QML binding that only calls shortcut_text() isn't
// evaluated again when a label changes, because the engine doesn't see reads made inside C++; the
// binding has to read the label properties too.
class WindowState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(ModifierKeys, toggle_select_modifiers, true, false)
    VANTREL_UI_PROPERTY(QString, primary_modifier_label, QStringLiteral("Ctrl"))
    VANTREL_UI_PROPERTY(QString, key_separator, QStringLiteral("+"))
    VANTREL_UI_PROPERTY(ModifierKeys, range_select_modifiers, false, true)
    VANTREL_UI_PROPERTY(QString, shift_label, QStringLiteral("Shift"))
    VANTREL_UI_PROPERTY(ModifierKeys, brush_hardness_modifiers, true, true)
    VANTREL_UI_PROPERTY(ModifierKeys, brush_size_modifiers, true, false)
    VANTREL_UI_PROPERTY(ModifierKeys, pan_modifiers, false, true)

    // The keyboard page's rows: {heading, label, keys}, a heading row whenever the section changes.
    VANTREL_UI_LIST(shortcut_entries)

    // The chords, in the order of the window's key bindings.
    VANTREL_UI_PROPERTY(KeyChordValue, keys_settings)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_close_dialog)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_file_info)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_open_folder)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_open_photo)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_export)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_copy_settings)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_paste_settings)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_previous_photo)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_next_photo)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_row_up)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_row_down)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_open_in_editor)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_open_in_editor_2)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_select_all)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_rating_0)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_rating_1)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_rating_2)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_rating_3)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_rating_4)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_rating_5)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_pick)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_reject)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_remove_flag)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_back_to_library)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_back_to_library_2)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_undo)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_redo)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_redo_2)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_edit_history)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_show_clipping)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_show_original)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_crop)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_zoom_in)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_zoom_in_2)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_zoom_out)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_fit)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_pick_white_balance)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_fit_toggle)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_actual_size)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_spot_removal)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_delete_spot)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_delete_spot_2)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_spot_done)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_spot_done_2)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_crop_apply)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_crop_cancel)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_crop_orientation)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_crop_lock_aspect)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_turn_left)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_turn_right)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_brush_smaller)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_brush_larger)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_brush_softer)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_brush_harder)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_masks)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_masks_done)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_mask_red)
    VANTREL_UI_PROPERTY(KeyChordValue, keys_mask_deselect)

    // The shortcuts that tooltips name: the first chord's text and the action's description.
    VANTREL_UI_PROPERTY(ShortcutTextValue, export_shortcut)
    VANTREL_UI_PROPERTY(ShortcutTextValue, settings_shortcut)
    VANTREL_UI_PROPERTY(ShortcutTextValue, file_info_shortcut)
    VANTREL_UI_PROPERTY(ShortcutTextValue, pick_shortcut)
    VANTREL_UI_PROPERTY(ShortcutTextValue, reject_shortcut)
    VANTREL_UI_PROPERTY(ShortcutTextValue, undo_shortcut)
    VANTREL_UI_PROPERTY(ShortcutTextValue, previous_photo_shortcut)
    VANTREL_UI_PROPERTY(ShortcutTextValue, next_photo_shortcut)
    VANTREL_UI_PROPERTY(ShortcutTextValue, redo_shortcut)
    VANTREL_UI_PROPERTY(ShortcutTextValue, history_shortcut)
    VANTREL_UI_PROPERTY(ShortcutTextValue, close_dialog_shortcut)
    VANTREL_UI_PROPERTY(ShortcutTextValue, mask_overlay_shortcut)
    VANTREL_UI_PROPERTY(ShortcutTextValue, masks_shortcut)
    VANTREL_UI_PROPERTY(ShortcutTextValue, crop_shortcut)
    VANTREL_UI_PROPERTY(ShortcutTextValue, spot_removal_shortcut)
    VANTREL_UI_PROPERTY(ShortcutTextValue, lock_aspect_shortcut)
    VANTREL_UI_PROPERTY(ShortcutTextValue, orientation_shortcut)
    VANTREL_UI_PROPERTY(ShortcutTextValue, turn_left_shortcut)
    VANTREL_UI_PROPERTY(ShortcutTextValue, turn_right_shortcut)
    // The empty states' "or press" hint, in the keyboard page's words.
    VANTREL_UI_PROPERTY(ShortcutTextValue, open_folder_shortcut)

public:
    // No default constructor: QML must take the record's instance through create().
    explicit WindowState(QObject* parent) : QObject(parent) {}
    // Defined by this class's VANTREL_UI_GLOBAL_FACTORY line in ui_globals.cpp. It dereferences
    // `qml`, which therefore can't be null, and ignores `js`. The first call for an engine may
    // make the whole record, not just this object; later calls for that engine return the same
    // instance, the one that C++ reaches through UiGlobals::get<WindowState>(). Another engine has
    // its own record and so its own labels and chords. The record keeps ownership, so a caller
    // must not delete the result or hold it beyond the engine's life.
    static WindowState* create(QQmlEngine* qml, QJSEngine* js);

    // "Ctrl-click", "Shift-click", "Ctrl+Shift-scroll", "scroll" with the current labels.
    Q_INVOKABLE QString shortcut_text(bool control, bool shift, const QString& key) const;
};

}  // namespace vantrel::ui::globals
