// Puts a help window's outer frame where a request asks: the requested frame is
// in device pixels of the virtual desktop, kept on screen (WindowPlacement.hpp)
// and turned into this window system's terms. On X11 the frame is exact from the
// first placement on; where the window system places windows itself (Wayland),
// the user is told so once.
#pragma once

#include "ViewerRequest.hpp"
#include "WindowPlacement.hpp"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace Desktop::Frame {
struct TFrameExtents;
class TFrameExtentsWatch;
class TX11Frame;
}  // namespace Desktop::Frame

namespace Brivex {

class TWindowPlacer {
public:
    // `tellUser` shows a notice in the window.
    TWindowPlacer(QWidget& window, std::function<void(const QString&)> tellUser);
    ~TWindowPlacer();
    TWindowPlacer(const TWindowPlacer&) = delete;
    TWindowPlacer& operator=(const TWindowPlacer&) = delete;

    // Shows the window where `placement` puts it, on top of others when asked.
    void Place(const TPlacement& placement);
    // For a window not shown yet that the window system will place: its size
    // made to fit, frame and all, in the free area of the screen it will
    // open on (where the mouse is).
    void FitOnScreen();
    // Where the window's outer frame is, in the terms of a placement; none
    // while it is hidden or where the window system does not say.
    std::optional<TDeviceRect> Frame() const;
    // Whether the frame is where the last placement put it: nobody has moved
    // or resized the window since.
    bool WherePlaced() const;

private:
    void PlaceOnX11(const Desktop::Frame::TX11Frame& x11);
    // The least frame the window can have, in its screen's logical pixels.
    TWindowSize Smallest(const Desktop::Frame::TFrameExtents& extents) const;
    void PlaceThroughQt();
    // Tells the user what the window system does not allow.
    void Report(const QString& why);

    QWidget& FWindow;
    std::function<void(const QString&)> FTellUser;
    TPlacement FPlacement;
    std::optional<TDeviceRect> FPlaced;  // the frame the last placement chose
    // Set while the window manager has not yet said how thick its frame is.
    bool FAwaitingExtents = false;
    std::unique_ptr<Desktop::Frame::TFrameExtentsWatch> FExtentsWatch;
};

}  // namespace Brivex
