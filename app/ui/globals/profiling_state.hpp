#pragma once
// The profiling overlay's layout.
#include "app/ui/globals/callback.hpp"
#include "app/ui/globals/members.hpp"
#include "app/ui/globals/property.hpp"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace vantrel::ui::globals {

class ProfilingState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    VANTREL_UI_PROPERTY(double, column_width, 60)
    // The profiling panels' switches: on only in a developer's run (VANTREL_PROFILING).
    VANTREL_UI_PROPERTY(bool, overlay_visible)
    VANTREL_UI_PROPERTY(bool, show_pipeline)
    // The GPU timing card's rows, filled by the profiling producer.
    VANTREL_UI_LIST(timing_rows)
    VANTREL_UI_PROPERTY(int, limit_violation_count)
    VANTREL_UI_LIST(limit_violations)
    VANTREL_UI_LIST(slowest_passes)
    VANTREL_UI_LIST(passes)
    // The pipeline view: one column per stage of the open photo's chain, the connector lines
    // under them, the outputs' cards and the Source stage, filled by the profiling producer.
    VANTREL_UI_LIST(pipeline_stages)
    VANTREL_UI_LIST(pipeline_connectors)
    VANTREL_UI_LIST(pipeline_cards)
    VANTREL_UI_PROPERTY(QVariantMap, pipeline_source)
    VANTREL_UI_PROPERTY(QString, pipeline_source_summary)
    VANTREL_UI_PROPERTY(bool, pipeline_source_expanded)
    VANTREL_UI_PROPERTY(double, stage_card_height, 60)

public:
    // No default constructor: QML must take the record's instance (create), not make its own.
    explicit ProfilingState(QObject* parent) : QObject(parent) {}
    static ProfilingState* create(QQmlEngine* qml, QJSEngine* js);

    Q_INVOKABLE void clear_limit_violations() { clear_limit_violations_callback.invoke(); }
    Callback<> clear_limit_violations_callback;
};

}  // namespace vantrel::ui::globals
