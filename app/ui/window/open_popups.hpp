#pragma once
// The pop-up lists and menus open over a window (the toolkit's Popup items: dropdown lists, the
// develop column's menus, the presets list), the top-most first. Keys meet these before the
// window's shortcuts.
#include <QList>

class QObject;
class QQuickItem;
class QQuickWindow;

namespace vantrel::ui::window {

QList<QObject*> open_popups(QQuickWindow* window);

// Closes the pop-up (a Popup item); anything else is left alone.
void close_popup(QObject* popup);

// Whether the item lies in an open pop-up.
bool in_open_popup(QQuickWindow* window, const QQuickItem* item);

}  // namespace vantrel::ui::window
