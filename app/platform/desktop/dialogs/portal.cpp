#include "app/platform/desktop/dialogs/portal.hpp"

#include "app/platform/desktop/dialogs/zenity.hpp"
#include "base/log.hpp"

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <atomic>

namespace vantrel::platform::desktop::dialogs {

// The portal's filter list, a(sa(us)): a name and (0, glob pattern) pairs.
struct PortalPattern {
    uint kind = 0;
    QString pattern;
};
struct PortalFilter {
    QString name;
    QList<PortalPattern> patterns;
};

QDBusArgument& operator<<(QDBusArgument& out, const PortalPattern& p) {
    out.beginStructure();
    out << p.kind << p.pattern;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, PortalPattern& p) {
    in.beginStructure();
    in >> p.kind >> p.pattern;
    in.endStructure();
    return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const PortalFilter& f) {
    out.beginStructure();
    out << f.name << f.patterns;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, PortalFilter& f) {
    in.beginStructure();
    in >> f.name >> f.patterns;
    in.endStructure();
    return in;
}

}  // namespace vantrel::platform::desktop::dialogs

Q_DECLARE_METATYPE(vantrel::platform::desktop::dialogs::PortalPattern)
Q_DECLARE_METATYPE(vantrel::platform::desktop::dialogs::PortalFilter)

namespace vantrel::platform::desktop::dialogs {
namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kFileChooser = QStringLiteral("org.freedesktop.portal.FileChooser");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

void register_types() {
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalPattern>();
        qDBusRegisterMetaType<QList<PortalPattern>>();
        qDBusRegisterMetaType<PortalFilter>();
        qDBusRegisterMetaType<QList<PortalFilter>>();
        return true;
    }();
    (void)registered;
}

QString text(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QVariantMap options(const DialogRequest& request, const QString& token) {
    QVariantMap out;
    out.insert(QStringLiteral("handle_token"), token);
    if (!request.filters.empty()) {
        QList<PortalFilter> filters;
        for (const auto& filter : request.filters) {
            PortalFilter f{text(filter.name), {}};
            for (const auto& extension : filter.extensions) f.patterns.push_back({0, text("*." + extension)});
            filters.push_back(f);
        }
        out.insert(QStringLiteral("filters"), QVariant::fromValue(filters));
    }
    if (request.suggested_name) out.insert(QStringLiteral("current_name"), text(*request.suggested_name));
    if (request.start_folder) {
        // The folder as bytes with the closing NUL the portal expects.
        const std::string& bytes = request.start_folder->native();
        QByteArray folder(bytes.data(), static_cast<qsizetype>(bytes.size()));
        folder.append('\0');
        out.insert(QStringLiteral("current_folder"), folder);
    }
    if (request.kind == DialogKind::choose_folder) out.insert(QStringLiteral("directory"), true);
    return out;
}

// The request object's path the portal derives from our unique name and the token.
QString expected_handle(const QDBusConnection& bus, const QString& token) {
    QString sender = bus.baseService();
    if (sender.startsWith(u':')) sender.remove(0, 1);
    sender.replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

constexpr int kProbeInterval = 2000;  // ms
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kIntrospectable = QStringLiteral("org.freedesktop.DBus.Introspectable");

// The portal itself is missing, or it has no file chooser (a portal without a backend for it
// answers that the method or the interface is unknown): another chooser must ask.
bool no_file_chooser(const QDBusError& error) {
    switch (error.type()) {
        case QDBusError::ServiceUnknown:
        case QDBusError::UnknownMethod:
        case QDBusError::UnknownInterface:
        case QDBusError::UnknownObject:
        case QDBusError::NotSupported:
        case QDBusError::Disconnected:
        case QDBusError::NoServer:
            return true;
        default:
            break;
    }
    const QString name = error.name();
    return name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
           name.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."));
}

// The probed request object is no longer there.
bool gone(const QDBusError& error) {
    switch (error.type()) {
        case QDBusError::UnknownObject:
        case QDBusError::UnknownInterface:
        case QDBusError::UnknownMethod:
        case QDBusError::InvalidArgs:
            return true;
        default:
            return false;
    }
}

// One open request: waits for the portal's Response on the UI thread and ends the dialog once,
// also when the call fails or the portal leaves the bus.
class PortalRequest : public QObject {
    Q_OBJECT

public:
    PortalRequest(DialogRequest request, Finish finish)
        : request_(std::move(request)), finish_(std::move(finish)), bus_(QDBusConnection::sessionBus()) {}

    void start() {
        static std::atomic<unsigned> counter{0};
        const QString token = QStringLiteral("vantrel%1").arg(++counter);
        watcher_ = new QDBusServiceWatcher(kPortalService, bus_, QDBusServiceWatcher::WatchForUnregistration, this);
        connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, [this] { end(std::nullopt); });
        listen(expected_handle(bus_, token));

        QDBusMessage call = QDBusMessage::createMethodCall(
            kPortalService, kPortalPath, kFileChooser,
            request_.kind == DialogKind::save_file ? QStringLiteral("SaveFile") : QStringLiteral("OpenFile"));
        call << QString() << (request_.title ? text(*request_.title) : QString()) << options(request_, token);
        auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
        connect(pending, &QDBusPendingCallWatcher::finished, this, &PortalRequest::on_called);
    }

private Q_SLOTS:
    void on_response(uint code, const QVariantMap& results) {
        Answer answer;
        const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
        if (code == 0 && !uris.isEmpty()) answer = path_from_uri(uris.first().toStdString());
        end(std::move(answer));
    }

private:
    void listen(const QString& handle) {
        if (handle == handle_) return;
        if (!handle_.isEmpty())
            bus_.disconnect(kPortalService, handle_, kRequest, QStringLiteral("Response"), this,
                            SLOT(on_response(uint, QVariantMap)));
        handle_ = handle;
        bus_.connect(kPortalService, handle_, kRequest, QStringLiteral("Response"), this,
                     SLOT(on_response(uint, QVariantMap)));
    }

    void on_called(QDBusPendingCallWatcher* call) {
        QDBusPendingReply<QDBusObjectPath> reply = *call;
        call->deleteLater();
        if (done_) return;
        if (reply.isError()) {
            if (no_file_chooser(reply.error())) {
                // No portal with a file chooser on this desktop: zenity (or in the end our own
                // dialog) answers instead.
                base::log::info(kDialogsTarget, "No file chooser from the desktop portal ({}): asking zenity",
                                reply.error().name().toStdString());
                done_ = true;
                ask_zenity(request_, std::move(finish_));
                deleteLater();
                return;
            }
            base::log::warn(kDialogsTarget, "The file chooser failed: {}", reply.error().message().toStdString());
            end(std::nullopt);
            return;
        }
        // Portals older than the handle token answer on a path of their own.
        listen(reply.value().path());
        // A request object that goes away without answering would keep the dialog open for the
        // rest of the run: look now and then whether it is still there.
        auto* probe = new QTimer(this);
        connect(probe, &QTimer::timeout, this, &PortalRequest::probe);
        probe->start(kProbeInterval);
    }

    // Asks the request object for its (empty) property list. Once it has answered, an error
    // saying there is no such object means it has gone. One that never answered (gone before the
    // first probe, or an object without properties) is asked for its introspection from then on,
    // which every exported object answers and which names the request's interface.
    void probe() {
        if (done_ || probing_) return;
        probing_ = true;
        const bool introspect = by_introspection_;
        QDBusMessage ask = introspect
                               ? QDBusMessage::createMethodCall(kPortalService, handle_, kIntrospectable, QStringLiteral("Introspect"))
                               : QDBusMessage::createMethodCall(kPortalService, handle_, kProperties, QStringLiteral("GetAll"));
        if (!introspect) ask << kRequest;
        auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(ask), this);
        connect(pending, &QDBusPendingCallWatcher::finished, this, [this, introspect](QDBusPendingCallWatcher* answer) {
            answer->deleteLater();
            probing_ = false;
            if (done_) return;
            if (introspect) {
                const QDBusPendingReply<QString> reply = *answer;
                if (reply.isError() ? gone(reply.error()) : !reply.value().contains(kRequest)) vanished();
                return;
            }
            const QDBusError error = QDBusPendingReply<>(*answer).error();
            if (!error.isValid()) {
                seen_ = true;
                return;
            }
            if (!gone(error)) return;
            if (seen_) {
                vanished();
                return;
            }
            by_introspection_ = true;
            probe();
        });
    }

    void vanished() {
        base::log::warn(kDialogsTarget, "The file chooser went away without an answer");
        end(std::nullopt);
    }

    void end(Answer answer) {
        if (done_) return;
        done_ = true;
        bus_.disconnect(kPortalService, handle_, kRequest, QStringLiteral("Response"), this,
                        SLOT(on_response(uint, QVariantMap)));
        deleteLater();
        Finish finish = std::move(finish_);
        finish(std::move(answer));
    }

    DialogRequest request_;
    Finish finish_;
    QDBusConnection bus_;
    QDBusServiceWatcher* watcher_ = nullptr;
    QString handle_;
    bool done_ = false;
    bool probing_ = false;
    bool seen_ = false;  // the request object has answered a probe
    bool by_introspection_ = false;
};

}  // namespace

std::optional<std::filesystem::path> path_from_uri(std::string_view uri) {
    constexpr std::string_view scheme = "file://";
    if (!uri.starts_with(scheme)) return std::nullopt;
    std::string_view rest = uri.substr(scheme.size());
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return std::nullopt;
    rest = rest.substr(slash);
    const QByteArray bytes = QByteArray::fromPercentEncoding(QByteArray(rest.data(), static_cast<qsizetype>(rest.size())));
    return std::filesystem::path(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void ask_chooser(const DialogRequest& request, Finish finish) {
    register_types();
    if (!QDBusConnection::sessionBus().isConnected()) {
        ask_zenity(request, std::move(finish));
        return;
    }
    (new PortalRequest(request, std::move(finish)))->start();
}

}  // namespace vantrel::platform::desktop::dialogs

#include "portal.moc"
