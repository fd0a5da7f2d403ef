#pragma once
// A dialog or pop-up panel as the keyboard meets it: keys go to the top-most one first. Its host
// places one inside the dialog (or beside it, `active` while the dialog is shown); the window's
// shortcut scope asks for the open ones, top-most first, before any shortcut runs.
//
// What the top-most one does with a key press depends on `keys`:
// - Shortcuts: the window's shortcuts decide, as for the modal windows whose Escape the keymap
//   names (the dialog is only a place in the stack);
// - Escape: Escape reports `escape_pressed` (the host closes the panel); other keys pass on;
// - Modal: Escape reports `escape_pressed`, Return (and Enter) `return_pressed`; no other key
//   reaches what lies behind the dialog, whether the view or a dialog under it holds the focus.
//   The scope's parent item is the dialog's place: a field inside it keeps its keys.
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace vantrel::ui::widgets {

class KeyScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE set_active NOTIFY active_changed)
    Q_PROPERTY(Keys keys READ keys WRITE set_keys NOTIFY keys_changed)

public:
    enum Keys { Shortcuts, Escape, Modal };
    Q_ENUM(Keys)

    explicit KeyScope(QQuickItem* parent = nullptr);
    ~KeyScope() override;

    bool active() const { return active_; }
    void set_active(bool active);
    Keys keys() const { return keys_; }
    void set_keys(Keys keys);

    // The active scopes of a window that are shown and take input, the top-most (the last
    // painted) first.
    static QList<KeyScope*> open_in(QQuickWindow* window);

Q_SIGNALS:
    void active_changed();
    void keys_changed();
    void escape_pressed();
    void return_pressed();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    void enter(QQuickWindow* window);
    void leave();

    bool active_ = true;
    Keys keys_ = Shortcuts;
    QPointer<QQuickWindow> registered_;
};

// Whether `a` is drawn above `b`: compared where their ancestor chains part, by z and then by
// the order of the children.
bool painted_above(const QQuickItem* a, const QQuickItem* b);

}  // namespace vantrel::ui::widgets
