/*
 * Holds what the curve editor draws and relays its edits to the logic through callbacks. The path
 * starts as the straight diagonal from (0, 1000) to (1000, 0), which rises to the right because y
 * grows downwards.
 */
#pragma once
// The tone-curve editor.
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

class CurveState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(int, dragged_point, -1)
    VANTREL_UI_PROPERTY(int, channel)
    VANTREL_UI_LIST(points)
    VANTREL_UI_PROPERTY(QString, path, QStringLiteral("M 0 1000 L 1000 0"))
    VANTREL_UI_PROPERTY(bool, edited)
    VANTREL_UI_LIST(paths)

public:
    explicit CurveState(QObject* parent);
    static CurveState* create(QQmlEngine* qml, QJSEngine* js);

    // Carries no point index, so the handler has to work out the point from the position and
    // phase.
    Q_INVOKABLE void drag_point(double x, int phase, double y) { drag_point_callback.invoke(static_cast<float>(x), static_cast<quint8>(phase), static_cast<float>(y)); }
    Callback<float, quint8, float> drag_point_callback;
    Q_INVOKABLE void remove_point(double x, double y) { remove_point_callback.invoke(static_cast<float>(x), static_cast<float>(y)); }
    Callback<float, float> remove_point_callback;
    // The channel property is not written here; the argument merely shares its name.
    Q_INVOKABLE void select_channel(int channel) { select_channel_callback.invoke(channel); }
    Callback<int> select_channel_callback;
    Q_INVOKABLE void reset_curve() { reset_curve_callback.invoke(); }
    Callback<> reset_curve_callback;
};

}  // namespace vantrel::ui::globals
