#pragma once
// Spot removal.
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

class HealState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(int, mode)
    VANTREL_UI_PROPERTY(float, size, 1)
    VANTREL_UI_PROPERTY(float, feather, 50)
    VANTREL_UI_PROPERTY(float, opacity, 100)
    VANTREL_UI_PROPERTY(int, selected_spot, -1)
    VANTREL_UI_PROPERTY(int, highlighted_spot, -1)
    VANTREL_UI_PROPERTY(bool, has_spots)
    VANTREL_UI_PROPERTY(int, max_spots, 25)
    VANTREL_UI_LIST(spots)
    VANTREL_UI_PROPERTY(bool, tool_active)
    VANTREL_UI_PROPERTY(bool, spot_switch)
    VANTREL_UI_PROPERTY(bool, spot_selected)
    // The canvas drawing: which part of the selected spot is selected (0 none, 1 the spot, 2 its
    // source), one row per spot {radius, source_x, source_y, x, y, selected}, the source-to-spot
    // arrows as path commands and the brush ring's radius, all in canvas pixels.
    VANTREL_UI_PROPERTY(int, selected_part)
    VANTREL_UI_LIST(markers)
    VANTREL_UI_PROPERTY(QString, arrows)
    VANTREL_UI_PROPERTY(double, brush_radius)

public:
    // No default constructor: QML must take the record's instance (create), not make its own.
    explicit HealState(QObject* parent) : QObject(parent) {}
    static HealState* create(QQmlEngine* qml, QJSEngine* js);

    Q_INVOKABLE void add_spot(double x, int phase, double y) { add_spot_callback.invoke(static_cast<float>(x), static_cast<quint8>(phase), static_cast<float>(y)); }
    Callback<float, quint8, float> add_spot_callback;
    Q_INVOKABLE void select_spot_at(double x, double y) { select_spot_at_callback.invoke(static_cast<float>(x), static_cast<float>(y)); }
    Callback<float, float> select_spot_at_callback;
    Q_INVOKABLE void clear_spots() { clear_spots_callback.invoke(); }
    Callback<> clear_spots_callback;
    Q_INVOKABLE void settings_changed() { settings_changed_callback.invoke(); }
    Callback<> settings_changed_callback;
    Q_INVOKABLE void open_tool() { open_tool_callback.invoke(); }
    Callback<> open_tool_callback;
    Q_INVOKABLE void delete_selected_spot() { delete_selected_spot_callback.invoke(); }
    Callback<> delete_selected_spot_callback;
    Q_INVOKABLE void done() { done_callback.invoke(); }
    Callback<> done_callback;
    Q_INVOKABLE void scale_spot(double factor) { scale_spot_callback.invoke(static_cast<float>(factor)); }
    Callback<float> scale_spot_callback;
    Q_INVOKABLE void adjust_spot_softness(double step) { adjust_spot_softness_callback.invoke(static_cast<float>(step)); }
    Callback<float> adjust_spot_softness_callback;
    // The spot list's row actions: select a spot by its index (-1 clears the selection), delete one.
    Q_INVOKABLE void select_spot(int index) { select_spot_callback.invoke(index); }
    Callback<int> select_spot_callback;
    Q_INVOKABLE void delete_spot(int index) { delete_spot_callback.invoke(index); }
    Callback<int> delete_spot_callback;
    Q_INVOKABLE void pointer_hover(double x, double y) { pointer_hover_callback.invoke(static_cast<float>(x), static_cast<float>(y)); }
    Callback<float, float> pointer_hover_callback;
};

}  // namespace vantrel::ui::globals
