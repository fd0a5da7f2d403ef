/*
 * Copies a parsed keymap into the properties of WindowState, in three forms: chord values for the
 * key bindings, shortcut and title pairs for tooltips, and rows for the keyboard page. `install`
 * drives it all and the helpers convert from the keymap's standard strings to Qt types. Nothing
 * updates these properties when a keymap changes later; a new one takes effect through another
 * `install`.
 */
#include "app/window/keymap_install.hpp"

#include "app/keymap/publish.hpp"
#include "app/ui/globals/window_state.hpp"

#include <QStringList>
#include <QVariantMap>

namespace vantrel::keymap {
namespace {

using ui::globals::KeyChordValue;
using ui::globals::WindowState;

// Routes one chord to the property that belongs to its action. `second` matters just in the cases
// that test it, which have a `_2` property beside the first. The other cases write the same
// property whatever `second` says, so an action that gains a second chord needs its own `_2`
// property and a test here, or the second chord replaces the first. There is no default: an action
// without a case publishes no chord.
void set_chord(WindowState& state, Action action, bool second, const KeyChord& chord) {
    const KeyChordValue value = KeyChordValue::from(chord);
    switch (action) {
        case Action::Settings: state.set_keys_settings(value); break;
        case Action::CloseDialog: state.set_keys_close_dialog(value); break;
        case Action::FileInfo: state.set_keys_file_info(value); break;
        case Action::OpenFolder: state.set_keys_open_folder(value); break;
        case Action::OpenPhoto: state.set_keys_open_photo(value); break;
        case Action::Export: state.set_keys_export(value); break;
        case Action::CopySettings: state.set_keys_copy_settings(value); break;
        case Action::PasteSettings: state.set_keys_paste_settings(value); break;
        case Action::PreviousPhoto: state.set_keys_previous_photo(value); break;
        case Action::NextPhoto: state.set_keys_next_photo(value); break;
        case Action::RowUp: state.set_keys_row_up(value); break;
        case Action::RowDown: state.set_keys_row_down(value); break;
        // Both branches are calls made for their effect. `install` comes here once with `second`
        // false and, if the action has another chord, once more with it true.
        case Action::OpenInEditor: second ? state.set_keys_open_in_editor_2(value) : state.set_keys_open_in_editor(value); break;
        case Action::SelectAll: state.set_keys_select_all(value); break;
        case Action::NoStars: state.set_keys_rating_0(value); break;
        case Action::OneStar: state.set_keys_rating_1(value); break;
        case Action::TwoStars: state.set_keys_rating_2(value); break;
        case Action::ThreeStars: state.set_keys_rating_3(value); break;
        case Action::FourStars: state.set_keys_rating_4(value); break;
        case Action::FiveStars: state.set_keys_rating_5(value); break;
        case Action::Pick: state.set_keys_pick(value); break;
        case Action::Reject: state.set_keys_reject(value); break;
        case Action::Unflag: state.set_keys_remove_flag(value); break;
        case Action::BackToLibrary: second ? state.set_keys_back_to_library_2(value) : state.set_keys_back_to_library(value); break;
        case Action::Undo: state.set_keys_undo(value); break;
        case Action::Redo: second ? state.set_keys_redo_2(value) : state.set_keys_redo(value); break;
        case Action::EditHistory: state.set_keys_edit_history(value); break;
        case Action::ShowOriginal: state.set_keys_show_original(value); break;
        case Action::ClippingWarning: state.set_keys_show_clipping(value); break;
        case Action::Crop: state.set_keys_crop(value); break;
        case Action::SpotRemoval: state.set_keys_spot_removal(value); break;
        case Action::Masks: state.set_keys_masks(value); break;
        case Action::ZoomIn: second ? state.set_keys_zoom_in_2(value) : state.set_keys_zoom_in(value); break;
        case Action::ZoomOut: state.set_keys_zoom_out(value); break;
        case Action::ZoomFit: state.set_keys_fit(value); break;
        case Action::ZoomActual: state.set_keys_actual_size(value); break;
        case Action::WhiteBalancePicker: state.set_keys_pick_white_balance(value); break;
        case Action::ZoomBack: state.set_keys_fit_toggle(value); break;
        case Action::ApplyCrop: state.set_keys_crop_apply(value); break;
        case Action::CancelCrop: state.set_keys_crop_cancel(value); break;
        case Action::FlipCrop: state.set_keys_crop_orientation(value); break;
        case Action::LockAspect: state.set_keys_crop_lock_aspect(value); break;
        case Action::TurnLeft: state.set_keys_turn_left(value); break;
        case Action::TurnRight: state.set_keys_turn_right(value); break;
        case Action::DeleteSpot: second ? state.set_keys_delete_spot_2(value) : state.set_keys_delete_spot(value); break;
        case Action::SpotsDone: second ? state.set_keys_spot_done_2(value) : state.set_keys_spot_done(value); break;
        case Action::SmallerBrush: state.set_keys_brush_smaller(value); break;
        case Action::LargerBrush: state.set_keys_brush_larger(value); break;
        case Action::SofterBrush: state.set_keys_brush_softer(value); break;
        case Action::HarderBrush: state.set_keys_brush_harder(value); break;
        case Action::MaskOverlay: state.set_keys_mask_red(value); break;
        case Action::Deselect: state.set_keys_mask_deselect(value); break;
        case Action::MasksDone: state.set_keys_masks_done(value); break;
    }
}

// Builds the pair a tooltip shows for one action. The braces fill ShortcutTextValue by position,
// shortcut first and title second, so a change to the order of its members would swap the two
// texts without an error, both being strings.
ui::globals::ShortcutTextValue shortcut_text(const Keymap& keymap, Action action) {
    const MenuEntryText text = tooltip_text(keymap, action);
    return {QString::fromStdString(text.shortcut), QString::fromStdString(text.title)};
}

QString text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Flattens the keymap's rows into one list, in the order `keyboard_rows` gives them. Sections
// aren't nested: each entry repeats its heading, so a reader that wants groups has to compare the
// headings of neighbouring entries.
QVariantList keyboard_entries(const Keymap& keymap) {
    QVariantList entries;
    for (const KeyboardRow& row : keyboard_rows(keymap)) {
        // Starts empty for each row. A row with two shortcuts gives a list of two strings, and a
        // row with none still gets a `keys` entry, an empty list.
        QStringList keys;
        for (const std::string& chord : row.shortcuts) keys << text(chord);
        // The map's keys are looked up by name on the reading side, so renaming one here breaks
        // the page without a compile error.
        entries << QVariantMap{{QStringLiteral("heading"), text(row.section)},
                               {QStringLiteral("label"), text(row.description)},
                               {QStringLiteral("keys"), keys}};
    }
    return entries;
}

// The caller may pass a temporary keymap, as `create_main_window` does, so nothing stored in
// `state` may refer back to `keymap` after the return.
void install(WindowState& state, const Keymap& keymap) {
    // The three labels are converted with an explicit length, so they needn't end in a null
    // character.
    state.set_primary_modifier_label(QString::fromUtf8(control_label.data(), control_label.size()));
    state.set_shift_label(QString::fromUtf8(shift_label.data(), shift_label.size()));
    state.set_key_separator(QString::fromUtf8(joiner.data(), joiner.size()));
    // An action missing from the published list keeps the chord its property already had; the loop
    // overwrites but never clears.
    for (const PublishedChords& chords : published_chords(keymap)) {
        set_chord(state, chords.action, false, chords.first);
        // The second chord is optional. Without one the `_2` property isn't touched, so installing
        // a keymap with fewer chords over an earlier one leaves the earlier second chord in place.
        if (chords.second) set_chord(state, chords.action, true, *chords.second);
    }
    // From here on a fixed choice of actions gets a tooltip text. This is separate from the chords
    // above: the zoom actions, for example, have a chord property but no text here, so a new
    // tooltip needs its own line.
    state.set_export_shortcut(shortcut_text(keymap, Action::Export));
    state.set_settings_shortcut(shortcut_text(keymap, Action::Settings));
    state.set_file_info_shortcut(shortcut_text(keymap, Action::FileInfo));
    state.set_pick_shortcut(shortcut_text(keymap, Action::Pick));
    state.set_reject_shortcut(shortcut_text(keymap, Action::Reject));
    state.set_undo_shortcut(shortcut_text(keymap, Action::Undo));
    state.set_previous_photo_shortcut(shortcut_text(keymap, Action::PreviousPhoto));
    state.set_next_photo_shortcut(shortcut_text(keymap, Action::NextPhoto));
    state.set_redo_shortcut(shortcut_text(keymap, Action::Redo));
    state.set_history_shortcut(shortcut_text(keymap, Action::EditHistory));
    state.set_close_dialog_shortcut(shortcut_text(keymap, Action::CloseDialog));
    state.set_mask_overlay_shortcut(shortcut_text(keymap, Action::MaskOverlay));
    state.set_masks_shortcut(shortcut_text(keymap, Action::Masks));
    state.set_crop_shortcut(shortcut_text(keymap, Action::Crop));
    state.set_spot_removal_shortcut(shortcut_text(keymap, Action::SpotRemoval));
    // The rows go into the object that `state` holds for them, which must exist by now, rather
    // than through a setter of `state` itself.
    state.shortcut_entries()->set_rows(keyboard_entries(keymap));
    state.set_lock_aspect_shortcut(shortcut_text(keymap, Action::LockAspect));
    state.set_orientation_shortcut(shortcut_text(keymap, Action::FlipCrop));
    state.set_turn_left_shortcut(shortcut_text(keymap, Action::TurnLeft));
    state.set_turn_right_shortcut(shortcut_text(keymap, Action::TurnRight));
    state.set_open_folder_shortcut(shortcut_text(keymap, Action::OpenFolder));
}

}  // namespace vantrel::keymap
