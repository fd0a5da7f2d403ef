#pragma once
// The editor view: zoom, navigator, status line and the canvas tools.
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

class EditorState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY_WRITTEN(bool, show_original)
    VANTREL_UI_PROPERTY(QString, status_text)
    VANTREL_UI_PROPERTY(int, viewport_image_width)
    VANTREL_UI_PROPERTY(int, viewport_image_height)
    VANTREL_UI_PROPERTY(double, placeholder_x)
    VANTREL_UI_PROPERTY(double, placeholder_y)
    VANTREL_UI_PROPERTY(double, placeholder_width)
    VANTREL_UI_PROPERTY(double, placeholder_height)
    // Where the viewport image sits: its centred place moved by the origin and the offset.
    VANTREL_UI_PROPERTY(double, image_origin_x)
    VANTREL_UI_PROPERTY(double, image_origin_y)
    VANTREL_UI_PROPERTY(double, view_offset_x)
    VANTREL_UI_PROPERTY(double, view_offset_y)
    VANTREL_UI_PROPERTY(QString, zoom_text, QStringLiteral("Fit"))
    VANTREL_UI_PROPERTY(bool, fit, true)
    VANTREL_UI_PROPERTY(bool, actual_pixels)
    VANTREL_UI_PROPERTY(bool, navigator_visible)
    // The last wheel event gave pixel distances (a touchpad) rather than notches.
    VANTREL_UI_PROPERTY(bool, precise_scrolling)
    // The canvas's preference: a wheel turn without Ctrl or Meta pans, one with them zooms.
    // Nothing of the editor writes it; it is a preference, not a guess from the device.
    VANTREL_UI_PROPERTY(bool, prefer_pan)
    // The erase key (MasksState.erase_key_label) is held down in the window: the brush erases
    // instead of painting, and paints instead of erasing, while it is.
    VANTREL_UI_PROPERTY(bool, key_held)
    VANTREL_UI_PROPERTY(double, navigator_width)
    VANTREL_UI_PROPERTY(double, navigator_height)
    VANTREL_UI_PROPERTY(double, navigator_view_x)
    VANTREL_UI_PROPERTY(double, navigator_view_y)
    VANTREL_UI_PROPERTY(double, navigator_view_width)
    VANTREL_UI_PROPERTY(double, navigator_view_height)
    VANTREL_UI_PROPERTY(QColor, picked_color, 0, 0, 0, 0)
    VANTREL_UI_PROPERTY(QString, raw_engine_notice)
    // Why the photo being opened still waits (the catalog held by another window), said under
    // its spinner while it lasts; empty when there is nothing to say.
    VANTREL_UI_PROPERTY(QString, loading_reason)
    VANTREL_UI_PROPERTY(double, top_bar_size_small, 130)
    VANTREL_UI_PROPERTY(double, top_bar_size_large, 200)
    VANTREL_UI_PROPERTY(bool, show_histogram, true)
    VANTREL_UI_PROPERTY_WRITTEN(bool, show_clipping)
    VANTREL_UI_PROPERTY(bool, picking_colour)
    // The open photo's shooting details (ISO, focal length, aperture, time, compensation).
    VANTREL_UI_LIST(shooting_info)

public:
    // No default constructor: QML must take the record's instance (create), not make its own.
    explicit EditorState(QObject* parent) : QObject(parent) {}
    static EditorState* create(QQmlEngine* qml, QJSEngine* js);

    Q_INVOKABLE void pick_at(double x, double y) { pick_at_callback.invoke(static_cast<float>(x), static_cast<float>(y)); }
    Callback<float, float> pick_at_callback;
    Q_INVOKABLE void sample_at(double x, double y) { sample_at_callback.invoke(static_cast<float>(x), static_cast<float>(y)); }
    Callback<float, float> sample_at_callback;
    Q_INVOKABLE void tool_toggled(int tool) { tool_toggled_callback.invoke(static_cast<quint8>(tool)); }
    Callback<quint8> tool_toggled_callback;
    Q_INVOKABLE void set_show_original(int on) { set_show_original_callback.invoke(static_cast<quint8>(on)); }
    Callback<quint8> set_show_original_callback;
    Q_INVOKABLE void pan(double dx, double dy) { pan_callback.invoke(static_cast<float>(dx), static_cast<float>(dy)); }
    Callback<float, float> pan_callback;
    Q_INVOKABLE void pan_gesture(double x, int phase, double y) { pan_gesture_callback.invoke(static_cast<float>(x), static_cast<quint8>(phase), static_cast<float>(y)); }
    Callback<float, quint8, float> pan_gesture_callback;
    Q_INVOKABLE void zoom(double factor, double x, double y) { zoom_callback.invoke(static_cast<float>(factor), static_cast<float>(x), static_cast<float>(y)); }
    Callback<float, float, float> zoom_callback;
    Q_INVOKABLE void set_show_clipping(bool on) { set_show_clipping_callback.invoke(on); }
    Callback<bool> set_show_clipping_callback;
    Q_INVOKABLE void zoom_step(bool zoom_in) { zoom_step_callback.invoke(zoom_in); }
    Callback<bool> zoom_step_callback;
    Q_INVOKABLE void zoom_fit() { zoom_fit_callback.invoke(); }
    Callback<> zoom_fit_callback;
    Q_INVOKABLE void zoom_fit_toggle() { zoom_fit_toggle_callback.invoke(); }
    Callback<> zoom_fit_toggle_callback;
    Q_INVOKABLE void zoom_actual_size() { zoom_actual_size_callback.invoke(); }
    Callback<> zoom_actual_size_callback;
    Q_INVOKABLE void zoom_toggle_at(double x, double y) { zoom_toggle_at_callback.invoke(static_cast<float>(x), static_cast<float>(y)); }
    Callback<float, float> zoom_toggle_at_callback;
    Q_INVOKABLE void navigator_pointer(double x, int phase, double y) { navigator_pointer_callback.invoke(static_cast<float>(x), static_cast<quint8>(phase), static_cast<float>(y)); }
    Callback<float, quint8, float> navigator_pointer_callback;
    Q_INVOKABLE void view_resized(double width, double height) { view_resized_callback.invoke(width, height); }
    Callback<double, double> view_resized_callback;
    Q_INVOKABLE void histogram_resized() { histogram_resized_callback.invoke(); }
    Callback<> histogram_resized_callback;
};

}  // namespace vantrel::ui::globals
