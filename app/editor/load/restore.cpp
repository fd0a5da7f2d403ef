/*
 * Carries a decoded photo's stored state into the editor and its panels. restore_photo does it in
 * a fixed order: engine and white balance facts, then the opening edit, then masks, develop
 * values, crop and view, and last the saved baseline and the history. The baseline is copied from
 * editor.edit after the pushes, and the history is built from that same edit. opening_edit and
 * opening_history choose between what was saved and a fresh start. offer_film_looks stands apart
 * and tells its caller whether to start a download.
 */
#include "app/editor/load/restore.hpp"

#include "app/editor/color/white_balance_choices.hpp"
#include "app/editor/crop/crop_actions.hpp"
#include "app/editor/masks/mask_actions.hpp"

#include "app/editor/develop/push_develop_values.hpp"
#include "app/editor/edits/commit.hpp"
#include "app/editor/history/show_in_ui.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/presets/film_state.hpp"
#include "app/editor/edits/catalog_reports.hpp"
#include "app/editor/tools/raw_engine_notice.hpp"
#include "app/editor/viewport/geometry.hpp"
#include "app/library/thumbnails/edited_mark.hpp"
#include "app/ui/globals/develop_state.hpp"
#include "app/ui/globals/dialogs_state.hpp"
#include "app/ui/globals/editor_state.hpp"
#include "app/ui/globals/film_state.hpp"
#include "app/ui/globals/masks_state.hpp"
#include "core/look/film.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "core/look/presets.hpp"
#include "core/look/stage_parameters.hpp"
#include "io/file_types.hpp"

#include <algorithm>
#include <utility>

namespace vantrel::editor::load {
namespace {

using vantrel_core::edit::Edit;
using vantrel_core::edit::EditHistory;
using vantrel_core::edit::RawEngine;
using vantrel_core::edit::Step;

QVariantList white_balance_entries(bool as_shot) {
    QVariantList entries;
    for (const auto& entry : white_balance_choices(as_shot)) entries.push_back(QString::fromStdString(entry));
    return entries;
}

void push_white_balance(Editor& editor, ui::MainWindowRoot& window) {
    auto& develop = ui::globals::UiGlobals::of(window).get<ui::globals::DevelopState>();
    editor.as_shot_white_balance = editor.open->photo.facts.as_shot_white;
    editor.auto_white_balance.reset();
    const auto& as_shot = editor.as_shot_white_balance;
    develop.set_has_as_shot(as_shot.has_value());
    // Minus one million divided by the first as-shot value: 5000 gives -200, 8000 gives -125. A
    // missing or zero value gives 0, which also avoids a division by zero.
    develop.set_temperature_base(as_shot && as_shot->first != 0 ? static_cast<float>(-1'000'000.0 / as_shot->first) : 0.0f);
    develop.white_balance_entries()->set_rows(white_balance_entries(as_shot.has_value()));
    develop.set_white_balance_mode(0);
}

// The edit the photo opens with: its saved edit fitted to this decode, or the default look.
Edit opening_edit(Editor& editor, const LoadedPhoto& photo) {
    auto& looks = *editor.looks;
    const auto& facts = editor.open->photo.facts;
    const auto width = editor.open->width(), height = editor.open->height();
    // Read from the edit the editor holds at this moment, before restore_photo replaces it. A
    // photo with no saved edit takes this crop over, so it must already fit the new photo.
    const auto whole_crop = editor.edit.crop;
    if (!photo.saved_edit) {
        Edit edit = Edit::defaults();
        edit.crop = whole_crop;
        const std::size_t look = vantrel_core::look::default_look_index(facts, looks);
        if (look < looks.presets.size()) edit.preset = looks.presets[look].name;
        vantrel_core::look::refresh_preset_copy(edit, looks.presets);
        return edit;
    }
    Edit edit = *photo.saved_edit;
    // The saved crop may come from a decode of another size, so it is brought to this one's width
    // and height.
    edit.crop = edit.crop.rescaled(width, height);
    // A preset missing from the list is rebuilt from the copy the edit carries, if that can be
    // done. The rebuilt edit may name a preset that is in the list, so the name is tested again
    // below.
    if (edit.preset && !vantrel_core::look::presets::find_by_name(looks.presets, *edit.preset))
        if (auto rebuilt = vantrel_core::look::preset_from_copy(edit, looks.presets)) edit = std::move(*rebuilt);
    if (edit.preset && !vantrel_core::look::presets::find_by_name(looks.presets, *edit.preset)) {
        const std::size_t look = vantrel_core::look::default_look_index(facts, looks);
        // The last resort is the default look, or no preset when there is none: with 12 presets,
        // index 11 is used and index 12 clears the name.
        if (look < looks.presets.size()) edit.preset = looks.presets[look].name;
        else edit.preset.reset();
    }
    // Done after the name is settled, so that the copy in the edit belongs to the preset finally
    // chosen.
    vantrel_core::look::refresh_preset_copy(edit, looks.presets);
    return edit;
}

}  // namespace

void note_engine_switch(Editor& editor, ui::MainWindowRoot& window) {
    // All four conditions must hold: no file, another format, an unknown engine or a match with
    // the chosen engine empties the note.
    const bool switched = editor.file && vantrel_io::is_heif_file(*editor.file) && editor.raw_engine_used &&
                          *editor.raw_engine_used != editor.settings.raw_engine;
    if (!switched) {
        window.set_engine_notice({});
        return;
    }
    const QString name = QString::fromUtf8(raw_engine_name(*editor.raw_engine_used).data());
    window.set_engine_notice(QStringLiteral("RAW engine switched to %1 for this format").arg(name));
    auto& dialogs = ui::globals::UiGlobals::of(window).get<ui::globals::DialogsState>();
    show_hideable_notice(editor.settings, dialogs, std::string(kHeifWarning), QStringLiteral("RAW engine not supported"),
                         QStringLiteral("This image format is only supported by the %1 RAW engine and was automatically "
                                        "switched to. Other images will continue to be opened with the selected RAW engine.")
                             .arg(name));
}

EditHistory opening_history(const LoadedPhoto& photo, const Edit& edit, std::int64_t now_ms) {
    // A saved edit that holds only marks (a rating, a flag) leaves the photo as it opens unedited.
    if (!photo.history)
        return EditHistory(Step{now_ms, library::thumbnails::shows_as_edited(photo.saved_edit) ? "Saved edit" : "Opened",
                                edit, std::nullopt});
    // A copy, since the loaded photo is const. The stored edit is recorded before the amendment:
    // with the fitted edit in its place, effects of the fitting, such as a rescaled crop, could
    // pass for an outside change.
    EditHistory history = *photo.history;
    // A photo whose every change was undone has no saved edit, and its history still holds the
    // steps to redo: it opens as it is then.
    history.record_outside_change(photo.saved_edit ? *photo.saved_edit : edit, now_ms);
    // The edit as opened (settings of this session applied to it) amends the current step: no
    // step of its own, and the redo steps stay.
    history.amend_current(edit);
    return history;
}

void restore_photo(Editor& editor, ui::MainWindowRoot& window, LoadedPhoto& photo) {
    auto& globals = ui::globals::UiGlobals::of(window);
    // Set first: note_engine_switch reads it next, and push_raw_engine_notice further down.
    editor.raw_engine_used = editor.open->photo.source.engine;
    note_engine_switch(editor, window);
    globals.get<ui::globals::MasksState>().set_photo_long_side(
        static_cast<float>(std::max(editor.open->width(), editor.open->height())));
    push_white_balance(editor, window);

    editor.edit = opening_edit(editor, photo);
    // Marks given while the photo loaded are newer than the edit read for it.
    std::exchange(editor.marks_while_loading, {}).apply(editor.edit);
    // A new mask session for the photo, its canvas made at this decode's size; the panel stays.
    const bool masks_panel = editor.masks.panel_open;
    // Replacing the whole session also drops the last photo's selection, gesture and paint slots.
    editor.masks = image_develop::masks::MaskEditor{};
    editor.masks.panel_open = masks_panel;
    masks::reconcile_and_push(editor, window);
    push_develop_values(editor, window);
    crop::push_crop(editor, window);
    globals.get<ui::globals::DevelopState>().set_lens_profile_available(editor.open->photo.facts.lens_table.has_value());
    editor.rotation = crop_angle(editor.edit.crop);
    // With fit off the view is left alone. With it on, a redraw is asked for only if the origin,
    // scale or angle moved, so a photo that fits exactly as before does not set view_changed here.
    if (editor.fit) {
        const auto before = current_view(editor);
        fit_view(editor);
        const auto after = current_view(editor);
        if (before.origin_x != after.origin_x || before.origin_y != after.origin_y || before.scale != after.scale ||
            before.angle != after.angle)
            editor.view_changed = true;
    }
    // Taken after the push, which leaves the edit as the panel holds it (white reference,
    // vignette frame, detail groups at their defaults): opening a photo never counts as a change.
    editor.saved_edit = editor.edit;
    editor.unreadable_edit = photo.unreadable_edit;
    push_raw_engine_notice(editor.raw_engine_used, window, editor.saved_edit);
    edits::push_unreadable_edit_notice(editor, window);
    edits::push_edits_hidden_notice(editor, window);

    // Built from the edit after the pushes, the same value as saved_edit, so the history's current
    // step and the saved baseline agree.
    editor.history = opening_history(photo, editor.edit, vantrel_core::edit::now_in_milliseconds());
    // Together with the cleared flags below, this treats the opening revision as already saved, so
    // opening alone leaves no history waiting.
    editor.saved_history_revision = editor.history->revision();
    editor.history_pending.reset();
    editor.history_dirty = false;
    history::show_in_ui(editor, window);

    editor.file_stamp = editor.file ? file_stamp(*editor.file) : std::nullopt;

    QVariantList shooting;
    for (const auto& text : editor.open->photo.source.exposure.texts()) shooting.push_back(QString::fromStdString(text));
    globals.get<ui::globals::EditorState>().shooting_info()->set_rows(shooting);
}

bool offer_film_looks(Editor& editor, ui::MainWindowRoot& window) {
    // Pushed before any test, so the film state is refreshed even when nothing is offered.
    push_film_state(editor, window);
    if (!editor.open || !editor.looks) return false;
    vantrel_core::look::film::FilmContext context{editor.open->photo.facts.make, editor.looks->luts, false};
    const auto vendor = vantrel_core::look::film::vendor_missing_luts(context);
    // A download state other than 0 holds back the prompt and the automatic start alike, since
    // both are decided after this test.
    if (!vendor || editor.film_download_state != 0) return false;
    // Returns before the once-per-run flag is set, so the prompt can still appear if automatic
    // downloads are switched off later.
    if (editor.settings.auto_download_luts) return true;
    if (editor.film_offer_shown) return false;
    editor.film_offer_shown = true;
    auto& film = ui::globals::UiGlobals::of(window).get<ui::globals::FilmState>();
    // One vendor key has a display name here; any other is shown as the key itself.
    film.set_vendor_name(*vendor == "fujifilm" ? QStringLiteral("Fujifilm") : QString::fromStdString(*vendor));
    film.set_download_prompt_open(true);
    return false;
}

}  // namespace vantrel::editor::load
