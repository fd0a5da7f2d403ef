#pragma once
// The editor's side of the window's shortcuts in the QML tests: publishes the built-in keymap as
// the window set-up does, installs handlers that record every call of the callbacks the
// shortcuts, menus and observers invoke (and write back the two switches the editor would), and
// counts the key presses that a window item receives (the presses nothing consumed before it).
#include <QColor>
#include <QImage>
#include <QObject>
#include <QStringList>

#include <memory>

namespace vantrel::ui::globals {
class UiGlobals;
}

namespace vantrel::tests {

class CallRecorder : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Publishes the keymap into the window's globals and records the callbacks' calls as
    // "Global.callback(arguments)"; the window's own callbacks as "MainWindow.callback(...)".
    Q_INVOKABLE void start(QObject* window);
    // Publishes the keymap only (for a scope tested without the main window).
    Q_INVOKABLE void start_keymap();
    // Records the callbacks the develop canvas invokes (for the canvas tested without the window);
    // the editor's writes of the two switches are made as in start().
    Q_INVOKABLE void start_canvas();
    // Records the answers of the modal layer's dialogs and prompts (for the layer tested without
    // the window). The notice's close writes nothing back: the layer does that itself.
    Q_INVOKABLE void start_modal_layer();
    // Records the callbacks of the copy-settings and save-preset dialogs and answers the tick
    // lists as the editor does: a click or "All"/"None" rewrites the rows and the any-ticked flag,
    // and the copy closes the dialog.
    Q_INVOKABLE void start_dialogs();
    // Records the import dialog's two callbacks; the import with the dialog's open flag as it
    // stands when the handler runs.
    Q_INVOKABLE void start_import();
    // Records the export dialog's two calls with its open flag as each handler finds it, and
    // answers the size estimate with the asked size (recording each question).
    Q_INVOKABLE void start_export_dialog();
    // Records the callbacks the develop controls invoke: the end of a slider drag, adding a mask
    // and selecting a mask layer.
    Q_INVOKABLE void start_develop_controls();
    // Records each call of the mask adjustments callback with the fifteen mask values it would
    // copy at that moment.
    Q_INVOKABLE void start_mask_adjustments();
    // Also records the develop sections' callbacks (auto tone, white balance, the curve's).
    Q_INVOKABLE void start_develop_sections();
    // The develop sections' calls and DevelopState.changed, recorded with the lens profile flag
    // it sees: "DevelopState.changed(true)".
    Q_INVOKABLE void start_detail_sections();
    // Records the history panel's callbacks (undo, redo, select_step, clear).
    Q_INVOKABLE void start_history();
    // The develop sidebar's tabs and settings menu.
    Q_INVOKABLE void start_develop_sidebar();
    // The sidebar's row callbacks of LibraryState.
    Q_INVOKABLE void start_locations();
    // The library screen's callbacks: grid clicks and range, card buttons, "Open folder…".
    Q_INVOKABLE void start_library();
    // The notices over the photo: the colour-profile download request.
    Q_INVOKABLE void start_viewer();
    // The GPU timing card's "Clear".
    Q_INVOKABLE void start_profiling();
    // The pipeline view's models, made by the profiling producer from a synthetic chain of
    // `stages` stages (the first at identity, the last never built) and timing record; `raw`
    // adds the RAW development's passes to the Source steps; `whole` replaces the stage list
    // at once instead of row by row; `develop_ms` is the running stages' pass average.
    Q_INVOKABLE void fill_pipeline(int stages, bool raw, bool whole, double develop_ms);
    // The settings pages: reads a real settings record from `settings_json` written as
    // settings.json into a fresh configuration folder, shows the registry's rows of `page` in
    // SettingsState.settings_rows, and records the option rows' three reports. A switch or a
    // choice is then applied to the record and the page's rows are shown anew, as the editor
    // does. `cache_bytes` > 0 is the thumbnail cache's size (it offers "Clear cache").
    Q_INVOKABLE void start_settings(const QString& settings_json, int page, double cache_bytes);
    // The settings window: as start_settings on the page SettingsState.settings_page selects, and
    // the window's two callbacks (settings_opened, refresh_settings_rows) recorded and answered
    // with the rows of the page then selected.
    Q_INVOKABLE void start_settings_window(const QString& settings_json);
    // The catalog, cloud and colour-profile pages' callbacks of SettingsState (back up, import,
    // both restores with whether the restore question was still open, save the open edit,
    // remove the profiles); keeps the calls recorded so far.
    Q_INVOKABLE void start_catalog_pages();
    // The masks panel's and brush bar's callbacks of MasksState.
    Q_INVOKABLE void start_masks();
    // The spot list's row actions (select_spot, delete_spot).
    Q_INVOKABLE void start_spots();
    // The crop and spot removal panels' callbacks of CropState and HealState.
    Q_INVOKABLE void start_tool_panels();
    // The filmstrip's reports: opening a row and the visible range.
    Q_INVOKABLE void start_filmstrip();
    // The export dialog's watermark options: the change announce, the font preview and the
    // graphic's "Choose…".
    Q_INVOKABLE void start_watermark();
    // The presets picker's callbacks, each recorded with " open" or " closed": whether `picker`
    // still kept an open list (its popup_id) when the call came.
    Q_INVOKABLE void start_presets(QObject* picker);
    // The presets, keyboard and about pages' callbacks (presets, updates, links, licences).
    Q_INVOKABLE void start_settings_pages();
    Q_INVOKABLE QStringList calls() const { return calls_; }
    Q_INVOKABLE void clear() { calls_.clear(); }
    // A test's own entry among the calls, to see what happened between them.
    Q_INVOKABLE void note(const QString& entry) { calls_ << entry; }
    // A picture of one colour, as the logic hands pictures to the UI.
    Q_INVOKABLE QImage solid_image(int width, int height, const QColor& color) const {
        QImage image(width, height, QImage::Format_RGBA8888);
        image.fill(color);
        return image;
    }

    // Counts the key presses (of keys other than modifiers) that reach `item` from now on.
    Q_INVOKABLE void count_keys_reaching(QObject* item);
    Q_INVOKABLE int keys_reached() const { return keys_reached_; }

    // Delivers one key event to the window as the platform would; `auto_repeat` marks the
    // keyboard's repeats of a held key (X11 sends them as release and press pairs).
    Q_INVOKABLE void send_key(QObject* window, int key, bool press, bool auto_repeat);

    void record(QString call) { calls_ << std::move(call); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The globals of the engine this recorder belongs to (its parent).
    ui::globals::UiGlobals& engine_globals();

    struct SettingsPage;
    std::shared_ptr<SettingsPage> settings_page_;
    QStringList calls_;
    QObject* key_target_ = nullptr;
    int keys_reached_ = 0;
};

}  // namespace vantrel::tests
