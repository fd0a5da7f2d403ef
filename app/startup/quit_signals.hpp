#pragma once
// SIGTERM (a logout or shutdown), SIGINT and SIGHUP end the program the way closing its window
// does: the event loop returns and the quit sequence commits, flushes and tidies up.
#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace vantrel::startup {

class QuitSignals {
public:
    // Installs the handlers; `quit` runs on the thread that made this object, in its event loop.
    explicit QuitSignals(std::function<void()> quit);
    // Puts the previous handlers back.
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    bool installed() const { return notifier_ != nullptr; }

private:
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> quit_;
};

}  // namespace vantrel::startup
