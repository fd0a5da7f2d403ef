/*
 * Connects the save-preset dialog's callbacks to the editor. Opening the dialog and ticking groups
 * push rows built from the photo's effective look, name edits are checked against the list in
 * memory, and a save writes the preset and then may move the photo's edit onto a preset of that
 * list. The handlers share the ticked groups in the settings and the list in `editor.looks`. A
 * save takes the look before it writes, since writing can replace the preset the photo is based
 * on.
 */
#include "app/editor/presets/save_dialog.hpp"

#include "app/editor/copy_paste/group_rows.hpp"
#include "app/editor/develop/push_develop_values.hpp"
#include "app/editor/frame/request_frame.hpp"
#pragma push_macro("slots")
#undef slots
#include "app/library/thumbnails/pipeline.hpp"
#include "app/library/thumbnails/thumbnails.hpp"
#pragma pop_macro("slots")
#include "core/look/stage_parameters.hpp"
#include "core/os/config_dir.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/presets/save_preset.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/platform/desktop/folders.hpp"

#include <optional>
#include <span>

namespace vantrel::editor::presets {

namespace look = vantrel_core::look;
using ui::globals::PresetsState;

namespace {

// The open photo's look: its preset's adjustments with the edit's own values over them, and the
// preset's film.
struct Look {
    vantrel_core::edit::Edit edit;
    std::optional<FilmSimulation> film;
};

// Without a preset, or with one whose name isn't in the list, the look is the edit's own develop
// values and no film. Only `develop` of the returned edit is set here.
Look current_look(const vantrel_core::edit::Edit& edit, const PresetList& list) {
    Look out;
    out.edit.develop = edit.develop;
    if (!edit.preset) return out;
    const auto at = look::presets::find_by_name(list, *edit.preset);
    if (!at) return out;
    out.edit.develop = vantrel_core::edit::DevelopParameters::layered_on(list[*at].adjustments, edit.develop);
    out.film = list[*at].film;
    return out;
}

// After a save, the photo keeps looking as it did. It is based on the saved preset when that
// preset carries the photo's film; a preset saved without it can't, so the photo stays on its own
// preset, or, when the save replaced that one, on the built-in preset of its film with all its
// values of its own. False when the edit is left as it was.
bool rebase_on_saved(vantrel_core::edit::Edit& edit, const PresetList& list, std::size_t saved, const Look& l,
                     std::span<const CopyGroup> groups) {
    std::optional<std::size_t> base = saved;
    vantrel_core::edit::DevelopParameters own;
    // Two absent films are equal too, so a photo without a film takes this branch whatever groups
    // are ticked.
    if (list[saved].film == l.film) {
        own = remainder_after_saving(l.edit.develop, groups);
    } else {
        // The list already holds the saved preset, so this lookup can find the replacement. For a
        // photo on a user preset "Dusk" with a film, saving as "Dusk" without the film group
        // leaves "Dusk" filmless, and the built-in search runs. Saving as "Dawn" leaves "Dusk" its
        // film, and the edit stays.
        const auto kept = edit.preset ? look::presets::find_by_name(list, *edit.preset) : std::nullopt;
        if (kept && list[*kept].film == l.film) return false;
        base = std::nullopt;
        for (std::size_t i = 0; i < list.size() && !base; ++i)
            if (list[i].builtin && list[i].film == l.film) base = i;
        if (!base) return false;
        // The full merged values, not a remainder: the built-in preset doesn't have the
        // adjustments that the replaced preset supplied.
        own = l.edit.develop;
        own.look.reset();
    }
    edit.preset = list[*base].name;
    look::refresh_preset_copy(edit, list);
    edit.develop = std::move(own);
    return true;
}

std::string film_name(const Look& l) {
    return l.film ? std::string(look::display_name(*l.film)) : std::string();
}

}  // namespace

PresetList preset_list() {
    PresetList list = look::presets::builtin_presets();
    // Without a presets folder the list holds the built-in presets alone.
    if (auto folder = platform::desktop::presets_folder()) look::presets::load_user_presets(list, *folder);
    return list;
}

const PresetList& editor_presets(const Editor& editor) {
    // Built on the first call and kept from then on, so a reference to it stays valid; a reference
    // to the editor's list lasts only as long as `editor.looks` does.
    static const PresetList builtin = look::presets::builtin_presets();
    return editor.looks ? editor.looks->presets : builtin;
}

void push_details(Editor& editor, PresetsState& state) {
    const Look l = current_look(editor.edit, editor_presets(editor));
    copy_paste::push_preset_rows(state, l.edit, editor.settings.preset_groups, film_name(l));
}

void open_save_dialog(Editor& editor, PresetsState& state) {
    push_details(editor, state);
    const PresetList& list = editor_presets(editor);
    QString suggested;
    if (editor.edit.preset) {
        const auto at = look::presets::find_by_name(list, *editor.edit.preset);
        // A built-in preset's name isn't suggested, as it can't be saved under; a user preset's
        // is, so that saving again replaces it.
        if (at && !list[*at].builtin) suggested = QString::fromStdString(list[*at].name);
    }
    state.set_save_name(suggested);
    // Runs before the error is cleared because it sets the taken flag as well: with "Dusk"
    // suggested, the dialog opens with the name already marked as taken.
    check_name(editor, state, suggested);
    // Nothing typed yet is no mistake: "Enter a name" waits for an edit of the name or a save.
    if (suggested.isEmpty()) state.set_name_error({});
    state.set_save_dialog_open(true);
}

void check_name(const Editor& editor, PresetsState& state, const QString& name) {
    const NameCheck check = check_preset_name(editor_presets(editor), name.toStdString());
    state.set_name_error(QString::fromStdString(check.error));
    state.set_name_taken(check.taken);
}

void save(Editor& editor, PresetsState& state, ui::MainWindowRoot& window, const QString& name) {
    const auto folder = platform::desktop::presets_folder();
    if (!folder) {
        state.set_name_error(QStringLiteral("no folder for presets"));
        return;
    }
    // Without `editor.looks` the list is read from disk for this save alone; otherwise `list`
    // refers to the editor's own, which then holds the saved preset at once.
    PresetList from_disk;
    if (!editor.looks) from_disk = preset_list();
    PresetList& list = editor.looks ? editor.looks->presets : from_disk;
    const Look l = current_look(editor.edit, list);
    const auto& groups = editor.settings.preset_groups;
    const auto written = save_from_dialog(list, *folder, name.toStdString(), l.edit.develop, l.film, groups);
    if (!written) {
        state.set_name_error(QString::fromStdString(written.error().message()));
        return;
    }
    // Ticking changes the settings in memory; they are stored here, once the preset is written,
    // and not when a save fails.
    editor.settings.save();
    if (editor.thumbnail_pipeline && editor.thumbnail_pipeline->thumbnails())
        editor.thumbnail_pipeline->thumbnails()->set_presets(vantrel_core::os::config_dir());
    const std::string saved = list[*written].name;
    if (rebase_on_saved(editor.edit, list, *written, l, groups)) {
        editor.history_pending = "Saved preset " + saved;
        editor.edit_changed = true;
        push_develop_values(editor, window);
    }
    state.set_save_dialog_open(false);
    const QString message = QStringLiteral("Saved preset \"%1\"").arg(QString::fromStdString(saved));
    window.set_status_text(message);
    show_status(window, message);
}

void install_open_save_dialog(const callbacks::Wiring& w) {
    auto& state = w.globals.get<PresetsState>();
    shared::install(state.open_save_dialog_callback, w.cell,
                    [&state](Editor& editor, ui::MainWindowRoot&) { open_save_dialog(editor, state); });
    shared::install(state.check_name_callback, w.cell, [&state](Editor& editor, ui::MainWindowRoot&, const QString& name) {
        check_name(editor, state, name);
    });
}

void install_save(const callbacks::Wiring& w) {
    auto& state = w.globals.get<PresetsState>();
    auto handler = shared::callback_handler<std::function<void(Editor&, ui::MainWindowRoot&, const QString&)>, const QString&>(
        w.cell, [&state](Editor& editor, ui::MainWindowRoot& window, const QString& name) { save(editor, state, window, name); });
    // The photo shows through its new preset: a frame once the borrow is released.
    state.save_preset_callback.install([handler = std::move(handler), weak = std::weak_ptr<EditorCell>(w.cell)](const QString& name) {
        // The callback holds the cell weakly, so it doesn't keep the editor alive. A failed save
        // asks for a frame too, as the handler returns nothing to tell it apart.
        handler(name);
        if (auto cell = weak.lock()) frame::request_frame(cell);
    });
}

void install_toggle_group(const callbacks::Wiring& w) {
    auto& state = w.globals.get<PresetsState>();
    shared::install(state.toggle_group_callback, w.cell, [&state](Editor& editor, ui::MainWindowRoot&, int row, quint8 on) {
        // The row number is turned into its group first; the rows are pushed again only when
        // `tick_row` answers true.
        if (copy_paste::tick_row(editor.settings.preset_groups, copy_paste::preset_row_group(row), on != 0))
            push_details(editor, state);
    });
}

void install_all_groups(const callbacks::Wiring& w) {
    auto& state = w.globals.get<PresetsState>();
    shared::install(state.set_all_groups_callback, w.cell, [&state](Editor& editor, ui::MainWindowRoot&, quint8 on) {
        copy_paste::tick_all(editor.settings.preset_groups, on != 0, true);
        push_details(editor, state);
    });
}

}  // namespace vantrel::editor::presets
