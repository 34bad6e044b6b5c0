/*
 * Measuring and placing share one walk over the items, so the height reported for a width matches
 * the lines setGeometry then makes.
 */
#include "FlowLayout.hpp"

#include <QWidget>

#include <algorithm>

namespace Brivex {

TFlowLayout::~TFlowLayout()
{
    // The null that takeAt gives for the emptied list ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

QLayoutItem* TFlowLayout::takeAt(int index)
{
    return index >= 0 && index < FItems.size() ? FItems.takeAt(index) : nullptr;
}

QSize TFlowLayout::minimumSize() const
{
    QSize widest;
    for (const QLayoutItem* item : FItems)
        if (!item->isEmpty())
            widest = widest.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return widest + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void TFlowLayout::setGeometry(const QRect& area)
{
    QLayout::setGeometry(area);
    Arrange(area, true);
}

int TFlowLayout::Arrange(const QRect& area, bool place) const
{
    const QRect inside = area.marginsRemoved(contentsMargins());
    const int gap = spacing() >= 0 ? spacing() : 6;
    int x = inside.x(), y = inside.y(), lineHeight = 0;
    for (QLayoutItem* item : FItems) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // The first item of a line never wraps, however wide. With 100 pixels inside and a gap of
        // 6, after an item of 60 one of 34 ends at exactly 100 and stays, while one of 35 wraps.
        if (x > inside.x() && x + size.width() > inside.right() + 1) {
            x = inside.x();
            y += lineHeight + gap;
            lineHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), QSize(std::min(size.width(), inside.width()), size.height())));
        x += size.width() + gap;
        lineHeight = std::max(lineHeight, size.height());
    }
    // y started below the top margin, so the difference already counts it.
    return y + lineHeight - area.y() + contentsMargins().bottom();
}

}  // namespace Brivex
