#pragma once
// In-process whole-window tests: items found by name through the visual tree (dialogs and pages
// made by loaders hang there, not always under their QObject parent) and real clicks on them.
#include "app/ui/window/main_window_root.hpp"

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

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

// What a Loader shows, or null.
inline QQuickItem* loaded(QQuickItem* loader) {
    return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
}

inline QRectF scene_rect(QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

// Every visible item below `root` with this name, top to bottom on the screen.
inline std::vector<QQuickItem*> items_named(QQuickItem* root, const QString& name) {
    std::vector<QQuickItem*> out;
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (item->objectName() == name && item->isVisible()) out.push_back(item);
        for (QQuickItem* child : item->childItems()) walk(child);
    };
    if (root) walk(root);
    std::sort(out.begin(), out.end(), [](QQuickItem* a, QQuickItem* b) { return scene_rect(a).top() < scene_rect(b).top(); });
    return out;
}

// The mean difference of two pictures over an area per channel, 0 to 255, from every other pixel
// of every other row.
inline double difference(const QImage& a, const QImage& b, const QRect& area) {
    double sum = 0;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
            ++n;
        }
    return n ? sum / (3.0 * n) : 0;
}

}  // namespace vantrel::tests
