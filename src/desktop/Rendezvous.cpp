#include "desktop/Rendezvous.h"

#include <QCryptographicHash>
#include <QDir>
#include <QUrl>

#include "platform/qt/os/CurrentUser.h"

namespace lanpo::desktop {

namespace {

// Socket paths are limited to some hundred bytes with the folder; a display named by a
// long path is named by its hash instead.
constexpr qsizetype kLongestName = 48;

}  // namespace

QString rendezvousFolder(const QString& runtimeDir, const QString& tempDir, const QString& userId) {
    if (!runtimeDir.isEmpty() && QDir::isAbsolutePath(runtimeDir)) {
        return runtimeDir + QStringLiteral("/lanpo-musicbox");
    }
    return tempDir + QStringLiteral("/lanpo-musicbox-") + userId;
}

QString rendezvousName(const QString& waylandDisplay, const QString& x11Display) {
    QString kind;
    QString display;
    if (!waylandDisplay.isEmpty()) {
        kind = QStringLiteral("wayland-");
        display = waylandDisplay;
    } else if (!x11Display.isEmpty()) {
        // ":0" and ":0.0" are one X server; its screens share one client.
        kind = QStringLiteral("x11-");
        display = x11Display;
        const qsizetype colon = display.lastIndexOf(u':');
        const qsizetype dot = display.indexOf(u'.', colon + 1);
        if (colon >= 0 && dot > colon) display.truncate(dot);
    } else {
        return QStringLiteral("no-display");
    }
    // Percent-encoding keeps different displays apart, where replacing characters would not.
    const QByteArray encoded = QUrl::toPercentEncoding(display);
    if (encoded.size() > kLongestName) {
        const QByteArray hash =
            QCryptographicHash::hash(display.toUtf8(), QCryptographicHash::Sha256);
        return kind + QString::fromLatin1(hash.toHex().left(32));
    }
    return kind + QString::fromLatin1(encoded);
}

Rendezvous sessionRendezvous() {
    return {
        rendezvousFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::tempPath(),
                         qt::os::currentUserId()),
        rendezvousName(qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("DISPLAY"))};
}

}  // namespace lanpo::desktop
