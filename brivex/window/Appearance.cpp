/*
 * Switches the application's palette between the desktop's own, a light one and a dark one.
 * ApplyAppearance remembers the desktop palette at its first call and uses IsDark to keep it
 * whenever it already suits the choice. That first call therefore has to come after the
 * QApplication exists and before other code replaces the palette.
 */
#include "Appearance.hpp"

#include <QApplication>
#include <QStyle>

#include <optional>

namespace Brivex {

namespace {

QPalette DarkPalette()
{
    QPalette palette;
    const QColor window(0x30, 0x30, 0x33), base(0x1e, 0x1e, 0x20), text(0xe8, 0xe8, 0xe8), muted(0x80, 0x80, 0x80);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, muted);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    // The bevel shades derive from the window colour and keep their order from Light down to Dark:
    // its brightest channel, 51, becomes about 76 at lighter(150) and 34 at darker(150).
    palette.setColor(QPalette::Light, window.lighter(150));
    palette.setColor(QPalette::Midlight, window.lighter(125));
    palette.setColor(QPalette::Mid, window.darker(125));
    palette.setColor(QPalette::Dark, window.darker(150));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0x3d, 0x7e, 0xd6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    palette.setColor(QPalette::LinkVisited, QColor(0xc5, 0x8a, 0xf9));
    // Setting a role without a group fills all groups, so these disabled colours must come after
    // the general ones or they would be overwritten.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, muted);
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    return palette;
}

}  // namespace

// Judges by the background of text fields: DarkPalette's base has a lightness of about 0.12, a
// white one 1.0.
bool IsDark(const QPalette& palette) { return palette.color(QPalette::Base).lightnessF() < 0.5; }

void ApplyAppearance(TAppearance appearance)
{
    // The desktop's palette, as the viewer found it before choosing one of its own.
    static const QPalette desktop = QApplication::palette();
    switch (appearance) {
    case TAppearance::System:
        QApplication::setPalette(desktop);
        break;
    case TAppearance::Light:
        QApplication::setPalette(IsDark(desktop) ? QApplication::style()->standardPalette() : desktop);
        break;
    case TAppearance::Dark:
        QApplication::setPalette(IsDark(desktop) ? desktop : DarkPalette());
        break;
    }
    // The widgets take the new palette from events still to come; pages
    // recoloured next read it from them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
}

}  // namespace Brivex
