#include "Translations.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace Brivex {

namespace {

// One of each at a time; a later call replaces them.
std::unique_ptr<QTranslator> Own;
std::unique_ptr<QTranslator> Toolkit;

void Installed(std::unique_ptr<QTranslator>& slot, std::unique_ptr<QTranslator> next)
{
    if (slot)
        QCoreApplication::removeTranslator(slot.get());
    slot = std::move(next);
    if (slot)
        QCoreApplication::installTranslator(slot.get());
}

}  // namespace

bool InstallTranslations(const QLocale& locale, const QString& folder)
{
    auto own = std::make_unique<QTranslator>();
    // The source texts are English without plural forms: English is a translation too.
    const bool found = own->load(locale, "brivex", "_", folder) || own->load("brivex_en", folder);
    Installed(Own, found ? std::move(own) : nullptr);

    auto toolkit = std::make_unique<QTranslator>();
    const bool qtFound = toolkit->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    Installed(Toolkit, qtFound ? std::move(toolkit) : nullptr);

    QGuiApplication::setLayoutDirection(locale.textDirection());
    return found;
}

QString TranslationsBeside(const QString& programPath)
{
    // A package may link the program from another folder (Pellbrook's
    // Redist/Brivex.exe); the translations are beside the file itself.
    const QString program = QFileInfo(programPath).canonicalFilePath();
    return QFileInfo(program.isEmpty() ? programPath : program).absoluteDir().filePath("translations");
}

}  // namespace Brivex
