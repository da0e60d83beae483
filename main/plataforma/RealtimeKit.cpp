#include "plataforma/RealtimeKit.h"

#include "plataforma/Prioridad.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

namespace tarvela {

namespace {

const QString servicio = QStringLiteral("org.freedesktop.RealtimeKit1");
const QString objeto = QStringLiteral("/org/freedesktop/RealtimeKit1");
constexpr int esperaMs = 1000;
// RealtimeKit's own default, for a service that does not tell its limit.
constexpr qlonglong rttimePorDefecto = 200000;

std::optional<qlonglong> propiedad(QDBusConnection& bus, const char* nombre) {
    QDBusMessage m = QDBusMessage::createMethodCall(
        servicio, objeto, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    m << servicio << QString::fromLatin1(nombre);
    const QDBusMessage r = bus.call(m, QDBus::Block, esperaMs);
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return std::nullopt;
    bool ok = false;
    const qlonglong v = r.arguments().first().value<QDBusVariant>().variant().toLongLong(&ok);
    return ok ? std::optional(v) : std::nullopt;
}

} // namespace

bool pedirRealtimeKit(pid_t tid, int prioridad) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return false;
    if (const auto techo = propiedad(bus, "MaxRealtimePriority"))
        prioridad = static_cast<int>(std::min<qlonglong>(prioridad, *techo));
    if (prioridad < 1) return false;

    // The service grants only a process whose RLIMIT_RTTIME is within its own limit; the soft
    // limit below it lets a thread that overruns fall back to normal priority instead of the
    // kernel killing the process.
    const qlonglong limite = propiedad(bus, "RTTimeUSecMax").value_or(rttimePorDefecto);
    if (limite < 2 || !acotarRafagas(limite)) return false;

    // The form with the process id also works through a sandbox's portal; older services
    // only know the form without it.
    QDBusMessage m = QDBusMessage::createMethodCall(servicio, objeto, servicio,
                                                    QStringLiteral("MakeThreadRealtimeWithPID"));
    m << quint64(getpid()) << quint64(tid) << quint32(prioridad);
    QDBusMessage r2 = bus.call(m, QDBus::Block, esperaMs);
    if (r2.type() == QDBusMessage::ErrorMessage &&
        r2.errorName() == QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod")) {
        m = QDBusMessage::createMethodCall(servicio, objeto, servicio,
                                           QStringLiteral("MakeThreadRealtime"));
        m << quint64(tid) << quint32(prioridad);
        r2 = bus.call(m, QDBus::Block, esperaMs);
    }
    return r2.type() == QDBusMessage::ReplyMessage;
}

} // namespace tarvela
