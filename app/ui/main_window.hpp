#pragma once
// Making the main window: the globals with their start values, the built-in fonts, then the
// root component from MainWindow.qml, created but not shown.
#include "app/ui/window/main_window_root.hpp"

#include <expected>
#include <string>

class QQmlEngine;

namespace vantrel::ui {

// The window is owned by the engine's side (QML made it); the engine must outlive it. The
// error is the toolkit's description of what failed.
std::expected<MainWindowRoot*, std::string> make_main_window(QQmlEngine& engine);

}  // namespace vantrel::ui
