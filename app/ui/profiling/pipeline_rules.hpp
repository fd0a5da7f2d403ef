#pragma once
// The pipeline view's geometry as QML calls it (pipeline_layout.hpp).
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::profiling {

class PipelineRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE double view_width(double area_width, double panel_width) const;
    Q_INVOKABLE double view_height(double area_height) const;
    Q_INVOKABLE double cell_x(int index, int count) const;
    Q_INVOKABLE double row_width(int count) const;
    Q_INVOKABLE double fork_tick_x(int n) const;
    // note_height and the rows' heights below 0 mean "absent".
    Q_INVOKABLE double card_height(double header_height, double note_height, const QVariantList& row_heights) const;
    Q_INVOKABLE double title_width(double inner_width, double badge_width, double value_width) const;
    Q_INVOKABLE bool step_arrow_shown(int index, int count) const;
    Q_INVOKABLE bool step_card_shown(int index, int count) const;
    // last_card_height below 0: no last step. Returns the PanelColumn's fields by name, step_y
    // as a list.
    Q_INVOKABLE QVariantMap panel_column(double panel_height, double stage_card_height,
                                         const QVariantList& block_heights, double last_card_height) const;
    Q_INVOKABLE double panel_min_height(double stage_card_height, const QVariantList& block_heights,
                                        double last_card_height) const;
    // A group box (a stage card): cells a list of {min, preferred, max, stretch} down the box;
    // returns [{position, size}] for a box `content_height` high.
    Q_INVOKABLE QVariantList group_column(const QVariantList& cells, double content_height) const;
    // {min, preferred, max, stretch} across a group box, from its cells' hints across.
    Q_INVOKABLE QVariantMap group_width(const QVariantList& cells) const;
    // {min, preferred, max, stretch} across a stage column 196 wide, from its cells' hints across.
    Q_INVOKABLE QVariantMap panel_width(const QVariantList& cells) const;
    Q_INVOKABLE int dash_count(double width, double height) const;
    // {x, y, width, height} of dash i.
    Q_INVOKABLE QVariantMap dash(double width, double height, int index) const;
};

}  // namespace vantrel::ui::profiling
