/*
 * Each setter first removes the other property, which an invalid QVariant does, so that it leaves
 * one kind of help at most.
 */
#include "Varnel.WidgetHelp.hpp"

#include <QWidget>

namespace Varnel::WidgetHelp {

void SetHelpContext(QWidget* widget, int context)
{
    widget->setProperty(KeywordProperty, QVariant());
    widget->setProperty(ContextProperty, context);
}

void SetHelpKeyword(QWidget* widget, const QString& keyword)
{
    widget->setProperty(ContextProperty, QVariant());
    widget->setProperty(KeywordProperty, keyword);
}

}  // namespace Varnel::WidgetHelp
