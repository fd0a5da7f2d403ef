#pragma once
// Masks: the brush, the mask list and the mask tool.
#include "app/ui/globals/callback.hpp"
#include "app/ui/globals/members.hpp"
#include "app/ui/globals/property.hpp"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace vantrel::ui::globals {

class MasksState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(float, brush_size, 40)
    VANTREL_UI_PROPERTY(float, brush_hardness, 50)
    VANTREL_UI_PROPERTY(float, brush_flow, 100)
    // The selected mask's hue strips, as the develop section's.
    VANTREL_UI_PROPERTY(QImage, hue_ring)
    VANTREL_UI_PROPERTY(QImage, shifted_hue_ring)
    VANTREL_UI_PROPERTY(bool, brush_erase)
    VANTREL_UI_PROPERTY(bool, mask_mode, true)
    VANTREL_UI_PROPERTY(int, selected_layer, -1)
    VANTREL_UI_PROPERTY(bool, tool_open)
    VANTREL_UI_PROPERTY(bool, selected_is_brush)
    VANTREL_UI_PROPERTY(float, brush_scale)
    VANTREL_UI_PROPERTY(bool, erase_gesture)
    VANTREL_UI_PROPERTY(int, brush_tool_kind)
    VANTREL_UI_PROPERTY(int, stroke_kind)
    VANTREL_UI_BOUND_PROPERTY(float, brush_view_size, 0)
    VANTREL_UI_PROPERTY(bool, add_entry_enabled, true)
    VANTREL_UI_PROPERTY(bool, color_shift_enabled, true)
    VANTREL_UI_PROPERTY(float, color_shift_range, 60)
    VANTREL_UI_BOUND_PROPERTY(bool, mask_selected, false)
    VANTREL_UI_BOUND_PROPERTY(bool, erasing, false)
    VANTREL_UI_PROPERTY(float, feather, 50)
    VANTREL_UI_PROPERTY(QString, erase_key_label, QStringLiteral("Ctrl"))
    VANTREL_UI_PROPERTY(float, mask_opacity, 100)
    VANTREL_UI_PROPERTY(int, mask_count)
    VANTREL_UI_BOUND_PROPERTY(bool, brush_mode, false)
    VANTREL_UI_PROPERTY(bool, show_subject_masks, false)
    // The selected shape's guide lines as path commands and its handles {id, x, y}, in canvas
    // pixels.
    VANTREL_UI_PROPERTY(QString, guides)
    // The selected mask's name and adjustments, in slider units.
    VANTREL_UI_PROPERTY(QString, name)
    VANTREL_UI_PROPERTY(float, exposure)
    VANTREL_UI_PROPERTY(float, highlights)
    VANTREL_UI_PROPERTY(float, shadows)
    VANTREL_UI_PROPERTY(float, brightness)
    VANTREL_UI_PROPERTY(float, contrast)
    VANTREL_UI_PROPERTY(float, temperature)
    VANTREL_UI_PROPERTY(float, tint)
    VANTREL_UI_PROPERTY(float, saturation)
    VANTREL_UI_PROPERTY(float, vibrance)
    VANTREL_UI_PROPERTY(float, clarity)
    VANTREL_UI_PROPERTY(float, hue_shift)
    VANTREL_UI_PROPERTY(float, hue)
    VANTREL_UI_LIST(handles)
    // The mask list, newest mask first: {name, thumbnail, index, kind, part, busy, group_end,
    // invert, visible} each; a strokes row (part 1 adding, 2 erasing) follows its mask.
    VANTREL_UI_LIST(rows)
    // The open photo's longer side in pixels; 0 while no size is known.
    VANTREL_UI_PROPERTY(float, photo_long_side)

public:
    explicit MasksState(QObject* parent);
    static MasksState* create(QQmlEngine* qml, QJSEngine* js);

    Q_INVOKABLE void gesture(double x, int phase, double y) { gesture_callback.invoke(static_cast<float>(x), static_cast<quint8>(phase), static_cast<float>(y)); }
    Callback<float, quint8, float> gesture_callback;
    Q_INVOKABLE void find_subject(int mode) { find_subject_callback.invoke(static_cast<quint8>(mode)); }
    Callback<quint8> find_subject_callback;
    Q_INVOKABLE void select_layer(int row, int mode) { select_layer_callback.invoke(row, static_cast<quint8>(mode)); }
    Callback<int, quint8> select_layer_callback;
    Q_INVOKABLE void move_layer(int row, int delta) { move_layer_callback.invoke(row, delta); }
    Callback<int, int> move_layer_callback;
    Q_INVOKABLE void delete_layer(int row) { delete_layer_callback.invoke(row); }
    Callback<int> delete_layer_callback;
    Q_INVOKABLE void duplicate_layer(int row) { duplicate_layer_callback.invoke(row); }
    Callback<int> duplicate_layer_callback;
    Q_INVOKABLE void clear_layer_paint() { clear_layer_paint_callback.invoke(); }
    Callback<> clear_layer_paint_callback;
    Q_INVOKABLE void toggle_first_switch(int row) { toggle_first_switch_callback.invoke(row); }
    Callback<int> toggle_first_switch_callback;
    Q_INVOKABLE void toggle_second_switch(int row) { toggle_second_switch_callback.invoke(row); }
    Callback<int> toggle_second_switch_callback;
    Q_INVOKABLE void remove_part(int part) { remove_part_callback.invoke(static_cast<quint8>(part)); }
    Callback<quint8> remove_part_callback;
    Q_INVOKABLE void toggle_mask_mode() { toggle_mask_mode_callback.invoke(); }
    Callback<> toggle_mask_mode_callback;
    Q_INVOKABLE void open_tool() { open_tool_callback.invoke(); }
    Callback<> open_tool_callback;
    Q_INVOKABLE void close_tool() { close_tool_callback.invoke(); }
    Callback<> close_tool_callback;
    // kind: 0 linear, 1 radial, 2 brush, 3 subject, 4 background
    Q_INVOKABLE void add_mask(int kind) { add_mask_callback.invoke(static_cast<quint8>(kind)); }
    Callback<quint8> add_mask_callback;
    Q_INVOKABLE void drag_handle(int id, double x, int phase, double y) { drag_handle_callback.invoke(id, static_cast<float>(x), static_cast<quint8>(phase), static_cast<float>(y)); }
    Callback<int, float, quint8, float> drag_handle_callback;
    Q_INVOKABLE void adjustments_changed() { adjustments_changed_callback.invoke(); }
    Callback<> adjustments_changed_callback;

private:
    // Re-evaluates the four bound members that still follow their inputs.
    void refresh_bindings();
};

}  // namespace vantrel::ui::globals
