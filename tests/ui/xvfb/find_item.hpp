#pragma once
// Finding a window's items by object name and where they are, for the whole-window tests.
#include <QQuickItem>
#include <QRectF>
#include <QString>

namespace vantrel::tests {

// The first item named `name` at or below `item`, depth first; null when there is none.
inline QQuickItem* item_below(QQuickItem* item, const QString& name) {
    if (!item) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (auto* found = item_below(child, name)) return found;
    return nullptr;
}

// The item's rectangle in the window.
inline QRectF scene_rect(QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

}  // namespace vantrel::tests
