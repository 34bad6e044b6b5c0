/*
 * Paints one picture at three sizes and gathers them in a QIcon, which picks the pixmap nearest to
 * what is asked for.
 */
#include "WindowIcon.hpp"

#include <QPainter>
#include <QPixmap>

namespace Brivex {

QIcon ViewerIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x23, 0x4a, 0x7a));
        painter.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        painter.setBrush(Qt::white);
        const double unit = size / 16.0;
        // At size 32 a unit is 2: bars start at y 7, 12, 17 and 22, the last 12 wide instead of
        // 20.
        for (int line = 0; line < 4; ++line)
            painter.drawRect(QRectF(3 * unit, (3.5 + 2.5 * line) * unit, (line == 3 ? 6 : 10) * unit, 1.2 * unit));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace Brivex
