// Whose help a key or a click shows: the widget's own, or that of the nearest
// widget above it that has some. A dialog's parent is the window it belongs
// to, so a dialog without help of its own shows that window's.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace Varnel::HelpRouting {

struct THelp {
    int Context = 0;
    QString Keyword;  // when not empty, the help is this keyword's
};

// The widget's own help: a keyword that is not empty, or else a context other
// than 0. A form designer may have given both; the keyword wins.
std::optional<THelp> OwnHelp(const QWidget& widget);
// What F1 shows with the focus on `widget`; none where neither it nor any
// widget above it has help.
std::optional<THelp> HelpFor(const QWidget& widget);
// What a click on `widget` shows in "What's This?" mode: as F1, unless a What's
// This text of Qt's own stands nearer in the same window, which Qt then shows;
// none then.
std::optional<THelp> WhatsThisHelpFor(const QWidget& widget);

}  // namespace Varnel::HelpRouting
