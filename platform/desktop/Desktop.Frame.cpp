/*
 * Measures, predicts and sets window frames by asking the X server over the connection that Qt
 * already holds. TX11Frame borrows that connection, so it must not be used after the application
 * object is gone. Cardinals does the property reading on which the window manager queries and the
 * frame extents rest. AskExtents gets the extents before a window is mapped, TFrameExtents::Inside
 * turns a wanted frame into a client area, and SetClientGeometry applies it. TFrameExtentsWatch
 * reports later changes from Qt's native event stream.
 */
#include "Desktop.Frame.hpp"

#include "Desktop.Pixels.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace Desktop::Frame {

namespace {

// xcb hands out replies that the caller frees.
template <class T>
using TReplyOf = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
TReplyOf<T> Owned(T* reply)
{
    return TReplyOf<T>(reply, &std::free);
}

std::optional<std::vector<std::uint32_t>> Cardinals(xcb_connection_t* connection, xcb_window_t window,
                                                    xcb_atom_t property, xcb_atom_t type)
{
    // Waits for the server's reply. The limit of 1024 counts 32-bit units, so at most 4096 bytes
    // are read.
    const auto reply = Owned(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
    // A missing property comes back with format 0 and no type, so it ends here as well as one of
    // another type.
    if (!reply || reply->format != 32 || reply->type != type)
        return std::nullopt;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The value's length is in bytes; dividing by 4 gives the number of 32-bit values.
    return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

}  // namespace

bool WindowSystemPlacesWindows() { return QGuiApplication::platformName().startsWith("wayland"); }

std::optional<TDeviceRect> FrameOf(const QWidget& window)
{
    if (!window.isVisible() || WindowSystemPlacesWindows())
        return std::nullopt;
    const auto x11 = TX11Frame::OfThisApplication();
    // Without an X11 connection Qt's own frame geometry has to do, scaled by the window's screen
    // and so subject to rounding.
    if (!x11)
        return Pixels::Device(window.frameGeometry(), window.screen());
    const auto client = x11->ClientGeometry(window.winId());
    if (!client)
        return std::nullopt;
    // A window manager that does not announce its extents leaves the window
    // unframed as far as anyone can tell.
    return x11->Extents(window.winId()).value_or(TFrameExtents{}).Around(*client);
}

TDeviceRect TFrameExtents::Around(const TDeviceRect& client) const
{
    // Extents of 5 left, 5 right, 30 top and 5 bottom turn a client at 100,100 of 800 by 600 into
    // a frame at 95,70 of 810 by 635.
    return {client.Left - Left, client.Top - Top, client.Width + Left + Right, client.Height + Top + Bottom};
}

TDeviceRect TFrameExtents::Inside(const TDeviceRect& frame) const
{
    // Undoes Around, except that a frame smaller than its own borders gives a size of 1 instead of
    // zero or less.
    return {frame.Left + Left, frame.Top + Top, std::max(frame.Width - Left - Right, 1),
            std::max(frame.Height - Top - Bottom, 1)};
}

std::optional<TX11Frame> TX11Frame::OfThisApplication()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    // Takes the root window of the first screen in the server's list; window positions are
    // measured against it and messages to the window manager are sent to it.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return std::nullopt;
    return TX11Frame(connection, screen->root);
}

// Atom uses FConnection, so that member must stay declared before FFrameExtents: members are
// initialized in the order of their declaration. Interning the atom once here saves a round trip
// on each later read.
TX11Frame::TX11Frame(xcb_connection_t* connection, std::uint32_t root)
    : FConnection(connection), FRoot(root), FFrameExtents(Atom("_NET_FRAME_EXTENTS"))
{
}

std::uint32_t TX11Frame::Atom(const char* name) const
{
    // The 0 asks the server to create the atom if it does not exist yet, so XCB_ATOM_NONE comes
    // back only when the request itself fails.
    const auto reply = Owned(xcb_intern_atom_reply(
        FConnection, xcb_intern_atom(FConnection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
}

bool TX11Frame::HasWindowManager() const
{
    // The presence of this root property is taken as the sign of a window manager; the window it
    // names is not looked at.
    const auto check = Cardinals(FConnection, FRoot, Atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    return check && !check->empty();
}

bool TX11Frame::WindowManagerSupports(std::uint32_t atom) const
{
    const auto supported = Cardinals(FConnection, FRoot, Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return supported && std::find(supported->begin(), supported->end(), atom) != supported->end();
}

std::optional<TFrameExtents> TX11Frame::Extents(WId window) const
{
    const auto values = Cardinals(FConnection, static_cast<xcb_window_t>(window), FFrameExtents, XCB_ATOM_CARDINAL);
    // The property holds left, right, top, bottom, the same order as the fields of TFrameExtents.
    // Reordering those fields would silently swap the borders.
    if (values && values->size() == 4)
        return TFrameExtents{static_cast<std::int32_t>((*values)[0]), static_cast<std::int32_t>((*values)[1]),
                             static_cast<std::int32_t>((*values)[2]), static_cast<std::int32_t>((*values)[3])};
    // Tells two cases apart: with no window manager the extents are known to be zero, with one
    // that has not announced them they are unknown.
    if (!HasWindowManager())
        return TFrameExtents{};
    return std::nullopt;
}

// Clears the old property, sends the request and then polls until the property reappears. This
// blocks the calling thread for up to about `patience`, so callers should keep it short.
std::optional<TFrameExtents> TX11Frame::AskExtents(WId window, std::chrono::milliseconds patience) const
{
    if (!HasWindowManager())
        return TFrameExtents{};
    const xcb_atom_t request = Atom("_NET_REQUEST_FRAME_EXTENTS");
    if (!WindowManagerSupports(request))
        return std::nullopt;
    // What a window manager left on a window it no longer manages is stale
    // (openbox leaves zeros), so only a fresh answer counts.
    xcb_delete_property(FConnection, static_cast<xcb_window_t>(window), FFrameExtents);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window);
    message.type = request;
    // The event goes to the root window with the two substructure masks because that is where a
    // window manager listens for requests about other clients' windows.
    xcb_send_event(FConnection, 0, FRoot, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(FConnection);
    // The answer is a property on the window; the window manager usually sets
    // it within a round trip or two.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // Reads before looking at the clock, so even a patience of zero gets one try. Each turn costs
    // a round trip plus half a millisecond of sleep.
    for (;;) {
        const auto values = Cardinals(FConnection, static_cast<xcb_window_t>(window), FFrameExtents, XCB_ATOM_CARDINAL);
        if (values && values->size() == 4)
            return Extents(window);
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

std::optional<TDeviceRect> TX11Frame::ClientGeometry(WId window) const
{
    const auto w = static_cast<xcb_window_t>(window);
    const auto geometry = Owned(xcb_get_geometry_reply(FConnection, xcb_get_geometry(FConnection, w), nullptr));
    // The position in the geometry reply is relative to the parent, which is often the window
    // manager's frame. Translating the window's own corner 0,0 to the root gives the place on the
    // desktop.
    const auto place = Owned(
        xcb_translate_coordinates_reply(FConnection, xcb_translate_coordinates(FConnection, w, FRoot, 0, 0), nullptr));
    if (!geometry || !place)
        return std::nullopt;
    return TDeviceRect{place->dst_x, place->dst_y, geometry->width, geometry->height};
}

void TX11Frame::SetClientGeometry(WId window, const TDeviceRect& client) const
{
    // WM_NORMAL_HINTS: flags first, the resize increments at 6 and 7.
    constexpr std::uint32_t ResizeIncrementsGiven = 64;
    // Only the flag and the two increments change; the other hints are written back as read. Hints
    // shorter than 8 values do not reach the increments and are left alone.
    if (auto hints = Cardinals(FConnection, static_cast<xcb_window_t>(window), XCB_ATOM_WM_NORMAL_HINTS,
                               XCB_ATOM_WM_SIZE_HINTS);
        hints && hints->size() >= 8 && ((*hints)[0] & ResizeIncrementsGiven)) {
        (*hints)[0] &= ~ResizeIncrementsGiven;
        (*hints)[6] = (*hints)[7] = 1;
        xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window),
                            XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                            static_cast<std::uint32_t>(hints->size()), hints->data());
    }
    // The values must follow the order of the mask bits below: x, y, width, height. A negative
    // position keeps its bits through the cast and is read as signed by the server, which refuses
    // a width or height of zero.
    const std::uint32_t values[] = {static_cast<std::uint32_t>(client.Left), static_cast<std::uint32_t>(client.Top),
                                    static_cast<std::uint32_t>(std::max(client.Width, 1)),
                                    static_cast<std::uint32_t>(std::max(client.Height, 1))};
    xcb_configure_window(FConnection, static_cast<xcb_window_t>(window),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(FConnection);
}

bool TX11Frame::KeepsWindowsOnTop() const
{
    return HasWindowManager() && WindowManagerSupports(Atom("_NET_WM_STATE_ABOVE"));
}

void TX11Frame::SetAbove(WId window, bool above) const
{
    // Zeroing the whole message matters: data32[2] stays 0, which says that no second state is to
    // be changed.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window);
    message.type = Atom("_NET_WM_STATE");
    message.data.data32[0] = above ? 1 : 0;  // add or remove
    message.data.data32[1] = Atom("_NET_WM_STATE_ABOVE");
    message.data.data32[3] = 1;  // from an application
    xcb_send_event(FConnection, 0, FRoot, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(FConnection);
}

bool TX11Frame::AnnouncesExtents(void* message, WId window) const
{
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client; masking it lets those count too.
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
    // Deleting the property also raises this event, so the state is checked to keep the deletion
    // in AskExtents from passing as an announcement.
    return property->window == static_cast<xcb_window_t>(window) && property->atom == FFrameExtents &&
           property->state == XCB_PROPERTY_NEW_VALUE;
}

TFrameExtentsWatch::TFrameExtentsWatch(const TX11Frame& frame, WId window, std::function<void()> announced)
    : FFrame(frame), FWindow(window), FAnnounced(std::move(announced))
{
    // The application keeps a bare pointer to this filter, so an application object must exist
    // here and the destructor has to take the filter out again.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TFrameExtentsWatch::~TFrameExtentsWatch()
{
    // The application object may already be gone when the watch is destroyed at shutdown.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TFrameExtentsWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    // The event type is tested first because `message` points to an xcb event only under that
    // name.
    if (eventType == "xcb_generic_event_t" && FFrame.AnnouncesExtents(message, FWindow))
        FAnnounced();
    // Returning false lets Qt handle the event as well; true would hide it from the toolkit.
    return false;
}

}  // namespace Desktop::Frame
