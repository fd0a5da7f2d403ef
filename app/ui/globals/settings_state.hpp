#pragma once
// The settings window, the catalog and cloud pages, updates, film LUTs, the presets folder and the export options of the export dialog.
#include "app/ui/globals/callback.hpp"
#include "app/ui/globals/members.hpp"
#include "app/ui/globals/property.hpp"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace vantrel::ui::globals {

class SettingsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(int, export_format)
    VANTREL_UI_PROPERTY(int, export_space)
    VANTREL_UI_PROPERTY(float, export_jpeg_quality, 95)
    VANTREL_UI_PROPERTY(int, export_sharpening)
    // The size fields: resize on, the long-edge switch (keep_proportions), width, height.
    VANTREL_UI_PROPERTY(bool, export_resize)
    VANTREL_UI_PROPERTY(int, export_long_edge, 2048)
    VANTREL_UI_PROPERTY(int, export_exact_height, 1365)
    VANTREL_UI_PROPERTY(bool, export_keep_proportions, true)
    VANTREL_UI_PROPERTY(QString, export_naming, QStringLiteral("{name}"))
    VANTREL_UI_PROPERTY(int, export_metadata_scope)
    VANTREL_UI_PROPERTY(bool, export_location, true)
    VANTREL_UI_PROPERTY(QString, export_artist)
    VANTREL_UI_PROPERTY(QString, export_copyright)
    VANTREL_UI_PROPERTY(int, watermark_kind)
    VANTREL_UI_PROPERTY(QString, watermark_text)
    VANTREL_UI_PROPERTY(QString, watermark_font, QStringLiteral("Inter"))
    VANTREL_UI_PROPERTY(bool, watermark_bold)
    VANTREL_UI_PROPERTY(bool, watermark_vertical)
    VANTREL_UI_PROPERTY(float, watermark_letter_spacing)
    VANTREL_UI_PROPERTY(int, watermark_color)
    VANTREL_UI_PROPERTY(QString, watermark_graphic)
    VANTREL_UI_PROPERTY(int, watermark_anchor, 8)
    VANTREL_UI_PROPERTY(float, watermark_size, 5)
    VANTREL_UI_PROPERTY(float, watermark_inset, 3)
    VANTREL_UI_PROPERTY(float, watermark_opacity, 80)
    // File and folder dialogs can be offered (set once at start-up).
    VANTREL_UI_PROPERTY(bool, can_choose_files)
    // The desktop can be asked to show the presets folder (set once at start-up).
    VANTREL_UI_PROPERTY(bool, presets_folder_available)
    VANTREL_UI_PROPERTY(bool, catalog_backup_busy)
    VANTREL_UI_PROPERTY(bool, import_edits_busy)
    VANTREL_UI_PROPERTY(QString, catalog_backup_text)
    VANTREL_UI_PROPERTY(QString, catalog_location_text)
    // The catalog page: a catalog is open (edits are saved), its summary and last-backup lines,
    // and what the last-backup line says of saving (changes may wait for the catalog to take them).
    VANTREL_UI_PROPERTY(bool, catalog_open)
    VANTREL_UI_PROPERTY(QString, catalog_summary)
    VANTREL_UI_PROPERTY(QString, catalog_last_backup)
    VANTREL_UI_PROPERTY(QString, catalog_saving, QStringLiteral("Edits save automatically."))
    VANTREL_UI_LIST(cloud_folders)
    VANTREL_UI_PROPERTY(QString, backup_status)
    VANTREL_UI_PROPERTY(QString, backup_target_name)
    VANTREL_UI_PROPERTY(QString, backup_destination)
    VANTREL_UI_PROPERTY(bool, has_cloud_folders)
    // The cloud page's notice under its drives, and a cloud backup running (nothing starts one here).
    VANTREL_UI_PROPERTY(QString, cloud_notice)
    VANTREL_UI_PROPERTY(bool, cloud_backup_running)
    VANTREL_UI_PROPERTY(int, settings_page)
    VANTREL_UI_LIST(settings_rows)
    VANTREL_UI_LIST(user_presets)
    VANTREL_UI_PROPERTY(QString, presets_folder)
    VANTREL_UI_PROPERTY(bool, luts_downloading)
    VANTREL_UI_PROPERTY(QString, lut_vendor_name)
    VANTREL_UI_PROPERTY(QString, update_status)
    VANTREL_UI_PROPERTY(QString, update_version)
    VANTREL_UI_PROPERTY(QString, update_ready_text)
    VANTREL_UI_PROPERTY(bool, update_busy)
    // 0 idle, 1 checking, 2 downloading, 3 ready to install; the second line; the ready release's
    // notes; this copy updates itself (the updates rows exist only then).
    VANTREL_UI_PROPERTY(int, update_state)
    VANTREL_UI_PROPERTY(QString, update_detail)
    VANTREL_UI_PROPERTY(QString, update_notes)
    VANTREL_UI_PROPERTY(bool, can_update)
    // The about page: what the desktop offers (folders shown in the file manager, web links),
    // the build, the version and the graphics adapter in use; set once at start-up.
    VANTREL_UI_PROPERTY(bool, can_reveal_folders)
    VANTREL_UI_PROPERTY(bool, can_open_links)
    VANTREL_UI_PROPERTY(bool, profiling_build)
    VANTREL_UI_PROPERTY(QString, app_version)
    VANTREL_UI_PROPERTY(QString, gpu_name)
    VANTREL_UI_PROPERTY(QString, gpu_details)
    VANTREL_UI_PROPERTY(bool, settings_open)
    // The canvas's pinch gesture zooms only while this is false.
    VANTREL_UI_PROPERTY(bool, pinch_zoom_disabled)
    // The restore rows' shared confirmation and the preset whose deletion awaits confirmation.
    VANTREL_UI_PROPERTY(bool, restore_confirming)
    VANTREL_UI_PROPERTY(QString, pending_delete_preset)

public:
    // No default constructor: QML must take the record's instance (create), not make its own.
    explicit SettingsState(QObject* parent) : QObject(parent) {}
    static SettingsState* create(QQmlEngine* qml, QJSEngine* js);

    Q_INVOKABLE void export_options_changed() { export_options_changed_callback.invoke(); }
    Callback<> export_options_changed_callback;
    Q_INVOKABLE void settings_changed(const QString& key) { settings_changed_callback.invoke(key); }
    Callback<QString> settings_changed_callback;
    Q_INVOKABLE void open_link(const QString& link) { open_link_callback.invoke(link); }
    Callback<QString> open_link_callback;
    Q_INVOKABLE void apply_setting(const QString& key, int choice) { apply_setting_callback.invoke(key, static_cast<quint8>(choice)); }
    Callback<QString, quint8> apply_setting_callback;
    Q_INVOKABLE void apply_setting_value(const QString& key, int value) { apply_setting_value_callback.invoke(key, value); }
    Callback<QString, int> apply_setting_value_callback;
    // The option rows' three reports, each with the row's key: a switch flipped to `on`, an
    // option chosen by its position, the row's action link clicked.
    Q_INVOKABLE void set_switch(const QString& key, bool on) { set_switch_callback.invoke(key, on); }
    Callback<QString, bool> set_switch_callback;
    Q_INVOKABLE void set_choice(const QString& key, int index) { set_choice_callback.invoke(key, index); }
    Callback<QString, int> set_choice_callback;
    Q_INVOKABLE void row_action(const QString& key) { row_action_callback.invoke(key); }
    Callback<QString> row_action_callback;
    Q_INVOKABLE void refresh_settings_rows() { refresh_settings_rows_callback.invoke(); }
    Callback<> refresh_settings_rows_callback;
    Q_INVOKABLE void settings_opened() { settings_opened_callback.invoke(); }
    Callback<> settings_opened_callback;
    Q_INVOKABLE void check_for_updates() { check_for_updates_callback.invoke(); }
    Callback<> check_for_updates_callback;
    Q_INVOKABLE void restart_to_update() { restart_to_update_callback.invoke(); }
    Callback<> restart_to_update_callback;
    Q_INVOKABLE void download_luts() { download_luts_callback.invoke(); }
    Callback<> download_luts_callback;
    Q_INVOKABLE void delete_preset(const QString& name) { delete_preset_callback.invoke(name); }
    Callback<QString> delete_preset_callback;
    Q_INVOKABLE void import_preset() { import_preset_callback.invoke(); }
    Callback<> import_preset_callback;
    Q_INVOKABLE void import_edits(int source) { import_edits_callback.invoke(static_cast<quint8>(source)); }
    Callback<quint8> import_edits_callback;
    Q_INVOKABLE void save_catalog_copy() { save_catalog_copy_callback.invoke(); }
    Callback<> save_catalog_copy_callback;
    Q_INVOKABLE void pick_backup_folder() { pick_backup_folder_callback.invoke(); }
    Callback<> pick_backup_folder_callback;
    Q_INVOKABLE void restore_backup() { restore_backup_callback.invoke(); }
    Callback<> restore_backup_callback;
    Q_INVOKABLE void restore_cloud_backup() { restore_cloud_backup_callback.invoke(); }
    Callback<> restore_cloud_backup_callback;
    Q_INVOKABLE void save_open_edit() { save_open_edit_callback.invoke(); }
    Callback<> save_open_edit_callback;
    Q_INVOKABLE void open_logs_folder() { open_logs_folder_callback.invoke(); }
    Callback<> open_logs_folder_callback;
    Q_INVOKABLE void delete_vendor_luts() { delete_vendor_luts_callback.invoke(); }
    Callback<> delete_vendor_luts_callback;
    Q_INVOKABLE void open_presets_folder() { open_presets_folder_callback.invoke(); }
    Callback<> open_presets_folder_callback;
};

}  // namespace vantrel::ui::globals
