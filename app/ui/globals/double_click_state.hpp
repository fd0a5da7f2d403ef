#pragma once
// Double clicks for the widgets that count clicks themselves (mask overlay, sliders, the
// tone-curve editor...): two counted clicks less than 500 ms and 24 px apart.
#include "app/ui/globals/property.hpp"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace vantrel::ui::globals {

class DoubleClickState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // Times are the animation clock's milliseconds; the start lies 10 s back so that the first
    // click never completes a double click.
    VANTREL_UI_PROPERTY(qint64, last_click_at, -10000)
    VANTREL_UI_PROPERTY(double, last_click_x)
    VANTREL_UI_PROPERTY(double, last_click_y)

public:
    explicit DoubleClickState(QObject* parent);
    static DoubleClickState* create(QQmlEngine* qml, QJSEngine* js);

    // Code 0 answers false and changes nothing. Otherwise a double click when the last counted
    // click lies less than 500 ms back and less than 24 px away in x and in y; a double click
    // resets the last click time to 0, any other click stores the current time. Both store x, y
    // (window coordinates).
    Q_INVOKABLE bool is_double_click(int code, double x, double y);

    // The animation clock; tests give their own.
    void set_clock(std::function<qint64()> clock) { clock_ = std::move(clock); }

private:
    std::function<qint64()> clock_;
};

}  // namespace vantrel::ui::globals
