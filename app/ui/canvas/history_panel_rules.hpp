#pragma once
// The history panel's placement as QML calls it: plain values in, a plain JS object out.
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace vantrel::ui::canvas {

class HistoryPanelRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // inputs: {navigator_shown, navigator_height, view_height, bottom_inset, question_height
    // (absent or negative: no question), list_content_height}. Returns {y, height, max_height,
    // header_y, question_y, list_y, list_height}.
    Q_INVOKABLE QVariantMap layout(const QVariantMap& inputs) const;
};

}  // namespace vantrel::ui::canvas
