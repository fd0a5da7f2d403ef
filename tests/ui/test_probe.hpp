#pragma once
// What the QML tests reach of the C++ side: log lines, handlers installed on a main window and
// the pointer events it received.
#include "base/log.hpp"

#include <QObject>
#include <QQuickWindow>
#include <QString>

#include <memory>

namespace vantrel::tests {

class TestProbe : public QObject {
    Q_OBJECT

public:
    explicit TestProbe(QObject* parent = nullptr);
    ~TestProbe() override;

    // Log lines written since the last clear, as "target: message".
    Q_INVOKABLE QStringList log_lines() const;
    Q_INVOKABLE void clear_log();
    // True when a log line of the target contains the text.
    Q_INVOKABLE bool logged(const QString& target, const QString& text) const;
    // Installs the window's chrome handlers with a windowing shell that refuses every move and
    // resize with the text "refused by the test", and counts the pointer releases it receives.
    Q_INVOKABLE void install_refusing_chrome(QObject* window);
    // The same with the program's own windowing shell.
    Q_INVOKABLE void install_desktop_chrome(QObject* window);
    // Installs the window-event hook whatever the platform.
    Q_INVOKABLE void install_window_event_hook(QObject* window);
    Q_INVOKABLE int pointer_releases() const { return releases_; }
    // The window-system edges of every resize the refusing shell was asked for, in order.
    Q_INVOKABLE QList<int> resize_requests() const { return *resizes_; }

    // Whether QML's singleton is the instance of the engine's globals record.
    Q_INVOKABLE bool is_record_global(QObject* global) const;

    // Makes `name` (for example "de_DE", "C") the default locale of the process.
    Q_INVOKABLE void set_default_locale(const QString& name);

    // Sets an item's value as a screen reader does, through the item's accessible interface;
    // false when the item has none or refuses values.
    Q_INVOKABLE bool set_accessible_value(QObject* item, const QString& value);
    // The item's value as a screen reader reads it.
    Q_INVOKABLE QString accessible_value(QObject* item) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<base::log::Capture> capture_;
    int releases_ = 0;
    std::shared_ptr<QList<int>> resizes_ = std::make_shared<QList<int>>();
};

}  // namespace vantrel::tests
