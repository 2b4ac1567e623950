/*
 * Cancels a move that the window manager runs for an X11 window by sending the root window a
 * _NET_WM_MOVERESIZE client message with the cancel action. The atom is looked up on each call
 * with a blocking round trip; without an X11 connection nothing is sent and the result is false.
 */
#include "platform/qt/windowsystem/WindowManagerMove.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstring>

namespace lanpo::qt::windowsystem {

namespace {

constexpr std::uint32_t kMoveResizeCancel = 11;  // _NET_WM_MOVERESIZE_CANCEL

// Interns `name` with only-if-exists off (0), so the server creates the atom if it lacks it; a
// failed reply gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr) return XCB_ATOM_NONE;
    const xcb_atom_t found = reply->atom;
    // XCB allocates the reply and leaves it to the caller, hence the free.
    std::free(reply);
    return found;
}

}  // namespace

bool cancelWindowManagerMove(const QWindow& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return false;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;

    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = atom(connection, "_NET_WM_MOVERESIZE");
    message.data.data32[2] = kMoveResizeCancel;
    message.data.data32[3] = XCB_BUTTON_INDEX_1;
    message.data.data32[4] = 1;  // from a normal application
    // Sent to the root window with the substructure redirect and notify masks, the form EWMH gives
    // for client messages meant for the window manager.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    return true;
}

}  // namespace lanpo::qt::windowsystem
