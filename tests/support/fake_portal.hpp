#pragma once
// The desktop portal's file chooser as tests see it: a session bus of our own (a dbus-daemon
// without service folders, so no real portal can be started on it) and a portal object on its
// own connection that records each request and answers when the test says so.
#include "support/temp_folder.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace test_support {

// Starts the daemon and points DBUS_SESSION_BUS_ADDRESS at it; stops it when it goes.
class PrivateBus {
public:
    PrivateBus() {
        folder_ = std::filesystem::temp_directory_path() / ("vantrel-bus-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        write_bytes(folder_ / "bus.conf",
                    "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                    "<busconfig><type>session</type><listen>unix:dir=" + folder_.string() +
                        "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                        "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                        "<allow own=\"*\"/></policy></busconfig>\n");
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // Not the test's own output: a daemon left behind by a crashed test would hold it open,
        // and ctest would wait for it until the test's timeout.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::string config = "--config-file=" + (folder_ / "bus.conf").string();
        std::vector<char*> argv = {const_cast<char*>("dbus-daemon"), config.data(), const_cast<char*>("--nofork"),
                                   const_cast<char*>("--print-address"), nullptr};
        if (::posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        char c;
        while (pid_ > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') address_ += c;
        ::close(fds[0]);
        if (!address_.empty()) ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }
    ~PrivateBus() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool ok() const { return !address_.empty(); }

private:
    std::filesystem::path folder_;
    std::string address_;
    pid_t pid_ = 0;
};

struct PortalCall {
    QString method;
    QString parent;
    QString title;
    QVariantMap options;
    QString handle;
};

// A request object as the portal exports it while its chooser is open.
class FakeRequest : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

public Q_SLOTS:
    void Close() {}
};

// The portal's file chooser, on a connection of its own.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")

public:
    // wait: requests wait for the test's answer; fail: the call is refused; no_file_chooser: a
    // portal without a file chooser backend, whose method is unknown.
    enum class Mode { wait, fail, no_file_chooser };

    FakePortal() : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-portal")) {
        registered_ = bus_.registerObject("/org/freedesktop/portal/desktop", this, QDBusConnection::ExportAllSlots) &&
                      bus_.registerService("org.freedesktop.portal.Desktop");
    }
    ~FakePortal() override {
        for (const auto& call : calls) bus_.unregisterObject(call.handle);
        bus_.unregisterService("org.freedesktop.portal.Desktop");
        bus_.unregisterObject("/org/freedesktop/portal/desktop");
        QDBusConnection::disconnectFromBus("fake-portal");
    }

    bool registered() const { return registered_; }
    Mode mode = Mode::wait;
    std::vector<PortalCall> calls;

    // Answers request `call`: code 0 with the chosen URIs, 1 for a dismissed chooser.
    void respond(std::size_t call, uint code, const QStringList& uris = {}) {
        QDBusMessage signal =
            QDBusMessage::createSignal(calls.at(call).handle, "org.freedesktop.portal.Request", "Response");
        QVariantMap results;
        if (!uris.isEmpty()) results.insert("uris", uris);
        signal << code << results;
        bus_.send(signal);
        bus_.unregisterObject(calls.at(call).handle);
    }
    // Request `call`'s object goes away without an answer.
    void vanish(std::size_t call) { bus_.unregisterObject(calls.at(call).handle); }
    void leave() { bus_.unregisterService("org.freedesktop.portal.Desktop"); }

public Q_SLOTS:
    QDBusObjectPath OpenFile(const QString& parent, const QString& title, const QVariantMap& options,
                             const QDBusMessage& message) {
        return record("OpenFile", parent, title, options, message);
    }
    QDBusObjectPath SaveFile(const QString& parent, const QString& title, const QVariantMap& options,
                             const QDBusMessage& message) {
        return record("SaveFile", parent, title, options, message);
    }

private:
    QDBusObjectPath record(const QString& method, const QString& parent, const QString& title,
                           const QVariantMap& options, const QDBusMessage& message) {
        QString sender = message.service().mid(1).replace('.', '_');
        const QString handle =
            "/org/freedesktop/portal/desktop/request/" + sender + "/" + options.value("handle_token").toString();
        calls.push_back({method, parent, title, options, handle});
        if (mode != Mode::wait) {
            message.setDelayedReply(true);
            bus_.send(mode == Mode::fail ? message.createErrorReply(QDBusError::AccessDenied, "not today")
                                         : message.createErrorReply(QDBusError::UnknownMethod, "No such method"));
            return QDBusObjectPath(handle);
        }
        bus_.registerObject(handle, &request_, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
        return QDBusObjectPath(handle);
    }

    QDBusConnection bus_;
    bool registered_ = false;
    FakeRequest request_;  // one object, exported at each open request's path
};

}  // namespace test_support
