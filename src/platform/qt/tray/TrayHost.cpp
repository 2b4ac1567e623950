#include "platform/qt/tray/TrayHost.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QGuiApplication>
#include <QString>

#include "platform/qt/windowsystem/WindowSystem.h"

namespace lanpo::qt::tray {

namespace {

// Qt 6.4 (QGenericUnixTheme::createPlatformSystemTrayIcon, through QDBusMenuConnection):
// an interface on the watcher made from its introspection data, valid, whose
// IsStatusNotifierHostRegistered property reads true. A watcher that does not list the
// property in its introspection data counts as no host, for Qt and so for us.
TrayHostKind askTheSessionBus() {
    QDBusInterface watcher(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.kde.StatusNotifierWatcher"), QDBusConnection::sessionBus());
    if (watcher.isValid() && watcher.property("IsStatusNotifierHostRegistered").toBool()) {
        return TrayHostKind::StatusNotifier;
    }
    return TrayHostKind::XEmbed;
}

}  // namespace

TrayHostKind trayHostKind() {
    static const TrayHostKind kind = [] {
        const TrayHostKind onTheBus = askTheSessionBus();
        if (onTheBus == TrayHostKind::XEmbed &&
            QGuiApplication::platformName() != QLatin1String("xcb")) {
            return TrayHostKind::None;
        }
        return onTheBus;
    }();
    return kind;
}

// Only a StatusNotifier host can show a menu of ours itself; an XEmbed icon is a window of
// ours under the pointer, so the pointer's position is true whenever it is clicked.
TrayHost probeTrayHost() {
    const TrayHostKind kind = trayHostKind();
    const bool statusNotifier = kind == TrayHostKind::StatusNotifier;
    return TrayHost{
        .kind = kind,
        .menuInHost = statusNotifier,
        .ownMenuAtPointer = !statusNotifier || windowsystem::canPlacePopupAtPointer(),
    };
}

}  // namespace lanpo::qt::tray
