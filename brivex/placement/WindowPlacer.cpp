#include "WindowPlacer.hpp"

#include "X11Frame.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <utility>

namespace Brivex {

namespace {

using namespace std::chrono_literals;

// How long a first placement waits for the window manager to say how thick
// its frame will be; a window manager that answers does so within a few
// milliseconds, and one that does not gets its frame corrected once mapped.
constexpr auto ExtentsPatience = 200ms;

// Qt keeps a screen's top-left corner where it is in device pixels and scales
// the rest of the screen around it.
int ToDevice(int logical, int origin, qreal scale)
{
    return origin + static_cast<int>(std::lround((logical - origin) * scale));
}
int ToLogical(int device, int origin, qreal scale)
{
    return origin + static_cast<int>(std::lround((device - origin) / scale));
}

QScreen* ScreenOfDevicePoint(int x, int y)
{
    QScreen* nearest = QGuiApplication::primaryScreen();
    long long best = -1;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect whole = screen->geometry();
        const qreal scale = screen->devicePixelRatio();
        const long long right = ToDevice(whole.x() + whole.width(), whole.x(), scale);
        const long long bottom = ToDevice(whole.y() + whole.height(), whole.y(), scale);
        const long long dx = x < whole.x() ? whole.x() - x : std::max(0LL, x - right + 1);
        const long long dy = y < whole.y() ? whole.y() - y : std::max(0LL, y - bottom + 1);
        if (best < 0 || dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = screen;
        }
    }
    return nearest;
}

QRect Logical(const TDeviceRect& device)
{
    QScreen* screen = ScreenOfDevicePoint(device.Left, device.Top);
    if (!screen)
        return QRect(device.Left, device.Top, device.Width, device.Height);
    const QPoint origin = screen->geometry().topLeft();
    const qreal scale = screen->devicePixelRatio();
    const QPoint topLeft(ToLogical(device.Left, origin.x(), scale), ToLogical(device.Top, origin.y(), scale));
    const QPoint bottomRight(ToLogical(device.Left + device.Width, origin.x(), scale),
                             ToLogical(device.Top + device.Height, origin.y(), scale));
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

TDeviceRect Device(const QRect& logical, const QScreen& screen)
{
    const QPoint origin = screen.geometry().topLeft();
    const qreal scale = screen.devicePixelRatio();
    const int left = ToDevice(logical.x(), origin.x(), scale);
    const int top = ToDevice(logical.y(), origin.y(), scale);
    return {left, top, ToDevice(logical.x() + logical.width(), origin.x(), scale) - left,
            ToDevice(logical.y() + logical.height(), origin.y(), scale) - top};
}

TDeviceRect Inside(const TDeviceRect& frame, const TFrameExtents& extents)
{
    return {frame.Left + extents.Left, frame.Top + extents.Top, std::max(frame.Width - extents.Left - extents.Right, 1),
            std::max(frame.Height - extents.Top - extents.Bottom, 1)};
}

}  // namespace

std::vector<TScreenArea> DeviceScreens()
{
    std::vector<TScreenArea> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back({Device(screen->geometry(), *screen), Device(screen->availableGeometry(), *screen)});
    return screens;
}

bool WindowSystemPlacesWindows() { return QGuiApplication::platformName().startsWith("wayland"); }

TWindowPlacer::TWindowPlacer(QWidget& window, std::function<void(const QString&)> tellUser)
    : FWindow(window), FTellUser(std::move(tellUser))
{
}

TWindowPlacer::~TWindowPlacer() = default;

void TWindowPlacer::Place(const TPlacement& placement)
{
    FPlacement = placement;
    const auto x11 = TX11Frame::OfThisApplication();
    if (placement.StayOnTop != FWindow.windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        if (x11 && FWindow.isVisible()) {
            // Without unmapping: a window mapped again would be framed anew,
            // and its frame would be unknown for a moment.
            x11->SetAbove(FWindow.winId(), placement.StayOnTop);
            FWindow.overrideWindowFlags(FWindow.windowFlags().setFlag(Qt::WindowStaysOnTopHint, placement.StayOnTop));
        } else {
            FWindow.setWindowFlag(Qt::WindowStaysOnTopHint, placement.StayOnTop);  // hides the window
        }
    }
    if (WindowSystemPlacesWindows()) {
        Report(QObject::tr("This window system does not let programs place their windows or keep them on top; the "
                           "help window stays where the window system puts it."));
        FWindow.show();
        return;
    }
    if (x11) {
        PlaceOnX11(*x11);
        if (placement.StayOnTop && !x11->KeepsWindowsOnTop())
            Report(QObject::tr("This window manager does not keep windows on top of others; other windows may cover "
                               "the help window."));
    } else {
        PlaceThroughQt();
    }
}

void TWindowPlacer::Report(const QString& why)
{
    // On standard error once per run, in the window each time it matters.
    static QStringList told;
    if (!told.contains(why)) {
        told.append(why);
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(why));
    }
    FTellUser(why);
}

void TWindowPlacer::PlaceOnX11(const TX11Frame& x11)
{
    const WId window = FWindow.winId();
    const std::optional<TFrameExtents> extents = FWindow.isVisible() ? x11.Extents(window)
                                                                     : x11.AskExtents(window, ExtentsPatience);
    FAwaitingExtents = !extents;
    FExtentsWatch.reset();
    if (FAwaitingExtents) {
        // Placed as if unframed for now; corrected once, when the window
        // manager has framed the window and says how.
        FExtentsWatch = std::make_unique<TFrameExtentsWatch>(x11, window, [this, x11] {
            QMetaObject::invokeMethod(
                &FWindow,
                [this, x11] {
                    if (std::exchange(FAwaitingExtents, false))
                        PlaceOnX11(x11);
                },
                Qt::QueuedConnection);
        });
    }
    const TFrameExtents frameExtents = extents.value_or(TFrameExtents{});
    const TDeviceRect client = x11.ClientGeometry(window).value_or(TDeviceRect{});
    const TWindowSize current{client.Width + frameExtents.Left + frameExtents.Right,
                              client.Height + frameExtents.Top + frameExtents.Bottom};
    const TDeviceRect target = Inside(FrameOnScreen(FPlacement, current, DeviceScreens()), frameExtents);
    // Qt's own idea first, so that it maps the window there; then the exact
    // device pixels, which fractional scale factors cannot express in Qt's terms.
    FWindow.setGeometry(Logical(target));
    FWindow.show();
    x11.SetClientGeometry(window, target);
}

void TWindowPlacer::PlaceThroughQt()
{
    // The frame's extent is known only once the window is shown.
    FWindow.show();
    const QScreen* screen = FWindow.screen();
    const TDeviceRect current = screen ? Device(FWindow.frameGeometry(), *screen)
                                       : TDeviceRect{0, 0, FWindow.frameGeometry().width(),
                                                     FWindow.frameGeometry().height()};
    const QRect frame = Logical(FrameOnScreen(FPlacement, {current.Width, current.Height}, DeviceScreens()));
    const QSize margins = FWindow.frameGeometry().size() - FWindow.size();
    FWindow.resize(frame.size() - margins);
    FWindow.move(frame.topLeft());
}

}  // namespace Brivex
