#include "app/ui/window/main_window_root.hpp"

#include <QEvent>
#include <QQmlContext>
#include <QQuickItem>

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

MainWindowRoot::~MainWindowRoot() {
    // The window's non-visual QML children (the frame arithmetic, observers, timers) hang off the
    // content item, which the base destructor deletes while the window's QML context still runs
    // bindings: items bound to them would evaluate against null. Handed to the window itself,
    // they go after the context has been torn down, with the items.
    if (QQuickItem* content = contentItem()) {
        const QObjectList children = content->children();
        for (QObject* child : children) {
            if (!qobject_cast<QQuickItem*>(child) && qmlContext(child)) child->setParent(this);
        }
    }
}

void MainWindowRoot::focus_scope_itself(QQuickItem* scope) {
    if (!scope) return;
    if (QQuickItem* inner = scope->scopedFocusItem()) inner->setFocus(false);
    scope->forceActiveFocus(Qt::OtherFocusReason);
}

bool MainWindowRoot::event(QEvent* event) {
    if (event->type() == QEvent::Close && may_close && !may_close()) {
        event->ignore();
        return true;
    }
    return QQuickWindow::event(event);
}

void MainWindowRoot::set_attributes_hook(std::function<void(QQuickWindow&)> hook) {
    attributes_hook() = std::move(hook);
}

}  // namespace vantrel::ui
