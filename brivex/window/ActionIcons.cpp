/*
 * Supplies the icon for a viewer action, from the desktop's icon theme or from line drawings made
 * here. ActionIcon chooses a theme name through ThemeNames and passes Qt a drawn icon as the
 * fallback for a name the theme lacks. A drawn icon is a QIcon around TDrawnIconEngine, which fits
 * a 16 x 16 grid into the requested rectangle and lets Draw stroke the shape on it. The theme name
 * is settled when ActionIcon is called, while the engine reads palette and layout direction at
 * each paint, so a drawn icon can follow a later change of either.
 */
#include "ActionIcons.hpp"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>

namespace Brivex {

namespace {

// Both pointers refer to string literals, so nothing here is owned or freed.
struct TIconNames {
    const char* LeftToRight;
    const char* RightToLeft;  // the same where the icon points nowhere
};

// Back and Forward swap names between the two directions, because a theme's "go-previous" is taken
// to point left whatever the layout.
TIconNames ThemeNames(TActionIcon icon)
{
    switch (icon) {
    case TActionIcon::Back:
        return {"go-previous", "go-next"};
    case TActionIcon::Forward:
        return {"go-next", "go-previous"};
    case TActionIcon::Home:
        return {"go-home", "go-home"};
    case TActionIcon::PreviousPage:
        return {"go-up", "go-up"};
    case TActionIcon::NextPage:
        return {"go-down", "go-down"};
    case TActionIcon::Pane:
        return {"view-list-tree", "view-list-tree"};
    case TActionIcon::Print:
        return {"document-print", "document-print"};
    case TActionIcon::PrintPreview:
        return {"document-print-preview", "document-print-preview"};
    case TActionIcon::ExportPdf:
        return {"document-export", "document-export"};
    case TActionIcon::Find:
        return {"edit-find", "edit-find"};
    case TActionIcon::ZoomIn:
        return {"zoom-in", "zoom-in"};
    case TActionIcon::ZoomOut:
        return {"zoom-out", "zoom-out"};
    case TActionIcon::ZoomReset:
        return {"zoom-original", "zoom-original"};
    case TActionIcon::Bookmark:
        return {"bookmark-new", "bookmark-new"};
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return {"", ""};
}

// The page icons are left out because they point up and down, which a right-to-left layout does
// not change.
bool PointsSomewhere(TActionIcon icon) { return icon == TActionIcon::Back || icon == TActionIcon::Forward; }

// Shapes on a 16 x 16 grid, stroked in the pen the painter holds.
void DrawArrow(QPainter& p, bool left)
{
    // The two directions mirror each other about x = 8: a tip at 2.5 becomes 16 - 2.5 = 13.5, and
    // the barbs' ends at 8.5 become 7.5.
    const double tip = left ? 2.5 : 13.5;
    const double back = left ? 8.5 : 7.5;
    p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
    p.drawPolyline(QPolygonF({QPointF(back, 2.5), QPointF(tip, 8), QPointF(back, 13.5)}));
}

// The page stays put and the arrow runs beside it at x = 12.5. Here y is the tip and stem the
// tail: down goes from 7.5 to 14.5 and up the reverse, with the barbs ending 2 units behind the
// tip, at 12.5 or 9.5.
void DrawPageArrow(QPainter& p, bool down)
{
    p.drawRect(QRectF(2.5, 1.5, 8, 11));
    const double y = down ? 14.5 : 7.5;
    const double stem = down ? 7.5 : 14.5;
    p.drawLine(QPointF(12.5, stem), QPointF(12.5, y));
    p.drawPolyline(QPolygonF({QPointF(10.5, down ? 12.5 : 9.5), QPointF(12.5, y), QPointF(14.5, down ? 12.5 : 9.5)}));
}

void DrawPrinter(QPainter& p)
{
    p.drawRect(QRectF(4.5, 1.5, 7, 4));                    // the paper going in
    p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1.5, 1.5);  // the body
    p.drawRect(QRectF(4.5, 9.5, 7, 5));                    // the sheet coming out
    p.drawLine(QPointF(6, 12), QPointF(10, 12));
}

// The handle starts at 0.72 of the radius along both axes, just outside the rim, which a diagonal
// crosses at about 0.707. It ends at a fixed corner, so the centre must have equal x and y, as the
// callers' centres do, for the handle to run at 45 degrees.
void DrawMagnifier(QPainter& p, const QPointF& centre, double radius)
{
    p.drawEllipse(centre, radius, radius);
    p.drawLine(centre + QPointF(radius * 0.72, radius * 0.72), QPointF(14.5, 14.5));
}

// Expects the painter to be scaled to the grid already, with its pen set and no brush: the
// outlines overlap in places, and a fill would hide what was drawn first.
void Draw(QPainter& p, TActionIcon icon, bool rightToLeft)
{
    switch (icon) {
    case TActionIcon::Back:
        DrawArrow(p, !rightToLeft);
        break;
    case TActionIcon::Forward:
        DrawArrow(p, rightToLeft);
        break;
    case TActionIcon::Home:
        p.drawPolyline(QPolygonF({QPointF(1.5, 8), QPointF(8, 1.5), QPointF(14.5, 8)}));
        // The walls are left open at the top, where the roof stroked before them closes the shape.
        p.drawPolyline(QPolygonF({QPointF(3.5, 6.5), QPointF(3.5, 14.5), QPointF(12.5, 14.5), QPointF(12.5, 6.5)}));
        p.drawRect(QRectF(6.5, 9.5, 3, 5));
        break;
    case TActionIcon::PreviousPage:
        DrawPageArrow(p, false);
        break;
    case TActionIcon::NextPage:
        DrawPageArrow(p, true);
        break;
    case TActionIcon::Pane: {
        p.drawRect(QRectF(1.5, 2.5, 13, 11));
        // The tree pane moves to the other side in a right-to-left layout: the divider goes from
        // 5.5 to 16 - 5.5 = 10.5. This applies to the drawn icon alone, as the theme name for Pane
        // is the same both ways.
        const double divider = rightToLeft ? 10.5 : 5.5;
        p.drawLine(QPointF(divider, 2.5), QPointF(divider, 13.5));
        const double from = rightToLeft ? 11.8 : 2.8;
        for (const double y : {5.5, 8.0, 10.5})
            p.drawLine(QPointF(from, y), QPointF(from + 1.5, y));
        break;
    }
    case TActionIcon::Print:
        DrawPrinter(p);
        break;
    case TActionIcon::PrintPreview:
        p.drawRect(QRectF(1.5, 1.5, 9, 12));
        // The lens spans 6.5 to 12.5 on both axes and so overlaps the page's lower right corner,
        // whose edges stay visible through it.
        DrawMagnifier(p, QPointF(9.5, 9.5), 3);
        break;
    case TActionIcon::ExportPdf:
        // A page with a folded corner and an arrow leaving it.
        p.drawPolyline(QPolygonF({QPointF(9.5, 14.5), QPointF(1.5, 14.5), QPointF(1.5, 1.5), QPointF(7.5, 1.5),
                                  QPointF(10.5, 4.5), QPointF(10.5, 6.5)}));
        p.drawPolyline(QPolygonF({QPointF(7.5, 1.5), QPointF(7.5, 4.5), QPointF(10.5, 4.5)}));
        p.drawLine(QPointF(6.5, 10.5), QPointF(14.5, 10.5));
        p.drawPolyline(QPolygonF({QPointF(12, 8), QPointF(14.5, 10.5), QPointF(12, 13)}));
        break;
    case TActionIcon::Find:
        DrawMagnifier(p, QPointF(6.5, 6.5), 4.5);
        break;
    case TActionIcon::ZoomIn:
        DrawMagnifier(p, QPointF(6.5, 6.5), 4.5);
        p.drawLine(QPointF(4.5, 6.5), QPointF(8.5, 6.5));
        p.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 8.5));
        break;
    case TActionIcon::ZoomOut:
        DrawMagnifier(p, QPointF(6.5, 6.5), 4.5);
        p.drawLine(QPointF(4.5, 6.5), QPointF(8.5, 6.5));
        break;
    case TActionIcon::ZoomReset:
        DrawMagnifier(p, QPointF(6.5, 6.5), 4.5);
        p.drawLine(QPointF(5.5, 5), QPointF(6.5, 4.5));
        p.drawLine(QPointF(6.5, 4.5), QPointF(6.5, 8.5));
        break;
    case TActionIcon::Bookmark:
        // The point at (8, 10.5) cuts the notch into the ribbon's foot; drawPolygon joins the last
        // point to the first.
        p.drawPolygon(QPolygonF(
            {QPointF(3.5, 1.5), QPointF(12.5, 1.5), QPointF(12.5, 14.5), QPointF(8, 10.5), QPointF(3.5, 14.5)}));
        break;
    }
}

// Paints one icon at whatever size and pixel ratio it is asked for.
class TDrawnIconEngine : public QIconEngine {
public:
    explicit TDrawnIconEngine(TActionIcon icon) : FIcon(icon) {}

    // Leaves the on/off state unused, so a checked action has the same drawing as an unchecked
    // one.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const QPalette palette = QApplication::palette();
        QColor ink = palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                   mode == QIcon::Selected ? QPalette::HighlightedText : QPalette::WindowText);
        // The caller's painter gets its transform, pen, brush and hints back at the restore below.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const double side = std::min(rect.width(), rect.height());
        // Centres the square in the rectangle and must come before the scaling, as the offset is
        // in the rectangle's units. A 24 x 16 rectangle gives side 16 and a shift of 4 to the
        // right.
        painter->translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
        painter->scale(side / 16.0, side / 16.0);
        // The pen width is in grid units and grows with the icon: 1.4 at side 16, 2.8 at side 32.
        painter->setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        Draw(*painter, FIcon, QGuiApplication::layoutDirection() == Qt::RightToLeft);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new QPixmap has undefined contents, so without this the background could show garbage.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine* clone() const override { return new TDrawnIconEngine(FIcon); }
    QString key() const override { return QStringLiteral("BrivexDrawn"); }

private:
    TActionIcon FIcon;
};

}  // namespace

// QIcon takes ownership of the engine, so the bare new needs no matching delete.
QIcon DrawnActionIcon(TActionIcon icon) { return QIcon(new TDrawnIconEngine(icon)); }

QIcon ActionIcon(TActionIcon icon)
{
    // Where the desktop names no theme, the theme is the common fallback one,
    // which holds applications' own icons rather than actions'; asking it for
    // a name it lacks walks its folders, about a millisecond a name, and a
    // window asks for all of them before its first page is on the screen.
    if (const QString theme = QIcon::themeName(); theme.isEmpty() || theme == QLatin1String("hicolor"))
        return DrawnActionIcon(icon);
    const TIconNames names = ThemeNames(icon);
    const bool rightToLeft = QGuiApplication::layoutDirection() == Qt::RightToLeft && PointsSomewhere(icon);
    return QIcon::fromTheme(QString::fromLatin1(rightToLeft ? names.RightToLeft : names.LeftToRight),
                            DrawnActionIcon(icon));
}

}  // namespace Brivex
