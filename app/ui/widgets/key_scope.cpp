#include "app/ui/widgets/key_scope.hpp"

#include <QPointer>
#include <QQuickWindow>

#include <algorithm>

namespace vantrel::ui::widgets {
namespace {

// The scopes that are in a window, kept by the window itself (a child object), so that the
// window's shortcut scope finds them without walking the item tree on every key.
class KeyScopeList : public QObject {
public:
    explicit KeyScopeList(QObject* parent) : QObject(parent) { setObjectName(name()); }
    static QString name() { return QStringLiteral("vantrel_key_scopes"); }
    QList<QPointer<KeyScope>> scopes;
};

KeyScopeList* list_of(QQuickWindow* window, bool make) {
    if (!window) return nullptr;
    // Found by name: the list has no meta-object of its own to be cast by.
    for (QObject* child : window->children())
        if (child->objectName() == KeyScopeList::name())
            if (auto* list = dynamic_cast<KeyScopeList*>(child)) return list;
    return make ? new KeyScopeList(window) : nullptr;
}

// An item's place among its siblings in painting order: by z, then by the order of the children.
bool sibling_above(const QQuickItem* a, const QQuickItem* b) {
    if (a->z() != b->z()) return a->z() > b->z();
    const QList<QQuickItem*> siblings = a->parentItem()->childItems();
    return siblings.indexOf(const_cast<QQuickItem*>(a)) > siblings.indexOf(const_cast<QQuickItem*>(b));
}

QList<const QQuickItem*> chain(const QQuickItem* item) {
    QList<const QQuickItem*> out;
    for (; item; item = item->parentItem()) out.prepend(item);
    return out;
}

}  // namespace

bool painted_above(const QQuickItem* a, const QQuickItem* b) {
    const QList<const QQuickItem*> ca = chain(a), cb = chain(b);
    if (ca.isEmpty() || cb.isEmpty() || ca.front() != cb.front()) return false;
    qsizetype i = 0;
    while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
    // One holds the other: the child is drawn over its parent.
    if (i == ca.size()) return false;
    if (i == cb.size()) return true;
    return sibling_above(ca[i], cb[i]);
}

KeyScope::KeyScope(QQuickItem* parent) : QQuickItem(parent) {}

KeyScope::~KeyScope() { leave(); }

void KeyScope::set_active(bool active) {
    if (active == active_) return;
    active_ = active;
    Q_EMIT active_changed();
}

void KeyScope::set_keys(Keys keys) {
    if (keys == keys_) return;
    keys_ = keys;
    Q_EMIT keys_changed();
}

QList<KeyScope*> KeyScope::open_in(QQuickWindow* window) {
    QList<KeyScope*> out;
    KeyScopeList* list = list_of(window, false);
    if (!list) return out;
    list->scopes.removeAll(nullptr);
    // A panel of a view that takes no input now (the editor's, under the library) has no say.
    for (const QPointer<KeyScope>& scope : list->scopes)
        if (scope->active() && scope->isVisible() && scope->isEnabled()) out.append(scope.data());
    std::stable_sort(out.begin(), out.end(), [](const KeyScope* a, const KeyScope* b) { return painted_above(a, b); });
    return out;
}

void KeyScope::itemChange(ItemChange change, const ItemChangeData& data) {
    if (change == ItemSceneChange) {
        leave();
        if (data.window) enter(data.window);
    }
    QQuickItem::itemChange(change, data);
}

void KeyScope::enter(QQuickWindow* window) {
    registered_ = window;
    list_of(window, true)->scopes.append(this);
}

void KeyScope::leave() {
    if (!registered_) return;
    if (KeyScopeList* list = list_of(registered_, false)) list->scopes.removeAll(this);
    registered_ = nullptr;
}

}  // namespace vantrel::ui::widgets
