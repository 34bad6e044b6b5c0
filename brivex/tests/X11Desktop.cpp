/*
 * Starts an X server and a window manager as child processes, then asks the server over one xcb
 * connection which windows exist and where their frames are. Construction has a fixed order: the
 * server reports its display number through a pipe, the connection and the window manager use that
 * display, and a probe window proves that windows are being managed. The queries start from the
 * root window's _NET_CLIENT_LIST, which WindowsOf narrows down by title; frames, states and the
 * polling in WaitForFrame build on its result. Nothing is cached between calls, so each answer
 * reflects the moment it was asked.
 */
#include "X11Desktop.hpp"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <poll.h>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace Brivex::Testing {

namespace {

using namespace std::chrono_literals;

constexpr const char* XvfbProgram = "/usr/bin/Xvfb";
constexpr const char* OpenboxProgram = "/usr/bin/openbox";
// Only read, as the template for the configuration that each desktop writes to its own directory.
constexpr const char* OpenboxDefaults = "/etc/xdg/openbox/rc.xml";

// xcb allocates its replies with malloc and leaves them to the caller, so they need free rather
// than delete.
struct TFree {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using TOwned = std::unique_ptr<T, TFree>;

// The 0 lets the server create the atom if nobody has named it yet, so a query can come before the
// window manager's first use of the name. Each call waits for a reply; XCB_ATOM_NONE stands for a
// failed request.
xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    TOwned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Null when the request fails, for example because the window is gone. A property that is not set
// still gives a reply, with format 0 and length 0, so callers check the format or the length as
// well. The limit of 4096 counts 32-bit units: at most 16384 bytes come back.
TOwned<xcb_get_property_reply_t> Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                          xcb_atom_t type)
{
    return TOwned<xcb_get_property_reply_t>(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr));
}

std::string Title(xcb_connection_t* c, xcb_window_t window)
{
    // Format 8 means a string of bytes. The value has no terminating zero, hence the explicit
    // length below.
    const auto reply = Property(c, window, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"));
    if (!reply || reply->format != 8)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

// The window manager's configuration with a margin at the screen's foot.
std::string ConfigWithTaskBar(int taskBarHeight)
{
    std::ifstream in(OpenboxDefaults);
    if (!in)
        throw std::runtime_error(std::string("openbox's configuration ") + OpenboxDefaults + " is missing");
    std::stringstream text;
    text << in.rdbuf();
    std::string config = text.str();
    const std::string bottom = "<bottom>0</bottom>";
    // Only the first match is replaced: a height of 40 turns it into "<bottom>40</bottom>". If the
    // text does not occur, the configuration is returned unchanged.
    if (const auto at = config.find(bottom); at != std::string::npos)
        config.replace(at, bottom.size(), "<bottom>" + std::to_string(taskBarHeight) + "</bottom>");
    return config;
}

}  // namespace

std::string ToString(const TFrame& frame)
{
    return std::to_string(frame.Left) + "," + std::to_string(frame.Top) + " " + std::to_string(frame.Width) + "x" +
           std::to_string(frame.Height);
}

TXServer::TXServer(const std::vector<std::string>& arguments)
{
    if (::access(XvfbProgram, X_OK) != 0)
        throw std::runtime_error(std::string(XvfbProgram) + " is missing (scripts/ensure-deps installs it)");
    // Xvfb writes the number of the display it took to the descriptor it is
    // given. Without -noreset it would start over, and write it again, each
    // time its last client leaves.
    int pipe[2];
    // Close-on-exec keeps both ends out of unrelated children; the write end is handed over
    // explicitly through PassFd, and the server is told to look for it as descriptor 3.
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    std::vector<std::string> all{"-displayfd", "3", "-nolisten", "tcp", "-noreset"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    try {
        FServer.emplace(XvfbProgram, all,
                        TestSupport::TChildOptions{.Output = TestSupport::TStream::Null(),
                                                   .Error = TestSupport::TStream::Null(),
                                                   .PassFd = pipe[1]});
    } catch (...) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        // Nothing owns the two descriptors yet, so they are closed by hand before the exception
        // goes on.
        throw;
    }
    ::close(pipe[1]);
    // Our copy of the write end is closed by now, so a server that exits early shows up as end of
    // file instead of using up the whole wait.
    std::string number;
    pollfd wait{pipe[0], POLLIN, 0};
    char c = 0;
    // The 10 seconds apply to each byte, not to the whole number. Reading "99" and a newline gives
    // the display ":99".
    while (::poll(&wait, 1, 10000) == 1 && ::read(pipe[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(pipe[0]);
    if (number.empty())
        throw std::runtime_error("Xvfb did not start");
    FDisplay = ":" + number;
}

TX11Desktop::TX11Desktop(int width, int height, int taskBarHeight)
    : FServer({"-screen", "0", std::to_string(width) + "x" + std::to_string(height) + "x24"})
{
    if (::access(OpenboxProgram, X_OK) != 0)
        throw std::runtime_error(std::string(OpenboxProgram) + " is missing (scripts/ensure-deps installs it)");
    FConnection = xcb_connect(Display().c_str(), nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for.
    if (xcb_connection_has_error(FConnection))
        throw std::runtime_error("Unable to connect to " + Display());

    const std::string config = FConfigDirectory / "rc.xml";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // openbox reads it.
    std::ofstream(config) << ConfigWithTaskBar(taskBarHeight);
    FWindowManager.emplace(
        OpenboxProgram, std::vector<std::string>{"--sm-disable", "--config-file", config},
        TestSupport::TChildOptions{
            .Environment = {"DISPLAY=" + Display(), "XDG_CONFIG_HOME=" + FConfigDirectory.Path().string()},
            .Output = TestSupport::TStream::Null(),
            .Error = TestSupport::TStream::Null()});
    // openbox announces itself on the root window before it manages windows,
    // and a window mapped in between stays unmapped; so it is ready once it
    // has taken on a window of ours.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data;
    const xcb_window_t probe = xcb_generate_id(FConnection);
    xcb_create_window(FConnection, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window(FConnection, probe);
    xcb_flush(FConnection);
    // One deadline for both loops below. Passing it raises in the first; the second just stops
    // waiting.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    for (;;) {
        const auto list = Property(FConnection, screen->root, Atom(FConnection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
        const auto* windows = list ? static_cast<const xcb_window_t*>(xcb_get_property_value(list.get())) : nullptr;
        // The length is in bytes and a window id takes 4. While the property is not set the length
        // is 0, so the search ends at once without a match and the loop goes on.
        if (windows && std::find(windows, windows + xcb_get_property_value_length(list.get()) / 4, probe) !=
                           windows + xcb_get_property_value_length(list.get()) / 4)
            break;
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("openbox did not start on " + Display());
        std::this_thread::sleep_for(10ms);
    }
    xcb_destroy_window(FConnection, probe);
    xcb_flush(FConnection);
    // Gone from the list again, so that the tests see their own windows only.
    while (std::chrono::steady_clock::now() < deadline) {
        const auto list = Property(FConnection, screen->root, Atom(FConnection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
        if (!list || xcb_get_property_value_length(list.get()) == 0)
            break;
        std::this_thread::sleep_for(5ms);
    }
}

TX11Desktop::~TX11Desktop()
{
    // The connection goes before the window manager, and FServer, declared first, is destroyed
    // last, so both have a running server until they are done.
    if (FConnection)
        xcb_disconnect(FConnection);
    FWindowManager.reset();
}

// Windows in client list order that are viewable and match by title. For "Test Help" both "Test
// Help" and "Index - Test Help" match, but so does "Test Help 2", since the start of the title is
// enough.
std::vector<std::uint32_t> TX11Desktop::WindowsOf(const std::string& title) const
{
    xcb_connection_t* c = FConnection;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto list = Property(c, root, Atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    if (!list || list->format != 32)
        return {};
    std::vector<std::uint32_t> found;
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    for (int i = 0; i < xcb_get_property_value_length(list.get()) / 4; ++i) {
        TOwned<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, windows[i]), nullptr));
        // A window can vanish between the list and this request, which gives no reply. Minimized
        // windows are left out too, because they are not viewable.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        // A help window's title is "page title - help file title".
        if (const std::string name = Title(c, windows[i]); name.starts_with(title) || name.ends_with(" - " + title))
            found.push_back(windows[i]);
    }
    return found;
}

std::optional<std::uint32_t> TX11Desktop::WindowOf(const std::string& title) const
{
    const auto windows = WindowsOf(title);
    return windows.empty() ? std::nullopt : std::optional(windows.front());
}

// Unlike WindowsOf this keeps windows that are not viewable, since those often explain a failure.
// Map state 2 is viewable and 0 unmapped; complete extents show as 16 bytes.
std::string TX11Desktop::Describe() const
{
    xcb_connection_t* c = FConnection;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto list = Property(c, root, Atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    if (!list || list->format != 32)
        return "no _NET_CLIENT_LIST";
    std::string text;
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    for (int i = 0; i < xcb_get_property_value_length(list.get()) / 4; ++i) {
        TOwned<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, windows[i]), nullptr));
        const auto extents = Property(c, windows[i], Atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
        text += "\"" + Title(c, windows[i]) + "\" map state " +
                (attributes ? std::to_string(attributes->map_state) : std::string("?")) + ", extents " +
                (extents ? std::to_string(xcb_get_property_value_length(extents.get())) + " bytes"
                         : std::string("none")) +
                "; ";
    }
    return text.empty() ? "no windows" : text;
}

// False also covers the case that no window matches.
bool TX11Desktop::IsAbove(const std::string& title) const
{
    const auto window = WindowOf(title);
    if (!window)
        return false;
    const auto state = Property(FConnection, *window, Atom(FConnection, "_NET_WM_STATE"), XCB_ATOM_ATOM);
    if (!state || state->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(state.get()));
    const xcb_atom_t above = Atom(FConnection, "_NET_WM_STATE_ABOVE");
    return std::find(atoms, atoms + xcb_get_property_value_length(state.get()) / 4, above) !=
           atoms + xcb_get_property_value_length(state.get()) / 4;
}

std::optional<TFrame> TX11Desktop::FrameOf(const std::string& title) const
{
    const auto found = WindowOf(title);
    return found ? FrameOf(*found) : std::nullopt;
}

// A window whose frame cannot be read is skipped, so there may be fewer frames than matching
// windows.
std::vector<TFrame> TX11Desktop::FramesOf(const std::string& title) const
{
    std::vector<TFrame> frames;
    for (const std::uint32_t window : WindowsOf(title))
        if (const auto frame = FrameOf(window))
            frames.push_back(*frame);
    return frames;
}

// Adds the window manager's borders to the client area. With the client at 105,130, sized 400x300,
// and extents 5, 5, 30, 5, the frame is 100,100 410x335.
std::optional<TFrame> TX11Desktop::FrameOf(std::uint32_t window) const
{
    xcb_connection_t* c = FConnection;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    TOwned<xcb_get_geometry_reply_t> size(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    // The position in the geometry reply is relative to the parent, which can be the window
    // manager's frame, so the client's origin is translated to root coordinates instead.
    TOwned<xcb_translate_coordinates_reply_t> place(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
    // Four 32-bit values make 16 bytes; any other length means that the extents are not set yet.
    // Their order is left, right, top, bottom.
    const auto extents = Property(c, window, Atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    if (!size || !place || !extents || xcb_get_property_value_length(extents.get()) != 16)
        return std::nullopt;
    const auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(extents.get()));
    const int left = static_cast<int>(e[0]), right = static_cast<int>(e[1]), top = static_cast<int>(e[2]),
              bottom = static_cast<int>(e[3]);
    return TFrame{place->dst_x - left, place->dst_y - top, size->width + left + right, size->height + top + bottom};
}

// Looks at least once, even with no patience. On timeout it returns the last frame seen although
// `done` rejected it, so callers must check the result themselves; it is empty only if no frame
// was ever found.
std::optional<TFrame> TX11Desktop::WaitForFrame(const std::string& title,
                                                const std::function<bool(const TFrame&)>& done,
                                                std::chrono::milliseconds patience) const
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::optional<TFrame> last;
    for (;;) {
        if (const auto frame = FrameOf(title)) {
            last = frame;
            if (done(*frame))
                return last;
        }
        if (std::chrono::steady_clock::now() > deadline)
            return last;
        std::this_thread::sleep_for(5ms);
    }
}

}  // namespace Brivex::Testing
