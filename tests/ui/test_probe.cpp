/*
 * Gives QML tests access to captured log lines, a main window's chrome handlers, the default
 * locale and accessible values. One log capture lives as long as the probe, and clearing empties
 * it without replacing it. Pointer releases are counted only after one of the two chrome
 * installers has put the probe on a window as event filter. The installers do nothing when the
 * object is not a MainWindowRoot.
 */
#include "ui/test_probe.hpp"

#include "app/ui/globals/ui_globals.hpp"

#include <QAccessible>
#include <QEvent>
#include <QLocale>
#include <QQmlEngine>

#include "app/ui/window/main_window_root.hpp"
#include "app/window/chrome.hpp"
#include "app/window/window_events.hpp"

namespace vantrel::tests {

TestProbe::TestProbe(QObject* parent) : QObject(parent), capture_(std::make_unique<base::log::Capture>()) {}
TestProbe::~TestProbe() = default;

QStringList TestProbe::log_lines() const {
    QStringList out;
    for (const auto& line : capture_->lines())
        out << QString::fromStdString(line.target + ": " + line.message);
    return out;
}

void TestProbe::clear_log() { capture_->clear(); }

bool TestProbe::logged(const QString& target, const QString& text) const {
    return capture_->contains(target.toStdString(), text.toStdString());
}

namespace {

// Records the edges of each resize before refusing it; refused moves leave no record.
class RefusingShell : public window::WindowShell {
public:
    explicit RefusingShell(std::shared_ptr<QList<int>> resizes) : resizes_(std::move(resizes)) {}
    Result start_move(QWindow&) override { return {Outcome::refused, "refused by the test"}; }
    Result start_resize(QWindow&, Qt::Edges edges) override {
        // Edges are stored as Qt's flag bits, so the top left corner is 1 | 2 = 3.
        resizes_->append(static_cast<int>(edges));
        return {Outcome::refused, "refused by the test"};
    }

private:
    // Shared with the probe, so the list stays valid whichever of the two goes first.
    std::shared_ptr<QList<int>> resizes_;
};

}  // namespace

void TestProbe::install_refusing_chrome(QObject* window) {
    auto* root = qobject_cast<ui::MainWindowRoot*>(window);
    if (!root) return;
    window::install_chrome_handlers(*root, std::make_shared<RefusingShell>(resizes_));
    root->installEventFilter(this);
}

void TestProbe::install_desktop_chrome(QObject* window) {
    auto* root = qobject_cast<ui::MainWindowRoot*>(window);
    if (!root) return;
    window::install_chrome_handlers(*root, window::desktop_shell());
    root->installEventFilter(this);
}

void TestProbe::install_window_event_hook(QObject* window) {
    if (auto* root = qobject_cast<ui::MainWindowRoot*>(window)) window::install_window_event_hook_anyway(*root);
}

bool TestProbe::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) ++releases_;
    // Returning false lets the event go on to the window; the probe only counts.
    return false;
}

bool TestProbe::is_record_global(QObject* global) const {
    QQmlEngine* engine = qmlEngine(global);
    // An object that has no QML engine of its own is looked up in the engine that is the probe's
    // parent, if it is one.
    if (!engine) engine = qobject_cast<QQmlEngine*>(parent());
    return engine && ui::globals::UiGlobals::of(*engine).owns(global);
}

void TestProbe::set_default_locale(const QString& name) { QLocale::setDefault(QLocale(name)); }

bool TestProbe::set_accessible_value(QObject* item, const QString& value) {
    QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    if (!face || face->state().readOnly) return false;
    face->setText(QAccessible::Value, value);
    // True means the value was handed over, not that the item took it; read it back with
    // accessible_value.
    return true;
}

QString TestProbe::accessible_value(QObject* item) const {
    QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return face ? face->text(QAccessible::Value) : QString();
}

}  // namespace vantrel::tests
