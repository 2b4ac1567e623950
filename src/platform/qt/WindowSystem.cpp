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

// Qt's screen names on xcb are the RandR outputs' names.
bool isXWaylandOutput(const QString& screenName) {
    return screenName.startsWith(QLatin1String("XWAYLAND"));
}

bool isXWayland() {
    static const bool xwayland = [] {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
        const QList<QScreen*> screens = QGuiApplication::screens();
        return std::any_of(screens.begin(), screens.end(),
                           [](const QScreen* screen) { return isXWaylandOutput(screen->name()); });
    }();
    return xwayland;
}

bool isWaylandSession() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) || isXWayland();
}

}  // namespace lanpo::qt
