/*
 * Tries the chosen display once and turns a failure into a sentence for the user. Unreachable
 * picks the probe by window system: X11Problem opens a full X connection and closes it again,
 * while WaylandProblem connects to the compositor's socket without exchanging any protocol. Both
 * build a short reason first and add the display's name only when there is one, so an empty string
 * means success.
 */
#include "Desktop.Connection.hpp"

#include "System.Posix.hpp"

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace Desktop::Connection {

namespace {

using Desktop::WindowSystem::TWindowSystem;

std::string XcbProblem(int error)
{
    switch (error) {
    case XCB_CONN_CLOSED_PARSE_ERR:
        return "the display's name cannot be read";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return "the server has no such screen";
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
        return "out of memory";
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED:
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED:
    case XCB_CONN_CLOSED_FDPASSING_FAILED:
        return "the server does not speak to this program";
    default:
        return "no X server answers there, or it refused this user";
    }
}

std::string X11Problem(const std::string& name)
{
    int screen = 0;
    // xcb_connect returns an object even when it fails, and that too must be given to
    // xcb_disconnect, which the deleter does on every path.
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection(xcb_connect(name.c_str(), &screen),
                                                                                    xcb_disconnect);
    std::string why;
    // The error is tested first because the setup data can be read only from a working connection.
    // Screens count from 0, so screen 1 on a server with one screen is refused.
    if (const int error = xcb_connection_has_error(connection.get()))
        why = XcbProblem(error);
    else if (screen < 0 || screen >= xcb_setup_roots_length(xcb_get_setup(connection.get())))
        why = XcbProblem(XCB_CONN_CLOSED_INVALID_SCREEN);
    return why.empty() ? why : "Unable to reach the X display \"" + name + "\": " + why;
}

std::string WaylandProblem(const std::string& name)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A name that starts with a slash is the socket's path itself; "wayland-0" with a runtime
    // directory of /run/user/1000 becomes /run/user/1000/wayland-0.
    const std::string path = name.starts_with('/') ? name : std::string(runtime ? runtime : "") + "/" + name;
    const auto address = System::Posix::LocalAddress(path);
    const System::Posix::TDescriptor socket = System::Posix::LocalSocket();
    std::string why;
    if (!address)
        why = "its socket's path is too long";
    else if (!socket || !System::Posix::Connect(socket.Get(), *address))
        why = System::Posix::ErrorText(errno);
    return why.empty() ? why : "Unable to reach the Wayland display \"" + name + "\": " + why;
}

}  // namespace

std::string Unreachable(const Desktop::WindowSystem::TDisplay& display)
{
    switch (display.System) {
    case TWindowSystem::X11:
        return X11Problem(display.Name);
    case TWindowSystem::Wayland:
        return WaylandProblem(display.Name);
    case TWindowSystem::Other:
        return {};
    case TWindowSystem::None:
        break;
    }
    return "There is no display to show help on (neither DISPLAY, WAYLAND_DISPLAY nor QT_QPA_PLATFORM is set)";
}

}  // namespace Desktop::Connection
