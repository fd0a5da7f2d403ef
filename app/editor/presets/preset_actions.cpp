/*
 * Turns pointer and button events from the presets picker and the settings page into changes of
 * the editor's edit, favourites and preset list. The install functions bind each callback to a
 * handler, and the handlers resolve a row or name against `editor.looks->presets`, change the
 * editor, then push the list so the picker follows. A hover only sets `preset_preview`, which a
 * timer clears, while applying writes `edit.preset`. Changes to the picture set `edit_changed` and
 * need a frame requested after the editor's borrow has ended. An import is read on a job thread
 * and finished on the UI thread.
 */
#include "app/editor/presets/preset_actions.hpp"

#include "app/editor/develop/push_develop_values.hpp"
#include "app/editor/frame/request_frame.hpp"
#include "app/editor/load/open_photo_record.hpp"
#include "app/editor/notify/notices.hpp"
#include "app/editor/presets/preset_details.hpp"
#include "app/editor/presets/presets_list.hpp"
#include "app/editor/presets/reveal_folder.hpp"
#include "app/editor/shared/jobs.hpp"
#include "app/editor/threads.hpp"
#include "app/platform/desktop/desktop_platform.hpp"
#include "app/platform/desktop/folders.hpp"
#pragma push_macro("slots")
#undef slots
#include "app/library/thumbnails/pipeline.hpp"
#include "app/library/thumbnails/thumbnails.hpp"
#pragma pop_macro("slots")
#include "app/ui/globals/presets_state.hpp"
#include "app/ui/globals/ui_globals.hpp"
#include "app/ui/globals/settings_state.hpp"
#include "base/log.hpp"
#include "core/look/stage_parameters.hpp"
#include "core/os/config_dir.hpp"

#include <QVariantMap>

#include <algorithm>
#include <thread>

namespace vantrel::editor::presets {

namespace look = vantrel_core::look;
using ui::globals::PresetsState;

namespace {

PresetsState& presets_state(ui::MainWindowRoot& window) { return ui::globals::UiGlobals::of(window).get<PresetsState>(); }

// Gives an empty list until the looks are loaded, so callers can take a reference and test
// positions without a null check. The reference is to the editor's own list, so an import,
// deletion or reload changes what it shows.
const look::presets::PresetList& list_of(const Editor& editor) {
    static const look::presets::PresetList none;
    return editor.looks ? editor.looks->presets : none;
}

// Thumbnails developed with presets are made again with the list as it is now.
void redo_preset_thumbnails(Editor& editor) {
    // The thumbnails get the configuration folder, not the editor's list, so callers run this only
    // after the import or deletion has succeeded.
    if (editor.thumbnail_pipeline && editor.thumbnail_pipeline->thumbnails())
        editor.thumbnail_pipeline->thumbnails()->set_presets(vantrel_core::os::config_dir());
}

// Folds only A to Z: "Warm" equals "WARM", while the bytes of an accented letter are compared as
// they are, so "É" and "é" differ.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

void set_message(ui::MainWindowRoot& window, const QString& text) {
    window.set_status_text(text);
    show_status(window, text);
}

}  // namespace

// Position 0 stores the first preset's name, and only a position past the end clears the name.
// With no looks loaded the list is empty, so any index clears it.
void choose_preset(Editor& editor, std::size_t index) {
    const auto& list = list_of(editor);
    if (index < list.size()) {
        editor.edit.preset = list[index].name;
    } else {
        editor.edit.preset.reset();
    }
    // Must follow the change of name, since it works from the edit as it now stands.
    // `delete_preset` relies on this copy to rebuild the look once the preset itself is gone.
    look::refresh_preset_copy(editor.edit, list);
}

// Reads the row back from the rows `push_presets` wrote and finds its preset by name. The row
// number can't serve as a list position, because headers, placeholders and the FAVES group shift
// the rows.
std::optional<std::size_t> preset_of_row(const Editor& editor, ui::MainWindowRoot& window, int row) {
    auto* rows = presets_state(window).presets();
    if (row < 0 || row >= rows->count()) return std::nullopt;
    const QVariantMap item = rows->at(row).toMap();
    if (item.value(QStringLiteral("is_header")).toBool() || item.value(QStringLiteral("kind"), 0).toInt() != 0)
        return std::nullopt;
    return look::presets::find_by_name(list_of(editor), item.value(QStringLiteral("name")).toString().toStdString());
}

// Moving onto a preset row shows it at once, and moving anywhere else only starts the countdown to
// `end_preview`. Going from one preset over a header to another within 150 ms therefore switches
// straight between the two, without a flash of the photo's own look.
void on_hover(const std::shared_ptr<EditorCell>& cell, int row) {
    bool changed = false;
    {
        auto editor = cell->borrow_mut();
        // The window and the timers belong to the UI thread, so a call from another thread leaves
        // everything as it was.
        if (std::this_thread::get_id() != editor->ui_thread) return;
        QPointer<ui::MainWindowRoot> window = editor->window;
        if (!window) return;
        if (const auto index = preset_of_row(*editor, *window, row)) {
            // A countdown left by the row before would otherwise end the preview that is about to
            // show.
            if (editor->preset_preview_timer) editor->preset_preview_timer->stop();
            // Repeated hovers over the same row ask for no new frame.
            if (editor->preset_preview != index) {
                editor->preset_preview = index;
                editor->edit_changed = true;
                changed = true;
            }
        } else if (editor->preset_preview_timer) {
            // The timer is made once and then reused; each further hover off a preset starts its
            // 150 ms again.
            editor->preset_preview_timer->restart();
        } else {
            // The editor keeps this timer, so its job holds the cell weakly; a shared pointer here
            // would keep the editor alive through its own timer.
            editor->preset_preview_timer = ui_timers().start(kPreviewEnd, false, [weak = std::weak_ptr<EditorCell>(cell)] {
                if (auto cell = weak.lock()) end_preview(cell);
            });
        }
    }
    // Stands outside the block above so that the editor's borrow has ended before the cell is
    // handed on.
    if (changed) frame::request_frame(cell);
}

void end_preview(const std::shared_ptr<EditorCell>& cell) {
    {
        auto editor = cell->borrow_mut();
        // With no preview showing there is nothing to undo, so no frame is asked for.
        if (!editor->preset_preview) return;
        editor->preset_preview.reset();
        editor->edit_changed = true;
    }
    frame::request_frame(cell);
}

// Ends the preview before choosing, so the photo shows the applied preset and no late timer has a
// preview to clear. It requests no frame itself: `install_framed` does that after the handler
// returns.
void on_apply(Editor& editor, ui::MainWindowRoot& window, int row) {
    const auto index = preset_of_row(editor, window, row);
    if (!index) return;
    editor.preset_preview.reset();
    if (editor.preset_preview_timer) editor.preset_preview_timer->stop();
    choose_preset(editor, *index);
    editor.edit_changed = true;
    editor::push_presets(editor, window);
}

// Toggles by exact name. Favourites are kept as names, not positions, so they still fit when a
// reload reorders the list; a new one goes last, which is also its place under FAVES.
void on_favourite(Editor& editor, ui::MainWindowRoot& window, int row) {
    const auto index = preset_of_row(editor, window, row);
    if (!index) return;
    const std::string& name = list_of(editor)[*index].name;
    auto& favourites = editor.settings.favourite_presets;
    if (auto at = std::ranges::find(favourites, name); at != favourites.end()) {
        favourites.erase(at);
    } else {
        favourites.push_back(name);
    }
    editor.settings.save();
    editor::push_presets(editor, window);
}

void on_reload(Editor& editor, ui::MainWindowRoot& window) {
    presets::reload(editor);
    editor::push_presets(editor, window);
}

void import_from(std::filesystem::path chosen) {
    // The file may be anywhere (a slow disk, a FIFO): it is read on a job thread.
    threads::start_job([chosen = std::move(chosen)] {
        auto read = look::presets::read_preset_file(chosen);
        // The job must be mutable so that the preset read can be moved on to `import_chosen`
        // instead of copied.
        shared::hand_to_ui(shared::Job([chosen, read = std::move(read)](Editor& editor, ui::MainWindowRoot& window) mutable {
            import_chosen(editor, window, chosen, std::move(read));
        }));
    });
}

// Runs on the UI thread because it changes the editor's list. Without a presets folder or loaded
// looks the file is dropped without a notice.
void import_chosen(Editor& editor, ui::MainWindowRoot& window, const std::filesystem::path& chosen,
                   base::Result<look::Preset> read) {
    const auto folder = platform::desktop::presets_folder();
    if (!folder || !editor.looks) return;
    // A failed read is passed on as a failed import, so both kinds of failure end in the one
    // notice below, with the path in front of the error.
    const auto imported = read ? look::presets::import_preset(editor.looks->presets, *folder, std::move(*read))
                               : base::Result<std::size_t>(std::unexpected(read.error()));
    if (!imported) {
        show_notice(window, QStringLiteral("Couldn't import the preset"),
                    QString::fromStdString(fmt::format("{}: {}", chosen.string(), imported.error().full())));
        return;
    }
    editor::push_presets(editor, window);
    redo_preset_thumbnails(editor);
    set_message(window, QStringLiteral("Imported preset \"%1\"").arg(QString::fromStdString(list_of(editor)[*imported].name)));
}

// A name that isn't in the list, or that belongs to a built-in preset, is ignored. A failed
// deletion shows a notice and leaves favourites and the open photo untouched.
void delete_preset(Editor& editor, ui::MainWindowRoot& window, std::string_view name) {
    const auto& list = list_of(editor);
    const auto at = look::presets::find_by_name(list, name);
    if (!at || list[*at].builtin || !editor.looks) return;
    // Noted before the deletion, while the name can still be matched with the open photo's preset.
    const bool open_uses_it = editor.edit.preset && *editor.edit.preset == name;
    // Owns the text, since `name` may view a string that the steps below change or remove, and the
    // final message still needs it.
    const std::string deleted(name);
    if (auto removed = look::presets::delete_user_preset(editor.looks->presets, deleted); !removed) {
        show_notice(window, QStringLiteral("Couldn't delete the preset"), QString::fromStdString(removed.error().full()));
        return;
    }
    redo_preset_thumbnails(editor);
    // Drops each spelling of the name that differs only in ASCII case, and saves the settings only
    // if something was removed.
    if (std::erase_if(editor.settings.favourite_presets,
                      [&](const std::string& f) { return equal_ignoring_ascii_case(f, deleted); }) > 0)
        editor.settings.save();
    // The open photo keeps its look where the edit's own copy of the preset can stand in for it;
    // otherwise it falls back to the default look. The develop values are pushed again because
    // either way may change them.
    if (open_uses_it) {
        if (auto rebuilt = look::preset_from_copy(editor.edit, list_of(editor))) {
            editor.edit = std::move(*rebuilt);
        } else {
            choose_preset(editor, look_index(editor));
        }
        push_develop_values(editor, window);
        editor.edit_changed = true;
    }
    editor::push_presets(editor, window);
    window.set_status_text(QStringLiteral("Deleted preset \"%1\"").arg(QString::fromStdString(deleted)));
}

void install_hover(const callbacks::Wiring& w) {
    // Holds the cell weakly, as the callback lives with the window's state and must not keep the
    // editor alive.
    presets_state(w.window).hover_preset_callback.install([weak = std::weak_ptr<EditorCell>(w.cell)](int row) {
        auto cell = weak.lock();
        if (!cell) return;
        // The list can go (and report its last hover) inside another handler that holds the
        // editor, such as the crop shortcut taking the develop panel away: then it waits its turn.
        if (cell->borrow_state() != 0) {
            // A zero delay runs the hover from a later timer event, after the present handler has
            // let go of the editor. The cell is looked up again then, because the editor may have
            // gone in between.
            ui_timers().once(Millis{0}, [weak, row] {
                if (auto later = weak.lock()) on_hover(later, row);
            });
            return;
        }
        on_hover(cell, row);
    });
}

// Handlers that change what the photo shows ask for a frame once the borrow is released.
template <class... A, class Body>
void install_framed(ui::globals::Callback<A...>& callback, const std::shared_ptr<EditorCell>& cell, Body body) {
    // The wrapped handler borrows the editor for the length of its call, which is why the frame
    // request comes after it and not inside `body`.
    auto handler = shared::callback_handler<Body, A...>(cell, std::move(body));
    callback.install([handler = std::move(handler), weak = std::weak_ptr<EditorCell>(cell)](A... args) {
        handler(args...);
        if (auto cell = weak.lock()) frame::request_frame(cell);
    });
}

void install_apply(const callbacks::Wiring& w) {
    install_framed(presets_state(w.window).choose_preset_callback, w.cell, on_apply);
}

void install_favourite(const callbacks::Wiring& w) {
    shared::install(presets_state(w.window).toggle_favourite_callback, w.cell, on_favourite);
}

// The presets page marks the chosen name; the list itself is pushed whole.
void install_select(const callbacks::Wiring& w) {
    shared::install(presets_state(w.window).select_preset_callback, w.cell,
                    [](Editor& editor, ui::MainWindowRoot& window, const QString&) { editor::push_presets(editor, window); });
}

void install_reload(const callbacks::Wiring& w) { shared::install(presets_state(w.window).reload_callback, w.cell, on_reload); }

// The file dialog may answer before it returns: its continuation takes the cell itself.
void install_import(const callbacks::Wiring& w) {
    // Captures nothing, so the picker and the settings page can share it; the editor is reached
    // later, through the job handed to the UI thread. An empty path starts no import.
    const auto pick = [] {
        platform::desktop::platform().pick_preset_file([](std::filesystem::path chosen) {
            if (!chosen.empty()) import_from(std::move(chosen));
        });
    };
    presets_state(w.window).import_preset_callback.install(pick);
    w.globals.get<ui::globals::SettingsState>().import_preset_callback.install(pick);
}

void install_delete(const callbacks::Wiring& w) {
    // Framed because deleting the open photo's preset can change the picture.
    install_framed(w.globals.get<ui::globals::SettingsState>().delete_preset_callback, w.cell,
                   [](Editor& editor, ui::MainWindowRoot& window, const QString& name) {
                       delete_preset(editor, window, name.toStdString());
                   });
}

void install_open_folder(const callbacks::Wiring& w) {
    const auto reveal = [] { reveal_folder(platform::desktop::platform()); };
    presets_state(w.window).open_presets_folder_callback.install(reveal);
    w.globals.get<ui::globals::SettingsState>().open_presets_folder_callback.install(reveal);
}

}  // namespace vantrel::editor::presets
