/*
 * Turns a zoom level into a font size for the page. Keys and Ctrl+wheel both end in Set, which
 * applies, stores and announces a changed level; a new normal font is only applied, at the level
 * in force.
 */
#include "PageZoom.hpp"

#include "ViewerSettings.hpp"

#include <QTextEdit>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace Brivex {

TPageZoom::TPageZoom(QTextEdit& page) : QObject(&page), FPage(page)
{
    // Read before SetNormalFont, which already applies the level.
    FLevel = StoredValue<int>(*UserSettings(), SettingKey::Zoom, 0,
                              [](int level) { return level >= MinLevel && level <= MaxLevel; });
    SetNormalFont(page.font());
    page.viewport()->installEventFilter(this);
}

void TPageZoom::SetNormalFont(const QFont& font)
{
    FNormalFont = font;
    FNormalSize = font.pointSizeF();
    // A font sized in pixels reports a point size of -1.
    FInPixels = FNormalSize <= 0;
    if (FInPixels)
        FNormalSize = font.pixelSize();
    Apply();
}

bool TPageZoom::eventFilter(QObject* watched, QEvent* event)
{
    // The page's own Ctrl+wheel zoom would neither keep to the steps nor be remembered.
    if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers().testFlag(Qt::ControlModifier)) {
            // A purely sideways turn changes nothing but is still swallowed.
            if (const int delta = wheel->angleDelta().y(); delta != 0)
                delta > 0 ? In() : Out();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TPageZoom::Set(int level)
{
    level = std::clamp(level, MinLevel, MaxLevel);
    // At either limit a further step ends here, with nothing stored or announced.
    if (level == FLevel)
        return;
    FLevel = level;
    Apply();
    UserSettings()->setValue(SettingKey::Zoom, FLevel);
    emit LevelChanged(FLevel);
}

void TPageZoom::Apply()
{
    QFont font = FNormalFont;
    // At 12 points, level 3 gives 15.6 and level -5 gives 6.
    const double size = FNormalSize * (1.0 + FLevel / 10.0);
    if (FInPixels)
        font.setPixelSize(std::max(1, int(std::lround(size))));
    else
        font.setPointSizeF(size);
    FPage.setFont(font);
}

}  // namespace Brivex
