/*
 * Reads the toolkit's private overlay list to find the visible pop-ups and sorts them top-most
 * first. `in_open_popup` takes its candidates from `open_popups`, so both agree on what counts as
 * open; the list is built anew on each call.
 */
#include "app/ui/window/open_popups.hpp"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTemplates2/private/qquickoverlay_p.h>
#include <QtQuickTemplates2/private/qquickoverlay_p_p.h>
#include <QtQuickTemplates2/private/qquickpopup_p.h>

#include <algorithm>

namespace vantrel::ui::window {

QList<QObject*> open_popups(QQuickWindow* window) {
    QList<QObject*> out;
    if (!window) return out;
    // The toolkit makes the overlay with the first pop-up; a window without one has none open.
    auto* overlay = window->contentItem() ? window->contentItem()->findChild<QQuickOverlay*>(QString(), Qt::FindDirectChildrenOnly)
                                          : nullptr;
    if (!overlay) return out;
    QList<QQuickPopup*> shown;
    for (QQuickPopup* popup : QQuickOverlayPrivate::get(overlay)->allPopups)
        if (popup && popup->isVisible() && popup->popupItem()) shown.append(popup);
    // Stacking order: the higher z on top, then the later child of the overlay.
    const QList<QQuickItem*> children = overlay->childItems();
    // A pop-up item that is not a direct child of the overlay gets -1 and sorts below others of
    // equal z.
    const auto place = [&](QQuickPopup* p) { return children.indexOf(p->popupItem()); };
    // A pop-up at z 1 comes before any at z 0; of two at z 0, child 5 comes before child 2.
    std::stable_sort(shown.begin(), shown.end(), [&](QQuickPopup* a, QQuickPopup* b) {
        if (a->z() != b->z()) return a->z() > b->z();
        return place(a) > place(b);
    });
    for (QQuickPopup* popup : shown) out.append(popup);
    return out;
}

void close_popup(QObject* popup) {
    if (auto* p = qobject_cast<QQuickPopup*>(popup)) p->close();
}

bool in_open_popup(QQuickWindow* window, const QQuickItem* item) {
    if (!item) return false;
    for (QObject* popup : open_popups(window)) {
        // The plain cast holds because `open_popups` appends only QQuickPopup objects, and its
        // filter has already ruled out a null item.
        const QQuickItem* shown = static_cast<QQuickPopup*>(popup)->popupItem();
        if (shown == item || shown->isAncestorOf(item)) return true;
    }
    return false;
}

}  // namespace vantrel::ui::window
