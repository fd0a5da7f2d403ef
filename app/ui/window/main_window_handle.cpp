/*
 * Stores the root's address without owning it and hands the same object out under both types.
 */
#include "app/ui/window/main_window_handle.hpp"

#include "app/ui/window/main_window_root.hpp"

namespace vantrel::ui {

MainWindowHandle::MainWindowHandle(MainWindowRoot& root) : root_(&root) {}

QQuickWindow& MainWindowHandle::window() const { return *root_; }

MainWindowRoot& MainWindowHandle::root() const { return *root_; }

}  // namespace vantrel::ui
