#include "app/ui/window/main_window_root.hpp"

namespace vantrel::ui {
namespace {

std::function<void(QQuickWindow&)>& attributes_hook() {
    static std::function<void(QQuickWindow&)> hook;
    return hook;
}

}  // namespace

MainWindowRoot::MainWindowRoot(QWindow* parent) : QQuickWindow(parent) {
    if (attributes_hook()) attributes_hook()(*this);
    set_alpha_channel(requestedFormat().alphaBufferSize() > 0);
}

void MainWindowRoot::focus_scope_itself(QQuickItem* scope) {
    if (!scope) return;
    if (QQuickItem* inner = scope->scopedFocusItem()) inner->setFocus(false);
    scope->forceActiveFocus(Qt::OtherFocusReason);
}

void MainWindowRoot::set_attributes_hook(std::function<void(QQuickWindow&)> hook) {
    attributes_hook() = std::move(hook);
}

}  // namespace vantrel::ui
