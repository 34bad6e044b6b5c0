/*
 * Converts rectangles between Qt's logical coordinates and device pixels, one screen at a time,
 * since each screen has its own origin and scale. Device is told which screen to use, while
 * Logical must find it from the rectangle's top-left corner through ScreenOfDevicePoint. Both
 * convert edges rather than sizes, so rectangles that touch before the conversion on one screen
 * still touch after it.
 */
#include "Desktop.Pixels.hpp"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace Desktop::Pixels {

namespace {

// Qt keeps a screen's top-left corner where it is in device pixels and scales
// the rest of the screen around it.
int ToDevice(int logical, int origin, qreal scale)
{
    // With origin 1920 and scale 1.5, logical 2021 is 101 * 1.5 = 151.5 from the origin, rounded
    // to 152, so device 2072.
    return origin + static_cast<int>(std::lround((logical - origin) * scale));
}
int ToLogical(int device, int origin, qreal scale)
{
    return origin + static_cast<int>(std::lround((device - origin) / scale));
}

QScreen* ScreenOfDevicePoint(int x, int y)
{
    QScreen* nearest = QGuiApplication::primaryScreen();
    // -1 means that no screen has been measured yet.
    long long best = -1;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect whole = screen->geometry();
        const qreal scale = screen->devicePixelRatio();
        const long long right = ToDevice(whole.x() + whole.width(), whole.x(), scale);
        const long long bottom = ToDevice(whole.y() + whole.height(), whole.y(), scale);
        // The distance is 0 inside the screen. `right` lies just outside it, so x equal to `right`
        // is 1 away. On a tie the earlier screen stays.
        const long long dx = x < whole.x() ? whole.x() - x : std::max(0LL, x - right + 1);
        const long long dy = y < whole.y() ? whole.y() - y : std::max(0LL, y - bottom + 1);
        if (best < 0 || dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = screen;
        }
    }
    return nearest;
}

}  // namespace

TDeviceRect Device(const QRect& logical, const QScreen* screen)
{
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    const qreal scale = screen ? screen->devicePixelRatio() : 1.0;
    const int left = ToDevice(logical.x(), origin.x(), scale);
    const int top = ToDevice(logical.y(), origin.y(), scale);
    // The size is the difference of two rounded edges: at scale 1.5 and origin 0, a width of 1 at
    // x 1 runs from 2 to 3 and is 1 wide, not 2.
    return {left, top, ToDevice(logical.x() + logical.width(), origin.x(), scale) - left,
            ToDevice(logical.y() + logical.height(), origin.y(), scale) - top};
}

QRect Logical(const TDeviceRect& device)
{
    QScreen* screen = ScreenOfDevicePoint(device.Left, device.Top);
    // With no screen at all the numbers pass through unscaled.
    if (!screen)
        return QRect(device.Left, device.Top, device.Width, device.Height);
    const QPoint origin = screen->geometry().topLeft();
    const qreal scale = screen->devicePixelRatio();
    const QPoint topLeft(ToLogical(device.Left, origin.x(), scale), ToLogical(device.Top, origin.y(), scale));
    const QPoint bottomRight(ToLogical(device.Left + device.Width, origin.x(), scale),
                             ToLogical(device.Top + device.Height, origin.y(), scale));
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

std::vector<TScreenArea> DeviceScreens()
{
    std::vector<TScreenArea> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back({Device(screen->geometry(), screen), Device(screen->availableGeometry(), screen),
                           screen->devicePixelRatio()});
    return screens;
}

}  // namespace Desktop::Pixels
