/*
 * Carries a quit signal from its handler into the event loop through a pipe: the handler writes
 * one byte, and a socket notifier reads it and calls the quit function. A signal that comes before
 * listen leaves its byte waiting in the pipe. The pipe's ends and the previous handlers are
 * file-wide, since a handler gets no context, so only one QuitSignals may exist at a time.
 */
#include "app/startup/quit_signals.hpp"

#include "base/log.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <cstring>

namespace vantrel::startup {
namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};

// The write end of the self-pipe. The handler may only make async-signal-safe calls: it writes
// the signal's number and puts the default action back, so that a second signal ends a quit
// sequence that hangs.
volatile sig_atomic_t write_end = -1;
int read_end = -1;
std::array<struct sigaction, kSignals.size()> previous{};

void on_signal(int number) {
    // The write may change errno under the code the signal interrupted.
    const int saved_errno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    if (write_end >= 0) (void)!::write(write_end, &byte, 1);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(number, &fallback, nullptr);
    errno = saved_errno;
}

}  // namespace

QuitSignals::QuitSignals() {
    int fds[2];
    // Non-blocking at both ends: the handler can't hang on a full pipe, and the reading loop ends
    // once the pipe is empty.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        base::log::warn("vantrel::startup", "Quit signals aren't handled: {}", std::strerror(errno));
        return;
    }
    read_end = fds[0];
    write_end = fds[1];
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction action {};
        action.sa_handler = on_signal;
        ::sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(kSignals[i], &action, &previous[i]);
    }
    installed_ = true;
}

void QuitSignals::listen(std::function<void()> quit) {
    if (!installed_) return;
    quit_ = std::move(quit);
    notifier_ = new QSocketNotifier(read_end, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier_.data(), &QSocketNotifier::activated, [this] {
        unsigned char byte = 0;
        // Empties the pipe first, so several waiting signals lead to one quit.
        while (::read(read_end, &byte, 1) == 1) {
            base::log::info("vantrel::startup", "Quitting on signal {} ({})", static_cast<int>(byte),
                            ::strsignal(byte));
        }
        if (quit_) quit_();
    });
}

QuitSignals::~QuitSignals() {
    if (!installed_) return;
    // Handlers go back before the pipe closes, so none writes to a closed descriptor.
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &previous[i], nullptr);
    delete notifier_.data();
    const int w = write_end;
    write_end = -1;
    ::close(w);
    ::close(read_end);
    read_end = -1;
}

}  // namespace vantrel::startup
