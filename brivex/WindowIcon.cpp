/*
 * Paints the icon afresh for each of six sizes and gathers the pixmaps in one QIcon, so that Qt
 * seldom has to scale.
 */
#include "WindowIcon.hpp"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace Brivex {

QIcon ViewerIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x23, 0x4a, 0x7a));
        painter.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        QFont font;
        font.setBold(true);
        // Integer arithmetic, in proportion to the square: 16 gives 12 pixels, 128 gives 96.
        font.setPixelSize(size * 3 / 4);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("?"));
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace Brivex
