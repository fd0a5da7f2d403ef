#pragma once
// The QML engine set-up shared by the program and the QML tests.
class QQmlEngine;

namespace vantrel::ui {

// Lets the engine find the window's modules (:/qt/qml).
void prepare_engine(QQmlEngine& engine);

}  // namespace vantrel::ui
