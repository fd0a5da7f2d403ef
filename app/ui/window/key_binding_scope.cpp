#include "app/ui/window/key_binding_scope.hpp"

#include "app/ui/window/key_binding.hpp"
#include "app/ui/window/key_text.hpp"
#include "app/ui/window/open_popups.hpp"
#include "app/ui/window/x11_key_state.hpp"
#include "base/log.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>

namespace vantrel::ui {

KeyBindingScope::KeyBindingScope(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemIsFocusScope);
    setActiveFocusOnTab(true);
    // Focusable by a click: a press that no element inside takes reaches the scope.
    setAcceptedMouseButtons(Qt::AllButtons);
}

KeyBindingScope::~KeyBindingScope() { watch_window(nullptr); }

QList<KeyBinding*> KeyBindingScope::matching(const QKeyEvent& event) const {
    QList<KeyBinding*> out;
    const std::string key = window::key_text(event.key());
    if (key.empty()) return out;
    const keymap::HeldModifiers held = window::held_modifiers(event.modifiers());
    for (QObject* child : children()) {
        auto* binding = qobject_cast<KeyBinding*>(child);
        if (!binding || !binding->enabled()) continue;
        if (keymap::chord_matches(binding->keys().chord(), key, held)) out.append(binding);
    }
    return out;
}

void KeyBindingScope::keyPressEvent(QKeyEvent* event) {
    if (blocked()) {
        event->accept();
        return;
    }
    if (const QList<QObject*> popups = window::open_popups(window()); !popups.isEmpty()) {
        event->accept();
        if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) window::close_popup(popups.first());
        return;
    }
    const QList<KeyBinding*> bindings = matching(*event);
    if (bindings.isEmpty()) {
        event->setAccepted(modal_open());
        return;
    }
    event->accept();
    if (bindings.size() > 1)
        base::log::warn("vantrel::ui::window", "{} enabled key bindings share the chord of key {:#x}; the first runs",
                        bindings.size(), event->key());
    KeyBinding* binding = bindings.first();
    if (event->isAutoRepeat() && !binding->auto_repeat()) return;
    emit binding->activated();
}

void KeyBindingScope::mousePressEvent(QMouseEvent* event) {
    // A click on the background gives the keys back to the shortcuts, away from a text field that
    // had them. The press goes on to whatever lies below.
    if (QQuickItem* inner = scopedFocusItem()) inner->setFocus(false, Qt::MouseFocusReason);
    forceActiveFocus(Qt::MouseFocusReason);
    event->ignore();
}

void KeyBindingScope::keyReleaseEvent(QKeyEvent* event) {
    event->setAccepted(blocked() || !matching(*event).isEmpty());
}

void KeyBindingScope::itemChange(ItemChange change, const ItemChangeData& data) {
    if (change == ItemSceneChange) watch_window(data.window);
    QQuickItem::itemChange(change, data);
}

void KeyBindingScope::watch_window(QQuickWindow* window) {
    if (watched_ == window) return;
    if (watched_) watched_->removeEventFilter(this);
    watched_ = window;
    if (watched_) watched_->installEventFilter(this);
}

namespace {

bool erase_key(int key) { return key == Qt::Key_Control || key == Qt::Key_Meta; }

}  // namespace

bool KeyBindingScope::eventFilter(QObject* watched, QEvent* event) {
    if (watched != watched_) return false;
    // A window that loses the keyboard hears no more releases: nothing counts as held then.
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::WindowDeactivate) set_erase_key_held(false);
    if (event->type() == QEvent::KeyPress && erase_key(static_cast<QKeyEvent*>(event)->key())) set_erase_key_held(true);
    if (event->type() != QEvent::KeyRelease) return false;
    // X11 repeats a held key as release and press pairs: a repeated release is no release. The
    // toolkit marks one only when it has the press already; a busy machine can deliver the
    // release alone, so the server's key state has the last word.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->isAutoRepeat() && !window::x11_key_still_down(key->nativeScanCode())) {
        if (erase_key(key->key())) set_erase_key_held(false);
        emit key_released();
    }
    return false;
}

}  // namespace vantrel::ui
