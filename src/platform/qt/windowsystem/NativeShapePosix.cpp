/*
 * Sets an X11 window's bounding shape straight from a region of device pixels through the XCB
 * shape extension, so rounded corners keep their full resolution on high-density screens. It
 * returns false, leaving the caller to Qt's mask, when there is no X11 connection, the region is
 * empty or the server lacks the extension.
 */
#include "platform/qt/windowsystem/NativeShape.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <vector>

namespace lanpo::qt::windowsystem {

bool setNativeShape(const QWindow& window, const QRegion& devicePixels) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr || devicePixels.isEmpty()) return false;
    xcb_connection_t* connection = x11->connection();
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection, &xcb_shape_id);
    if (shape == nullptr || shape->present == 0) return false;
    std::vector<xcb_rectangle_t> rectangles;
    rectangles.reserve(static_cast<std::size_t>(devicePixels.rectCount()));
    // QRegion hands out its rectangles in y-x banded order, which is what
    // XCB_CLIP_ORDERING_YX_BANDED below promises the server.
    for (const QRect& r : devicePixels) {
        rectangles.push_back({static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                              static_cast<std::uint16_t>(r.width()),
                              static_cast<std::uint16_t>(r.height())});
    }
    // The bounding shape also bounds the pointer's input: clicks outside the corners reach
    // whatever lies behind, as they do outside Qt's own mask.
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                         XCB_CLIP_ORDERING_YX_BANDED, static_cast<xcb_window_t>(window.winId()), 0,
                         0, static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
    // Requests wait in XCB's output buffer until flushed; flushing here applies the new shape
    // without waiting for other traffic.
    xcb_flush(connection);
    return true;
}

}  // namespace lanpo::qt::windowsystem
