#include "platform/qt/WindowSystem.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <algorithm>

namespace lanpo::qt {

bool hasWindowOpacity() {
    // The plugins that implement window opacity; the others (wayland, offscreen, eglfs …)
    // print "This plugin does not support setting window opacity" for each call.
    static const bool supported = [] {
        const QString plugin = QGuiApplication::platformName();
        return plugin == QLatin1String("xcb") || plugin == QLatin1String("windows") ||
               plugin == QLatin1String("cocoa");
    }();
    return supported;
}

bool isXWayland() {
    // XWayland names its RandR outputs XWAYLAND0, XWAYLAND1 … (Qt's screen names on xcb).
    static const bool xwayland = [] {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
        const QList<QScreen*> screens = QGuiApplication::screens();
        return std::any_of(screens.begin(), screens.end(), [](const QScreen* screen) {
            return screen->name().startsWith(QLatin1String("XWAYLAND"));
        });
    }();
    return xwayland;
}

bool isWaylandSession() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) || isXWayland();
}

}  // namespace lanpo::qt
