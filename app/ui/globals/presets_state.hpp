/*
 * Links the QML preset views with the logic in two directions. State flows to QML through the list
 * and property members, whose setters signal only on a real change. Actions flow back through
 * invokable methods, each of which hands its arguments to the public callback declared beside it
 * and returns nothing.
 */
#pragma once
// The preset picker and the save-preset dialog.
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

// Properties without a start value begin neutral: flags false, texts empty and selected_row at 0.
class PresetsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_LIST(presets)
    VANTREL_UI_LIST(details)
    VANTREL_UI_PROPERTY(int, selected_row)
    VANTREL_UI_PROPERTY(bool, film_looks)
    VANTREL_UI_PROPERTY(bool, camera_film_auto)
    VANTREL_UI_PROPERTY(bool, groups_chosen)
    VANTREL_UI_PROPERTY(QString, name_error)
    VANTREL_UI_PROPERTY(bool, name_taken)
    VANTREL_UI_PROPERTY(bool, save_dialog_open)
    VANTREL_UI_PROPERTY(QString, save_name)

public:
    // No default constructor: QML must take the record's instance (create), not make its own.
    explicit PresetsState(QObject* parent) : QObject(parent) {}
    static PresetsState* create(QQmlEngine* qml, QJSEngine* js);

    // The name is passed on as typed: an empty or already used one is not stopped here.
    Q_INVOKABLE void save_preset(const QString& name) { save_preset_callback.invoke(name); }
    Callback<QString> save_preset_callback;
    // Nothing comes back from the call, so an answer has to reach QML another way, such as through
    // the properties above.
    Q_INVOKABLE void check_name(const QString& name) { check_name_callback.invoke(name); }
    Callback<QString> check_name_callback;
    // The row is not checked against the list, so the receiver must expect any int.
    Q_INVOKABLE void choose_preset(int row) { choose_preset_callback.invoke(row); }
    Callback<int> choose_preset_callback;
    Q_INVOKABLE void toggle_favourite(int row) { toggle_favourite_callback.invoke(row); }
    Callback<int> toggle_favourite_callback;
    Q_INVOKABLE void import_preset() { import_preset_callback.invoke(); }
    Callback<> import_preset_callback;
    Q_INVOKABLE void reload() { reload_callback.invoke(); }
    Callback<> reload_callback;
    // The cast keeps only the low eight bits: 1 stays 1, but 256 becomes 0 and -1 becomes 255. QML
    // should pass 0 or 1.
    Q_INVOKABLE void toggle_group(int row, int on) { toggle_group_callback.invoke(row, static_cast<quint8>(on)); }
    Callback<int, quint8> toggle_group_callback;
    Q_INVOKABLE void open_save_dialog() { open_save_dialog_callback.invoke(); }
    Callback<> open_save_dialog_callback;
    // The pointer over a row of the presets list (a preview), or -1 when it left the list.
    Q_INVOKABLE void hover_preset(int row) { hover_preset_callback.invoke(row); }
    Callback<int> hover_preset_callback;
    Q_INVOKABLE void select_preset(const QString& name) { select_preset_callback.invoke(name); }
    Callback<QString> select_preset_callback;
    Q_INVOKABLE void open_presets_folder() { open_presets_folder_callback.invoke(); }
    Callback<> open_presets_folder_callback;
    // Narrowed in the same way as in toggle_group, with one value for all groups and no row.
    Q_INVOKABLE void set_all_groups(int on) { set_all_groups_callback.invoke(static_cast<quint8>(on)); }
    Callback<quint8> set_all_groups_callback;
};

}  // namespace vantrel::ui::globals
