/*
 * Reads help from a widget's dynamic properties and climbs the parent chain to the first widget
 * that has some; both walks share OwnHelp, so F1 and a click agree on what counts.
 */
#include "HelpRouting.hpp"

#include "Varnel.WidgetHelp.hpp"

#include <QWidget>

namespace Varnel::HelpRouting {

using Varnel::WidgetHelp::ContextProperty;
using Varnel::WidgetHelp::KeywordProperty;

std::optional<THelp> OwnHelp(const QWidget& widget)
{
    if (QString keyword = widget.property(KeywordProperty).toString(); !keyword.isEmpty())
        return THelp{0, std::move(keyword)};
    if (const int context = widget.property(ContextProperty).toInt(); context != 0)
        return THelp{context, {}};
    return std::nullopt;
}

std::optional<THelp> HelpFor(const QWidget& widget)
{
    for (const QWidget* w = &widget; w; w = w->parentWidget())
        if (auto help = OwnHelp(*w))
            return help;
    return std::nullopt;
}

std::optional<THelp> WhatsThisHelpFor(const QWidget& widget)
{
    // Qt looks for a text within the clicked widget's window only.
    bool textsShown = true;
    for (const QWidget* w = &widget; w; w = w->parentWidget()) {
        if (auto help = OwnHelp(*w))
            return help;
        if (textsShown && !w->whatsThis().isEmpty())
            return std::nullopt;
        // Cleared only after the window itself was looked at: a text on a dialog still counts,
        // while one on the window behind it no longer stops the climb.
        textsShown = textsShown && !w->isWindow();
    }
    return std::nullopt;
}

}  // namespace Varnel::HelpRouting
