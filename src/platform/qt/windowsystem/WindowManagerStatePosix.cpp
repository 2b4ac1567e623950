/*
 * Reads the ICCCM WM_STATE property of X11 windows: one function picks out PropertyNotify events
 * for that property, and the other fetches the property's first 32-bit word and compares it with
 * IconicState. Both share the WM_STATE atom, which is interned once per process.
 */
#include "platform/qt/windowsystem/WindowManagerState.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>

namespace lanpo::qt::windowsystem {

namespace {

constexpr std::uint32_t kIconicState = 3;  // ICCCM

xcb_connection_t* connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 == nullptr ? nullptr : x11->connection();
}

xcb_atom_t wmStateAtom(xcb_connection_t* connection) {
    // The static is initialised on the first call only, with that call's connection; later calls
    // reuse the atom without a round trip.
    static const xcb_atom_t atom = [connection] {
        const char* name = "WM_STATE";
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        xcb_atom_t found = XCB_ATOM_NONE;
        if (reply != nullptr) found = reply->atom;
        std::free(reply);
        return found;
    }();
    return atom;
}

}  // namespace

bool isWindowManagerStateChange(const void* event) {
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    // The high bit of response_type marks events sent by another client; masking it treats a sent
    // PropertyNotify like one from the server.
    if ((generic->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    xcb_connection_t* x11 = connection();
    return x11 != nullptr &&
           static_cast<const xcb_property_notify_event_t*>(event)->atom == wmStateAtom(x11);
}

std::optional<bool> isIconified(const QWindow& window) {
    xcb_connection_t* x11 = connection();
    if (x11 == nullptr) return std::nullopt;
    const xcb_atom_t wmState = wmStateAtom(x11);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        x11,
        xcb_get_property(x11, 0, static_cast<xcb_window_t>(window.winId()), wmState, wmState, 0, 1),
        nullptr);
    std::optional<bool> iconified;
    // Only one 32-bit item is requested; a missing property comes back with format 0, and so the
    // answer stays unknown.
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
        iconified =
            *static_cast<const std::uint32_t*>(xcb_get_property_value(reply)) == kIconicState;
    }
    std::free(reply);
    return iconified;
}

}  // namespace lanpo::qt::windowsystem
