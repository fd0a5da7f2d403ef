#pragma once
// SIGTERM (a logout or shutdown), SIGINT and SIGHUP end the program the way closing its window
// does: the event loop returns and the quit sequence commits, flushes and tidies up.
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

#include <functional>

namespace vantrel::startup {

class QuitSignals {
public:
    // Installs the handlers: a signal from now on is kept until `listen`.
    QuitSignals();
    // Puts the previous handlers back.
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Once the toolkit's application exists: `quit` runs in the event loop of the calling
    // thread for a signal that came or comes.
    void listen(std::function<void()> quit);

private:
    bool installed_ = false;
    // Owned by the application, which may go first.
    QPointer<QSocketNotifier> notifier_;
    std::function<void()> quit_;
};

}  // namespace vantrel::startup
