/*
 * Relays the copy-settings dialog's actions from QML to the application logic. Each invokable
 * passes its arguments to the callback declared just below it and changes no property itself, so
 * what the dialog shows changes when something else writes the properties and the groups list.
 */
#pragma once
// The copy-settings dialog and the copied settings.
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

class CopyPasteState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(QString, source_name)
    VANTREL_UI_LIST(groups)
    VANTREL_UI_PROPERTY(bool, any_chosen)
    VANTREL_UI_PROPERTY(bool, dialog_visible)
    VANTREL_UI_PROPERTY(bool, has_copied)

public:
    // No default constructor: QML must take the record's instance (create), not make its own.
    explicit CopyPasteState(QObject* parent) : QObject(parent) {}
    static CopyPasteState* create(QQmlEngine* qml, QJSEngine* js);

    // The row goes through unchanged, while the flag is narrowed from int to quint8: 0 and 1 keep
    // their value, but 256 would arrive as 0.
    Q_INVOKABLE void toggle_group(int row, int on) { toggle_group_callback.invoke(row, static_cast<quint8>(on)); }
    Callback<int, quint8> toggle_group_callback;
    Q_INVOKABLE void refresh_groups(int reset) { refresh_groups_callback.invoke(static_cast<quint8>(reset)); }
    Callback<quint8> refresh_groups_callback;
    Q_INVOKABLE void save_groups() { save_groups_callback.invoke(); }
    Callback<> save_groups_callback;
    // Takes no row, unlike toggle_group, so one call stands for the whole list.
    Q_INVOKABLE void set_all_groups(int on) { set_all_groups_callback.invoke(static_cast<quint8>(on)); }
    Callback<quint8> set_all_groups_callback;
    Q_INVOKABLE void confirm_copy() { confirm_copy_callback.invoke(); }
    Callback<> confirm_copy_callback;
    Q_INVOKABLE void copy() { copy_callback.invoke(); }
    Callback<> copy_callback;
    Q_INVOKABLE void paste() { paste_callback.invoke(); }
    Callback<> paste_callback;
};

}  // namespace vantrel::ui::globals
