#pragma once
// The UI clock as QML sees it: `now` in milliseconds since the UI started. The program runs it
// from a monotonic timer: `now` follows the animation frames while something animates from it
// (`tick()` from a frame animation) and timers wake the event loop at their deadlines. Tests set
// `manual` and move it with `advance()`, which fires the timers that fall due.
#include "app/ui/widgets/ui_clock.hpp"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace vantrel::ui::widgets {

class UiClockObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(UiClock)
    QML_SINGLETON
    Q_PROPERTY(double now READ now NOTIFY now_changed)
    Q_PROPERTY(bool manual READ manual WRITE set_manual NOTIFY manual_changed)

public:
    // Not default-constructible, so that QML takes the engine's clock through create().
    explicit UiClockObject(QObject* parent);

    // The clock of an engine (made on first need, one per engine, owned by it).
    static UiClockObject& of(QQmlEngine& engine);
    static UiClockObject* create(QQmlEngine* qml, QJSEngine* js);

    double now() const { return published_; }
    bool manual() const { return manual_; }
    void set_manual(bool manual);

    // Brings `now` up to the monotonic timer (nothing in manual mode): called once per frame by
    // whatever animates from the clock, and by C++ before it reads the clock.
    Q_INVOKABLE void tick();
    // Manual mode only: moves the clock forward, firing the timers that fall due.
    Q_INVOKABLE void advance(double ms);

    UiClock& clock() { return clock_; }

Q_SIGNALS:
    void now_changed();
    void manual_changed();

private:
    void sync();
    void publish();
    void arm();

    UiClock clock_;
    QElapsedTimer elapsed_;
    QTimer wake_;
    double elapsed_base_ = 0;  // the reading when the timer last restarted
    bool manual_ = false;
    double published_ = 0;
};

}  // namespace vantrel::ui::widgets
