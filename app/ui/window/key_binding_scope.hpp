#pragma once
// The focus scope that spans the window's content and carries its keyboard shortcuts. A key
// press that reaches it (it holds the focus itself, or the focused item inside it left the key
// unconsumed) is matched against its KeyBinding children in declaration order: the first enabled
// binding whose chord matches runs and the key is consumed. Without a match the key is consumed
// while a modal window is open and passed on otherwise.
//
// It also watches every key release in its window before the focused item sees it, and reports
// the real ones (not those of the keyboard's auto-repeat) without consuming them: the release
// half of hold-to-look. The same watch keeps whether the erase key is held.
//
// A press inside it that no element inside it takes (a click on the window's background) gives
// the keyboard focus back to it, so the shortcuts work again after a text field had the focus.
//
// Keys meet what lies on top first and stop there: while a pop-up list or menu is open, Escape
// closes the top-most one and no key reaches the shortcuts. Then the top-most open dialog,
// prompt or panel (widgets::KeyScope) has its say: Escape closes it, and a modal one keeps every
// other key from the shortcuts too. While a dialog is over the view, a text field of the view
// that still holds the focus gets no keys either, nor does one of a dialog lying under a modal
// one.
//
// A text field gives the keys back to the shortcuts when Escape reaches the scope from it, and
// when a press lands outside it (outside its `text_box`, the ancestor that says so). When the
// keyboard lands nowhere (a dialog holding it went), the scope takes it back, with the focus
// inside it where it was.
#include "app/ui/globals/property.hpp"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;
class QMouseEvent;

namespace vantrel::ui {

class KeyBinding;

class KeyBindingScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    VANTREL_UI_PROPERTY(bool, modal_open, false)
    // Ctrl or Meta, the brush's erase key, is held down in the window.
    VANTREL_UI_PROPERTY(bool, erase_key_held, false)

public:
    explicit KeyBindingScope(QQuickItem* parent = nullptr);
    ~KeyBindingScope() override;

Q_SIGNALS:
    // A key was released somewhere in the window (auto-repeat releases left out).
    void key_released();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The enabled bindings whose chord matches the event, in declaration order.
    QList<KeyBinding*> matching(const QKeyEvent& event) const;
    void watch_window(QQuickWindow* window);
    // A dialog lies over the view: no key goes to what lies behind it.
    bool dialog_over_view() const;
    // Whether a key for the focused item goes where the dialogs say instead: the item lies in
    // the view behind a dialog, or under the top-most modal one.
    bool kept_from(const QQuickItem* focused) const;
    // The focused text input of the window, or null.
    QQuickItem* focused_text_field() const;
    // Takes the keyboard from a text field: the scope itself holds the focus.
    void take_keys_back();
    // A press at a scene point: away from the focused text field, the keys come back here.
    void pressed_at(QPointF scene_point);
    void focus_moved();

    QPointer<QQuickWindow> watched_;
};

}  // namespace vantrel::ui
