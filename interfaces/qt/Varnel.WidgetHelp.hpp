// The help a widget carries for F1 and "What's This?": a context number or a
// keyword (a topic with an optional "#anchor"), given in one line. It is kept
// on the widget as a dynamic property, so that a form made in a designer can
// give it too: varnelHelpContext (a number) or varnelHelpKeyword (a string).
#pragma once

#include <QString>

class QWidget;

namespace Varnel::WidgetHelp {

inline constexpr char ContextProperty[] = "varnelHelpContext";
inline constexpr char KeywordProperty[] = "varnelHelpKeyword";

// Context help with `context`; 0 leaves the widget without help of its own.
// A keyword it had is dropped.
void SetHelpContext(QWidget* widget, int context);
// Keyword help with `keyword`; an empty one leaves the widget without help of
// its own. A context it had is dropped.
void SetHelpKeyword(QWidget* widget, const QString& keyword);

}  // namespace Varnel::WidgetHelp
