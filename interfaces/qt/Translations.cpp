#include "Translations.hpp"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

// Qt's resource initialiser must be named outside any namespace, the unnamed
// one too; calling it also makes a static link keep the resource's object.
static void InitResource() { Q_INIT_RESOURCE(varnel_help_widgets_translations); }

namespace Varnel::Translations {

void InstallForApplication()
{
    // Owned by the application, so gone with it.
    static QPointer<QTranslator> installed;
    if (installed || !QCoreApplication::instance())
        return;
    InitResource();
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(), QStringLiteral("varnel-help-widgets"), QStringLiteral("_"),
                         QStringLiteral(":/varnel/translations")))
        QCoreApplication::installTranslator(translator);
    installed = translator;
}

}  // namespace Varnel::Translations
