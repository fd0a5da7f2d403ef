#include <vulkan/vulkan.h>  // before any Qt header: Qt defines VK_NO_PROTOTYPES

#include "app/startup/first_frame.hpp"

#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace vantrel::startup {

void show_background_first(QQuickWindow& window) {
    QQuickItem* content = window.contentItem();
    // Transparent rather than hidden: the items keep their focus and take input as they are.
    content->setOpacity(0.0);
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(
        &window, &QQuickWindow::frameSwapped, content,
        [content, once] {
            QObject::disconnect(*once);
            content->setOpacity(1.0);
        },
        Qt::QueuedConnection);
}

}  // namespace vantrel::startup
