#pragma once
// The edit-history panel.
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

class HistoryState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(bool, can_undo)
    VANTREL_UI_PROPERTY(bool, can_redo)
    VANTREL_UI_PROPERTY(int, current_step, -1)
    VANTREL_UI_PROPERTY(QString, undo_label)
    VANTREL_UI_PROPERTY(QString, redo_label)
    VANTREL_UI_PROPERTY(bool, available)
    VANTREL_UI_PROPERTY(bool, panel_open)
    // The steps, newest first: {label, age, first_step, undone} each.
    VANTREL_UI_LIST(steps)

public:
    // No default constructor: QML must take the record's instance (create), not make its own.
    explicit HistoryState(QObject* parent) : QObject(parent) {}
    static HistoryState* create(QQmlEngine* qml, QJSEngine* js);

    Q_INVOKABLE void select_step(int row) { select_step_callback.invoke(row); }
    Callback<int> select_step_callback;
    Q_INVOKABLE void undo() { undo_callback.invoke(); }
    Callback<> undo_callback;
    Q_INVOKABLE void redo() { redo_callback.invoke(); }
    Callback<> redo_callback;
    Q_INVOKABLE void refresh() { refresh_callback.invoke(); }
    Callback<> refresh_callback;
    Q_INVOKABLE void clear() { clear_callback.invoke(); }
    Callback<> clear_callback;
};

}  // namespace vantrel::ui::globals
