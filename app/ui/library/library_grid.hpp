#pragma once
// The library grid's geometry and click rules as the grid's QML binds them. One per grid: it
// keeps the last plain click for the double click.
#include "app/ui/library/grid_layout.hpp"

#include <QElapsedTimer>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::library {

class LibraryGrid : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit LibraryGrid(QObject* parent = nullptr);

    // {columns, cell, row_height, padding}
    Q_INVOKABLE QVariantMap metrics(double view_width, int size_step, bool wide_layout) const;
    Q_INVOKABLE int rows(int count, int columns) const { return grid_rows(count, columns); }
    Q_INVOKABLE double content_height(double view_width, int size_step, bool wide_layout, int count,
                                      double bottom_margin) const;
    // {first, end}: end exclusive.
    Q_INVOKABLE QVariantMap visible_range(double view_width, int size_step, bool wide_layout, double offset,
                                          double height, int count) const;
    Q_INVOKABLE double clamp_offset(double view_width, int size_step, bool wide_layout, double offset, double height,
                                    int count, double bottom_margin) const;
    Q_INVOKABLE double offset_showing(double view_width, int size_step, bool wide_layout, int index, double offset,
                                      double height, int count, double bottom_margin) const;
    // The offset once the cells stand at another width, step or layout (see grid_layout.hpp).
    Q_INVOKABLE double offset_after_relayout(double offset, double height, int count, int current,
                                             double width_before, int step_before, bool wide_before,
                                             double width_after, int step_after, bool wide_after,
                                             double bottom_margin) const;
    // {action: "select" | "modify" | "open", toggle, extend}
    Q_INVOKABLE QVariantMap press(int index, int modifiers, bool toggle_control, bool toggle_shift, bool range_control,
                                  bool range_shift);

private:
    ClickRule clicks_;
    QElapsedTimer clock_;
};

}  // namespace vantrel::ui::library
