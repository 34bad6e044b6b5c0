#include "Vcl.DesktopFrame.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Vcl::DesktopFrame {

namespace {

using System::Types::TRect;

struct TFreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

// From the X server itself: exact at any scale factor, where Qt's logical
// coordinates are rounded.
bool FrameOnX11(xcb_connection_t* connection, xcb_window_t window, TRect& frame)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const char name[] = "_NET_FRAME_EXTENTS";
    const std::unique_ptr<xcb_intern_atom_reply_t, TFreeReply> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr));
    const std::unique_ptr<xcb_get_geometry_reply_t, TFreeReply> size(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const std::unique_ptr<xcb_translate_coordinates_reply_t, TFreeReply> place(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
    if (!size || !place)
        return false;
    // Left, right, top, bottom; a window manager that does not announce them
    // leaves the window unframed as far as anyone can tell.
    std::uint32_t extents[4] = {0, 0, 0, 0};
    if (atom && atom->atom != XCB_ATOM_NONE) {
        const std::unique_ptr<xcb_get_property_reply_t, TFreeReply> property(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
        if (property && property->format == 32 && xcb_get_property_value_length(property.get()) == sizeof extents)
            std::memcpy(extents, xcb_get_property_value(property.get()), sizeof extents);
    }
    frame = {place->dst_x - static_cast<std::int32_t>(extents[0]), place->dst_y - static_cast<std::int32_t>(extents[2]),
             place->dst_x + size->width + static_cast<std::int32_t>(extents[1]),
             place->dst_y + size->height + static_cast<std::int32_t>(extents[3])};
    return true;
}

// Qt keeps a screen's top-left corner where it is in device pixels and scales
// the rest of the screen around it.
std::int32_t Device(int logical, int origin, qreal scale)
{
    return origin + static_cast<std::int32_t>(std::lround((logical - origin) * scale));
}

}  // namespace

bool FrameOf(const QWidget& window, TRect& frame)
{
    if (!window.isVisible() || QGuiApplication::platformName().startsWith("wayland"))
        return false;
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->connection())
        return FrameOnX11(x11->connection(), static_cast<xcb_window_t>(window.winId()), frame);
    const QRect logical = window.frameGeometry();
    const QScreen* screen = window.screen();
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    const qreal scale = screen ? screen->devicePixelRatio() : 1.0;
    frame = {Device(logical.left(), origin.x(), scale), Device(logical.top(), origin.y(), scale),
             Device(logical.left() + logical.width(), origin.x(), scale),
             Device(logical.top() + logical.height(), origin.y(), scale)};
    return true;
}

}  // namespace Vcl::DesktopFrame
