#include "WindowCascade.hpp"

namespace Brivex {

namespace {

// Two frames this close look like one: the one below cannot be seen.
constexpr int SamePlace = 8;

bool Taken(const QPoint& at, const QList<QPoint>& taken)
{
    for (const QPoint& other : taken)
        if ((other - at).manhattanLength() <= SamePlace)
            return true;
    return false;
}

}  // namespace

QPoint CascadedPosition(QPoint wanted, QSize size, const QList<QPoint>& taken, const QRect& available, int step)
{
    QPoint at = wanted;
    // As many steps as there are windows, at most: then a free place was found.
    for (qsizetype tries = 0; tries <= taken.size() && Taken(at, taken); ++tries) {
        at += QPoint(step, step);
        if (!available.isEmpty() && !available.contains(QRect(at, size)))
            at = available.topLeft() + QPoint(step, step) * int(tries);
    }
    return at;
}

}  // namespace Brivex
