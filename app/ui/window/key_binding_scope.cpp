#include "app/ui/window/key_binding_scope.hpp"

#include "app/ui/window/key_binding.hpp"
#include "app/ui/window/key_text.hpp"
#include "app/ui/window/open_popups.hpp"
#include "app/ui/window/x11_key_state.hpp"
#include "app/ui/widgets/key_scope.hpp"
#include "base/log.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTimer>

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
    const bool escape = event->key() == Qt::Key_Escape;
    if (const QList<QObject*> popups = window::open_popups(window()); !popups.isEmpty()) {
        event->accept();
        if (escape && !event->isAutoRepeat()) window::close_popup(popups.first());
        return;
    }
    // Escape that a text field of the view passed on leaves the field.
    if (escape && !dialog_over_view() && focused_text_field() && isAncestorOf(focused_text_field())) {
        event->accept();
        take_keys_back();
        return;
    }
    if (const QList<widgets::KeyScope*> scopes = widgets::KeyScope::open_in(window());
        !scopes.isEmpty() && scopes.first()->keys() != widgets::KeyScope::Shortcuts) {
        widgets::KeyScope* top = scopes.first();
        if (escape) {
            event->accept();
            if (!event->isAutoRepeat()) emit top->escape_pressed();
            return;
        }
        if (top->keys() == widgets::KeyScope::Modal) {
            event->accept();
            const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
            const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
            if (enter && plain && !event->isAutoRepeat()) emit top->return_pressed();
            return;
        }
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
    event->setAccepted(!matching(*event).isEmpty());
}

void KeyBindingScope::itemChange(ItemChange change, const ItemChangeData& data) {
    if (change == ItemSceneChange) watch_window(data.window);
    QQuickItem::itemChange(change, data);
}

void KeyBindingScope::watch_window(QQuickWindow* window) {
    if (watched_ == window) return;
    if (watched_) {
        watched_->removeEventFilter(this);
        disconnect(watched_, nullptr, this, nullptr);
    }
    watched_ = window;
    if (watched_) {
        watched_->installEventFilter(this);
        connect(watched_, &QQuickWindow::activeFocusItemChanged, this, &KeyBindingScope::focus_moved);
    }
}

bool KeyBindingScope::dialog_over_view() const {
    if (modal_open()) return true;
    const QList<widgets::KeyScope*> scopes = widgets::KeyScope::open_in(window());
    return !scopes.isEmpty() && scopes.first()->keys() == widgets::KeyScope::Modal;
}

bool KeyBindingScope::kept_from(const QQuickItem* focused) const {
    if (!focused || focused == this) return false;
    if (isAncestorOf(focused)) return dialog_over_view();
    const QList<widgets::KeyScope*> scopes = widgets::KeyScope::open_in(window());
    if (scopes.isEmpty() || scopes.first()->keys() != widgets::KeyScope::Modal) return false;
    // The top-most modal dialog's own items (its host holds the dialog beside the scope) and a
    // pop-up list over it keep their keys.
    const QQuickItem* host = scopes.first()->parentItem();
    if (!host || host == focused || host->isAncestorOf(focused)) return false;
    return !window::in_open_popup(window(), focused);
}

QQuickItem* KeyBindingScope::focused_text_field() const {
    QQuickItem* item = window() ? window()->activeFocusItem() : nullptr;
    if (item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))) return item;
    return nullptr;
}

void KeyBindingScope::take_keys_back() {
    if (QQuickItem* inner = scopedFocusItem()) inner->setFocus(false, Qt::OtherFocusReason);
    forceActiveFocus(Qt::OtherFocusReason);
}

void KeyBindingScope::pressed_at(QPointF scene_point) {
    QQuickItem* field = focused_text_field();
    if (!field) return;
    // The field's box: the nearest ancestor that declares itself one (the field with its clear
    // button), else the field.
    QQuickItem* box = field;
    for (QQuickItem* up = field; up; up = up->parentItem())
        if (up->property("text_box").toBool()) {
            box = up;
            break;
        }
    if (box->contains(box->mapFromScene(scene_point))) return;
    take_keys_back();
}

void KeyBindingScope::focus_moved() {
    // A dialog that held the keyboard went: the focus falls to the window's content, where no
    // key does anything. Once the dust settles, the scope takes it back.
    QQuickWindow* w = watched_;
    if (!w || (w->activeFocusItem() && w->activeFocusItem() != w->contentItem())) return;
    QTimer::singleShot(0, this, [this] {
        QQuickWindow* w = watched_;
        if (!w || !w->isActive() || !isVisible()) return;
        if (w->activeFocusItem() && w->activeFocusItem() != w->contentItem()) return;
        forceActiveFocus(Qt::OtherFocusReason);
    });
}

namespace {

bool erase_key(int key) { return key == Qt::Key_Control || key == Qt::Key_Meta; }

}  // namespace

bool KeyBindingScope::eventFilter(QObject* watched, QEvent* event) {
    if (watched != watched_) return false;
    // A window that loses the keyboard hears no more releases: nothing counts as held then.
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::WindowDeactivate) set_erase_key_held(false);
    if (event->type() == QEvent::KeyPress && erase_key(static_cast<QKeyEvent*>(event)->key())) set_erase_key_held(true);
    if (event->type() == QEvent::MouseButtonPress) pressed_at(static_cast<QMouseEvent*>(event)->scenePosition());
    // A field behind a dialog keeps its focus for later but gets no keys now: they go where the
    // dialog says.
    if (event->type() == QEvent::KeyPress && kept_from(watched_->activeFocusItem())) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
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
