#include "WindowPlacer.hpp"

#include "Desktop.Frame.hpp"
#include "Desktop.Pixels.hpp"

#include <QCursor>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <cmath>
#include <utility>

namespace Brivex {

namespace {

// Written the instance's one way to standard error (WindowModule.cpp).
Q_LOGGING_CATEGORY(PlacementLog, "varnel.brivex.placement")

using namespace std::chrono_literals;
using Desktop::Frame::TFrameExtents;
using Desktop::Frame::TFrameExtentsWatch;
using Desktop::Frame::TX11Frame;
using Desktop::Frame::WindowSystemPlacesWindows;
using Desktop::Pixels::DeviceScreens;
using Desktop::Pixels::Logical;

// How long a first placement waits for the window manager to say how thick
// its frame will be; a window manager that answers does so within a few
// milliseconds, and one that does not gets its frame corrected once mapped.
constexpr auto ExtentsPatience = 200ms;

}  // namespace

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

std::optional<TDeviceRect> TWindowPlacer::Frame() const { return Desktop::Frame::FrameOf(FWindow); }

bool TWindowPlacer::WherePlaced() const
{
    const auto frame = Frame();
    return frame && FPlaced && *frame == *FPlaced;
}

void TWindowPlacer::Report(const QString& why)
{
    // On standard error once per run, in the window each time it matters.
    static QStringList told;
    if (!told.contains(why)) {
        told.append(why);
        qCWarning(PlacementLog).noquote() << why;
    }
    FTellUser(why);
}

TWindowSize TWindowPlacer::Smallest(const TFrameExtents& extents) const
{
    const QScreen* screen = FWindow.screen();
    const double scale = screen && screen->devicePixelRatio() > 0 ? screen->devicePixelRatio() : 1;
    const QSize client = FWindow.minimumSizeHint().expandedTo(FWindow.minimumSize());
    return {client.width() + int(std::ceil((extents.Left + extents.Right) / scale)),
            client.height() + int(std::ceil((extents.Top + extents.Bottom) / scale))};
}

void TWindowPlacer::FitOnScreen()
{
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = FWindow.screen();
    if (!screen)
        return;
    TFrameExtents extents;
    if (const auto x11 = TX11Frame::OfThisApplication())
        extents = x11->AskExtents(FWindow.winId(), ExtentsPatience).value_or(TFrameExtents{});
    // The frame in Qt's pixels, rounded up: the window stays inside.
    const double scale = screen->devicePixelRatio() > 0 ? screen->devicePixelRatio() : 1;
    const QSize frame(int(std::ceil((extents.Left + extents.Right) / scale)),
                      int(std::ceil((extents.Top + extents.Bottom) / scale)));
    const QSize room = screen->availableGeometry().size() - frame;
    if (room.isValid())
        FWindow.resize(FWindow.size().boundedTo(room));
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
    const TDeviceRect current = frameExtents.Around(x11.ClientGeometry(window).value_or(TDeviceRect{}));
    FPlaced = FrameOnScreen(FPlacement, {current.Width, current.Height}, DeviceScreens(), Smallest(frameExtents));
    const TDeviceRect target = frameExtents.Inside(*FPlaced);
    qCDebug(PlacementLog, "frame asked for at %d,%d, placed at %d,%d %dx%d (frame extents %d,%d,%d,%d%s)", FPlacement.X,
            FPlacement.Y, target.Left, target.Top, target.Width, target.Height, frameExtents.Left, frameExtents.Right,
            frameExtents.Top, frameExtents.Bottom, extents ? "" : ", not known yet");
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
    const TDeviceRect current = Desktop::Pixels::Device(FWindow.frameGeometry(), FWindow.screen());
    const QSize margins = FWindow.frameGeometry().size() - FWindow.size();
    const QSize least = FWindow.minimumSizeHint().expandedTo(FWindow.minimumSize()) + margins;
    const QRect frame = Logical(
        FrameOnScreen(FPlacement, {current.Width, current.Height}, DeviceScreens(), {least.width(), least.height()}));
    FWindow.resize(frame.size() - margins);
    FWindow.move(frame.topLeft());
    // In the terms Frame() answers in.
    FPlaced = Desktop::Pixels::Device(frame, FWindow.screen());
}

}  // namespace Brivex
