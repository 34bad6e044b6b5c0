// Where a top-level window's outer frame is on the desktop, title bar and
// border included, in device pixels of the virtual desktop. On X11 from the X
// server itself, exact at any scale factor where Qt's logical coordinates are
// rounded: the frame an X11 window manager puts around a window, how thick it
// is, asked for before the window is mapped where the window manager can say
// it, and the client geometry that puts the frame where it must go. Qt knows
// the frame only once the window is mapped, which is too late for a first
// placement that must be exact.
#pragma once

#include "Desktop.Types.hpp"

#include <QAbstractNativeEventFilter>
#include <QWindow>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;
struct xcb_connection_t;

namespace Desktop::Frame {

using Desktop::Types::TDeviceRect;

// True where the window system does not let programs know or choose where
// their windows are (Wayland).
bool WindowSystemPlacesWindows();

// None where the window system does not say (Wayland) or the window is not shown.
std::optional<TDeviceRect> FrameOf(const QWidget& window);

struct TFrameExtents {
    std::int32_t Left = 0;
    std::int32_t Right = 0;
    std::int32_t Top = 0;
    std::int32_t Bottom = 0;

    // The frame around a client area; the client area inside a frame, at
    // least a pixel wide and high.
    TDeviceRect Around(const TDeviceRect& client) const;
    TDeviceRect Inside(const TDeviceRect& frame) const;
};

// Talks to the X server the application runs on; none where it runs on another
// window system.
class TX11Frame {
public:
    static std::optional<TX11Frame> OfThisApplication();

    // The extents the window manager announced for `window`; none while it has
    // not. A display without a window manager frames nothing.
    std::optional<TFrameExtents> Extents(WId window) const;
    // For a window that is not mapped: asks the window manager for its extents
    // and waits for the answer up to `patience`; none when it cannot say.
    std::optional<TFrameExtents> AskExtents(WId window, std::chrono::milliseconds patience) const;
    // The client area's place on the desktop.
    std::optional<TDeviceRect> ClientGeometry(WId window) const;
    // Moves and sizes the client area to the device pixel. Qt asks the window
    // manager for sizes in steps of whole logical pixels, which at a scale
    // factor such as 1.5 makes every odd device size unreachable; that request
    // is withdrawn first.
    void SetClientGeometry(WId window, const TDeviceRect& client) const;
    // Whether the window manager keeps windows above others on request.
    bool KeepsWindowsOnTop() const;
    // Asks the window manager to keep a mapped window above others, or no
    // longer; Qt would unmap and map the window again to change that.
    void SetAbove(WId window, bool above) const;
    // Whether `message` (an xcb event) says that `window` has new extents.
    bool AnnouncesExtents(void* message, WId window) const;

private:
    TX11Frame(xcb_connection_t* connection, std::uint32_t root);
    bool HasWindowManager() const;
    bool WindowManagerSupports(std::uint32_t atom) const;
    std::uint32_t Atom(const char* name) const;

    xcb_connection_t* FConnection;
    std::uint32_t FRoot;
    std::uint32_t FFrameExtents;
};

// Calls `announced` whenever the window manager announces new extents for `window`.
class TFrameExtentsWatch : public QAbstractNativeEventFilter {
public:
    TFrameExtentsWatch(const TX11Frame& frame, WId window, std::function<void()> announced);
    ~TFrameExtentsWatch() override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    TX11Frame FFrame;
    WId FWindow;
    std::function<void()> FAnnounced;
};

}  // namespace Desktop::Frame
