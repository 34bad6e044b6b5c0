// The icons of the window's actions: the desktop theme's icon of the usual
// name where the desktop has a theme, and otherwise one drawn here, so that a
// bare desktop shows every tool too. Drawn icons take the palette's text
// colour (readable in a dark appearance), are sharp at any scale, and those
// that point somewhere point the other way in a right-to-left layout.
#pragma once

#include <QIcon>

namespace Brivex {

enum class TActionIcon {
    Back,
    Forward,
    Home,
    PreviousPage,
    NextPage,
    Pane,
    Print,
    PrintPreview,
    ExportPdf,
    Find,
    ZoomIn,
    ZoomOut,
    ZoomReset,
    Bookmark,
};

QIcon ActionIcon(TActionIcon icon);

// The drawn icon alone, without asking the theme.
QIcon DrawnActionIcon(TActionIcon icon);

}  // namespace Brivex
