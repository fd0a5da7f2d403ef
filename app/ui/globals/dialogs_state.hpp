#pragma once
// Notices, export progress, the export, import and card dialogs and prompts.
#include "app/ui/globals/callback.hpp"
#include "app/ui/globals/members.hpp"
#include "app/ui/globals/property.hpp"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace vantrel::ui::globals {

// Pictures are the same when they share their pixels; comparing every pixel on each write would
// cost more than the redraw it saves.
inline bool store(QImage& slot, const QImage& value) {
    if (slot.cacheKey() == value.cacheKey()) return false;
    slot = value;
    return true;
}

class DialogsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(QString, notice_title)
    VANTREL_UI_PROPERTY(QString, notice_text)
    VANTREL_UI_PROPERTY(bool, notice_visible)
    VANTREL_UI_PROPERTY(QString, notice_detail)
    // Three option flags as bits 0-2; the first two together offer "Don't show again".
    VANTREL_UI_PROPERTY(int, notice_options)
    VANTREL_UI_PROPERTY(bool, exporting)
    VANTREL_UI_PROPERTY(float, export_progress)
    VANTREL_UI_PROPERTY(bool, export_running)
    // The batch export's last photo: "{} of {} · {}" (position, count, file name).
    VANTREL_UI_PROPERTY(QString, export_progress_text)
    VANTREL_UI_PROPERTY(QString, exporting_file)
    VANTREL_UI_PROPERTY(bool, export_batch)
    VANTREL_UI_PROPERTY(int, export_source_width)
    VANTREL_UI_PROPERTY(int, export_source_height)
    VANTREL_UI_LIST(export_photos)
    VANTREL_UI_PROPERTY(int, export_photo_count)
    VANTREL_UI_PROPERTY(bool, export_estimate_ready)
    VANTREL_UI_PROPERTY(float, export_aspect, 1.5)
    // The open photo as the export dialog shows it (its edit and crop, within 1600 × 1600 px);
    // empty for a batch.
    VANTREL_UI_PROPERTY(QImage, export_preview)
    VANTREL_UI_LIST(font_choices)
    VANTREL_UI_PROPERTY(int, font_index)
    VANTREL_UI_PROPERTY(bool, fonts_ready)
    VANTREL_UI_PROPERTY(int, choice_at_start, 1)
    VANTREL_UI_PROPERTY(float, export_preview_scale, 1)
    VANTREL_UI_PROPERTY(bool, eject_prompt_visible)
    VANTREL_UI_PROPERTY(QString, import_destination_name)
    VANTREL_UI_PROPERTY(QString, import_destination_path)
    VANTREL_UI_PROPERTY(bool, card_edit_prompt_visible)
    VANTREL_UI_PROPERTY(bool, file_info_open)
    // The File Info window's lines: {label, value, heading}.
    VANTREL_UI_LIST(file_info_rows)
    // The file name of the photo the window describes, its title.
    VANTREL_UI_PROPERTY(QString, file_info_name)
    VANTREL_UI_PROPERTY(bool, import_open)
    // The import dialog as the library fills it when it opens.
    VANTREL_UI_PROPERTY(QString, import_source_summary)
    VANTREL_UI_LIST(import_scope_choices)
    VANTREL_UI_PROPERTY(int, import_scope)
    VANTREL_UI_PROPERTY(QString, import_videos_label)
    VANTREL_UI_PROPERTY(bool, import_by_date)
    VANTREL_UI_PROPERTY(bool, import_videos)
    VANTREL_UI_PROPERTY(bool, stop_export_prompt_open)
    VANTREL_UI_PROPERTY(bool, file_changed_open)
    // The open photo's file on disk: 0 as known, 1 changed by another program, 2 gone.
    VANTREL_UI_PROPERTY(int, file_changed)
    VANTREL_UI_PROPERTY(QString, file_changed_name)
    VANTREL_UI_PROPERTY(bool, crash_reports_question)
    VANTREL_UI_PROPERTY(QString, notice_action_label)
    VANTREL_UI_PROPERTY(int, exported_count)
    // The file name of the photo the batch export has in hand; empty between photos.
    VANTREL_UI_PROPERTY(QString, export_in_hand)
    // From the user's stop until the batch export's report.
    VANTREL_UI_PROPERTY(bool, export_stopping)
    VANTREL_UI_PROPERTY(QString, export_destination)
    VANTREL_UI_PROPERTY(bool, delete_exported)
    VANTREL_UI_PROPERTY(QString, eject_title)
    VANTREL_UI_PROPERTY(QString, eject_message)
    VANTREL_UI_PROPERTY(bool, licences_open)
    // The licences window's entries: {title, used_by, text}; filled once per run.
    VANTREL_UI_LIST(licences)
    VANTREL_UI_PROPERTY(bool, export_dialog_open)
    // A file chooser of the program is open (the desktop's, or the one drawn in the window): the
    // window takes no click or key meanwhile.
    VANTREL_UI_PROPERTY(bool, chooser_open)
    // The watermark as the export draws it (text or graphic), for the previews; empty without one.
    VANTREL_UI_PROPERTY(QImage, watermark_image)
    VANTREL_UI_PROPERTY(float, watermark_aspect, 1)
    VANTREL_UI_PROPERTY(bool, watermark_is_graphic)
    // A vertical text: its size is its width, as the export places it.
    VANTREL_UI_PROPERTY(bool, watermark_is_vertical)
    // The question before the window closes (edits that couldn't be saved, a running batch
    // export): its texts and its two buttons' labels.
    VANTREL_UI_PROPERTY(bool, quit_prompt_visible)
    VANTREL_UI_PROPERTY(QString, quit_prompt_title)
    VANTREL_UI_PROPERTY(QString, quit_prompt_message)
    VANTREL_UI_PROPERTY(QString, quit_prompt_cancel_label)
    VANTREL_UI_PROPERTY(QString, quit_prompt_confirm_label)

public:
    // No default constructor: QML must take the record's instance (create), not make its own.
    explicit DialogsState(QObject* parent) : QObject(parent) {}
    static DialogsState* create(QQmlEngine* qml, QJSEngine* js);

    Q_INVOKABLE void export_() { export_callback.invoke(); }
    Callback<> export_callback;
    Q_INVOKABLE void stop_export(int discard) { stop_export_callback.invoke(static_cast<quint8>(discard)); }
    Callback<quint8> stop_export_callback;
    // The export card's "Stop": pauses the running batch export and asks whether to stop it.
    Q_INVOKABLE void ask_stop_export() { ask_stop_export_callback.invoke(); }
    Callback<> ask_stop_export_callback;
    Q_INVOKABLE void pick_watermark_graphic() { pick_watermark_graphic_callback.invoke(); }
    Callback<> pick_watermark_graphic_callback;
    // A watermark option changed (written into SettingsState first): redraw the preview.
    Q_INVOKABLE void refresh_watermark_preview() { refresh_watermark_preview_callback.invoke(); }
    Callback<> refresh_watermark_preview_callback;
    // The preview with font row `index` in place of the chosen font; negative: the chosen font again.
    Q_INVOKABLE void preview_watermark_font(int index) { preview_watermark_font_callback.invoke(index); }
    Callback<int> preview_watermark_font_callback;
    Q_INVOKABLE void import() { import_callback.invoke(); }
    Callback<> import_callback;
    // The import dialog's button that changes the destination folder.
    Q_INVOKABLE void choose_import_folder() { choose_import_folder_callback.invoke(); }
    Callback<> choose_import_folder_callback;
    Q_INVOKABLE void open_folder() { open_folder_callback.invoke(); }
    Callback<> open_folder_callback;
    Q_INVOKABLE void eject_confirmed(int confirmed) { eject_confirmed_callback.invoke(static_cast<quint8>(confirmed)); }
    Callback<quint8> eject_confirmed_callback;
    // 0 keep this version, 1 reload, 2 close the photo.
    Q_INVOKABLE void file_changed_choice(int choice) { file_changed_choice_callback.invoke(static_cast<quint8>(choice)); }
    Callback<quint8> file_changed_choice_callback;
    Q_INVOKABLE void crash_reports_choice(int allow) { crash_reports_choice_callback.invoke(static_cast<quint8>(allow)); }
    Callback<quint8> crash_reports_choice_callback;
    Q_INVOKABLE void show_file_info() { show_file_info_callback.invoke(); }
    Callback<> show_file_info_callback;
    Q_INVOKABLE void show_licences() { show_licences_callback.invoke(); }
    Callback<> show_licences_callback;
    Q_INVOKABLE void hide_notice() { hide_notice_callback.invoke(); }
    Callback<> hide_notice_callback;
    Q_INVOKABLE void continue_export() { continue_export_callback.invoke(); }
    Callback<> continue_export_callback;
    // Takes row `index` out of the export dialog's photo list.
    Q_INVOKABLE void remove_export_photo(int index) { remove_export_photo_callback.invoke(index); }
    Callback<int> remove_export_photo_callback;
    Q_INVOKABLE void card_edit_confirmed(int confirmed) { card_edit_confirmed_callback.invoke(static_cast<quint8>(confirmed)); }
    Callback<quint8> card_edit_confirmed_callback;
    // The quit question's answer: 1 its right button (quit), 0 its left one.
    Q_INVOKABLE void quit_answered(int confirmed) { quit_answered_callback.invoke(static_cast<quint8>(confirmed)); }
    Callback<quint8> quit_answered_callback;
    // The notice's action button. No notice the logic raises names an action (its label stays
    // empty, so the button never shows) and nothing handles it.
    Q_INVOKABLE void notice_action() { notice_action_callback.invoke(); }
    Callback<> notice_action_callback;
    // The export dialog's estimated file size for a format index, quality and size ("≈ 2.4 MB");
    // empty until the logic answers.
    Q_INVOKABLE QString estimate_text(int format, float quality, int width, int height) const {
        return estimate_text_function ? estimate_text_function(format, quality, width, height) : QString();
    }
    std::function<QString(int, float, int, int)> estimate_text_function;
};

}  // namespace vantrel::ui::globals
