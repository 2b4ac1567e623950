/*
 * Answers questions about the window system from Qt's platform plugin name, the WAYLAND_DISPLAY
 * variable and the screens' output names. The facts are gathered into a WindowSystemFacts so that
 * the rules can be applied to any given set; the forms without arguments apply them to the running
 * program, and hasWindowOpacity and isXWayland() cache their answer for the whole process.
 */
#include "platform/qt/windowsystem/WindowSystem.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace lanpo::qt::windowsystem {

namespace {

bool isXcb(const WindowSystemFacts& facts) { return facts.platformName == QLatin1String("xcb"); }

bool isWaylandPlugin(const WindowSystemFacts& facts) {
    // A prefix test, so plugin variants such as "wayland-egl" count too.
    return facts.platformName.startsWith(QLatin1String("wayland"));
}

}  // namespace

WindowSystemFacts currentWindowSystem() {
    WindowSystemFacts facts{
        .platformName = QGuiApplication::platformName(),
        .waylandDisplay = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"),
    };
    for (const QScreen* screen : QGuiApplication::screens()) facts.screenNames << screen->name();
    return facts;
}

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

bool isXWayland(const WindowSystemFacts& facts) {
    return isXcb(facts) &&
           std::any_of(facts.screenNames.begin(), facts.screenNames.end(), isXWaylandOutput);
}

bool isXWayland() {
    // Cached on the first call, so screens added later do not change the answer.
    static const bool xwayland = isXWayland(currentWindowSystem());
    return xwayland;
}

bool isWaylandSession() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) || isXWayland();
}

bool pointerPositionIsTrue(const WindowSystemFacts& facts) {
    if (isWaylandPlugin(facts)) return false;
    if (!isXcb(facts)) return true;
    // For example, "xcb" with WAYLAND_DISPLAY set gives false even when no screen is named
    // XWAYLAND; "xcb" without it and with a single screen "eDP-1" gives true.
    return !facts.waylandDisplay && !isXWayland(facts);
}

bool canPlacePopupAtPointer() { return pointerPositionIsTrue(currentWindowSystem()); }

}  // namespace lanpo::qt::windowsystem
