/*
 * Carries the crop tool's state to QML and its gestures back to the logic. User actions enter
 * through the invokables, which convert the argument types and invoke the matching callback
 * without touching a property. Results come back the other way, as writes to the properties that
 * QML binds to.
 */
#pragma once
// The crop and straighten tool.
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

class CropState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(bool, tool_open)
    VANTREL_UI_PROPERTY(bool, crop_set)
    VANTREL_UI_PROPERTY(int, aspect_choice)
    VANTREL_UI_LIST(aspect_choices)
    VANTREL_UI_PROPERTY_WRITTEN(bool, aspect_locked, true)
    VANTREL_UI_PROPERTY(bool, portrait)
    VANTREL_UI_PROPERTY(QString, size_label)
    VANTREL_UI_PROPERTY_WRITTEN(float, straighten)
    // The crop box in the canvas's logical pixels, written by the logic whenever the crop or the
    // view changes.
    VANTREL_UI_PROPERTY(double, box_x)
    VANTREL_UI_PROPERTY(double, box_y)
    VANTREL_UI_PROPERTY(double, box_width)
    VANTREL_UI_PROPERTY(double, box_height)
    // Written by the canvas: the rotate knob is held.
    VANTREL_UI_PROPERTY(bool, straightening)

public:
    // The parent has no default value, which leaves the class without a default constructor, so
    // the QML engine has to obtain the singleton through create.
    explicit CropState(QObject* parent);
    static CropState* create(QQmlEngine* qml, QJSEngine* js);

    // The choice stays an int, so a negative value reaches the handler unchanged;
    // choose_aspect_entry narrows to quint8, where -1 would arrive as 255.
    Q_INVOKABLE void choose_aspect(int choice) { choose_aspect_callback.invoke(choice); }
    Callback<int> choose_aspect_callback;
    Q_INVOKABLE void choose_aspect_entry(int entry) { choose_aspect_entry_callback.invoke(static_cast<quint8>(entry)); }
    Callback<quint8> choose_aspect_entry_callback;
    Q_INVOKABLE void toggle_portrait() { toggle_portrait_callback.invoke(); }
    Callback<> toggle_portrait_callback;
    // Hands the angle to the handler without storing it in the straighten property.
    Q_INVOKABLE void set_straighten(double angle) { set_straighten_callback.invoke(static_cast<float>(angle)); }
    Callback<float> set_straighten_callback;
    // The phase sits between the two coordinates, and the callback keeps that order. QML converts
    // numbers silently, so a caller that passes x, y, phase gets no error, just a wrong phase and
    // position.
    Q_INVOKABLE void drag_handle(int handle, double x, int phase, double y) { drag_handle_callback.invoke(handle, static_cast<float>(x), static_cast<quint8>(phase), static_cast<float>(y)); }
    Callback<int, float, quint8, float> drag_handle_callback;
    Q_INVOKABLE void drag_crop(double x, int phase, double y) { drag_crop_callback.invoke(static_cast<float>(x), static_cast<quint8>(phase), static_cast<float>(y)); }
    Callback<float, quint8, float> drag_crop_callback;
    // Scroll deltas come first, then the pointer position; all four are narrowed to float, and the
    // pan flag to quint8.
    Q_INVOKABLE void scroll(double dx, double dy, double x, double y, int pan) { scroll_callback.invoke(static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(x), static_cast<float>(y), static_cast<quint8>(pan)); }
    Callback<float, float, float, float, quint8> scroll_callback;
    Q_INVOKABLE void close_tool() { close_tool_callback.invoke(); }
    Callback<> close_tool_callback;
    Q_INVOKABLE void open_tool() { open_tool_callback.invoke(); }
    Callback<> open_tool_callback;
    Q_INVOKABLE void apply() { apply_callback.invoke(); }
    Callback<> apply_callback;
    Q_INVOKABLE void cancel() { cancel_callback.invoke(); }
    Callback<> cancel_callback;
    Q_INVOKABLE void swap_orientation() { swap_orientation_callback.invoke(); }
    Callback<> swap_orientation_callback;
    // Asks the logic for the change; aspect_locked keeps its value until it is written separately.
    Q_INVOKABLE void set_aspect_locked(bool locked) { set_aspect_locked_callback.invoke(locked); }
    Callback<bool> set_aspect_locked_callback;
    Q_INVOKABLE void reset() { reset_callback.invoke(); }
    Callback<> reset_callback;
    // The direction stays a signed int, so -1 and 1 remain distinct for the handler.
    Q_INVOKABLE void rotate_quarter(int direction) { rotate_quarter_callback.invoke(direction); }
    Callback<int> rotate_quarter_callback;
};

}  // namespace vantrel::ui::globals
