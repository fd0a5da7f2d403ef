/*
 * Adds the resource import path; call it before loading QML that imports those modules.
 */
#include "app/ui/qml_engine.hpp"

#include <QQmlEngine>
#include <QString>

namespace vantrel::ui {

void prepare_engine(QQmlEngine& engine) { engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }

}  // namespace vantrel::ui
