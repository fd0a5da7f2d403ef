#pragma once
// The watermark section's rules as QML calls them.
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::export_ {

class WatermarkRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {ys, height}; a negative height is an absent block.
    Q_INVOKABLE QVariantMap options_stack(const QVariantList& heights) const;
    Q_INVOKABLE QVariantMap text_stack(double slider_height) const;
    Q_INVOKABLE QVariantMap placement_stack(double size_height, double opacity_height, double inset_height,
                                            double label_height) const;
    // {left_width, right_x, right_width}.
    Q_INVOKABLE QVariantMap pair_row(double width, double left_min, double right_min) const;
    // {icon_x, column_x, column_width, button_x, button_width}.
    Q_INVOKABLE QVariantMap graphic_row(double width, double column_preferred, bool has_button,
                                        double button_preferred) const;
    // {x, y} of an anchor's cell in the grid.
    Q_INVOKABLE QVariantMap anchor_cell(int anchor) const;
    Q_INVOKABLE double dot_offset(double size) const;
    // Entry `index` of a list of names, or the empty text when there is none.
    Q_INVOKABLE QString entry(const QVariantList& names, int index) const;
};

}  // namespace vantrel::ui::export_
