#pragma once
// The profiling overlay's geometry as QML calls it (profiling_layout.hpp).
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::profiling {

class ProfilingRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE double card_height(double area_height) const;
    Q_INVOKABLE double notice_x(double span_start, double span_end, double preferred_width) const;
    Q_INVOKABLE double banner_length(bool first, bool second) const;
    Q_INVOKABLE bool bar_shown(double fraction) const;
    Q_INVOKABLE double bar_fill(double width, double fraction) const;
    // 0 violet, 1 cyan, 2 green.
    Q_INVOKABLE int bar_tint(double fraction, bool highlighted) const;
    Q_INVOKABLE double pass_row_height(double line_height, bool heading) const;
    // timing_rows: the rows' maps (their fractions decide the heights). Returns the CardColumn's
    // fields by name.
    Q_INVOKABLE QVariantMap card_column(double card_height, const QVariantList& timing_rows, double label_height,
                                        int slowest_rows, double pass_content_height) const;
};

}  // namespace vantrel::ui::profiling
