#pragma once
// In-process whole-window tests: items found by name through the visual tree (dialogs and pages
// made by loaders hang there, not always under their QObject parent) and real clicks on them.
#include "app/ui/window/main_window_root.hpp"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace vantrel::tests {

inline QQuickItem* item_below(QQuickItem* item, const QString& name) {
    if (!item) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (auto* found = item_below(child, name)) return found;
    return nullptr;
}

inline QQuickItem* item_named(ui::MainWindowRoot& window, const char* name) {
    return item_below(window.contentItem(), QString::fromUtf8(name));
}

// A real click at the item's centre.
inline void click(ui::MainWindowRoot& window, QQuickItem* item) {
    ASSERT_NE(item, nullptr);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    QTest::qWait(50);
}

}  // namespace vantrel::tests
