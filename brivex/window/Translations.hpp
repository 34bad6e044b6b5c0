// The viewer in the reader's language: its own translations (English among
// them, for its plural forms), Qt's for the toolkit's dialogs and buttons, and
// the layout direction of the language, right to left where it is written so.
#pragma once

#include <QLocale>
#include <QString>

namespace Brivex {

// Installs the translations for `locale` from `folder` (brivex_<language>.qm)
// and Qt's own, replacing those installed before; English where the viewer
// has no translation for the language. False when not even English was found.
bool InstallTranslations(const QLocale& locale, const QString& folder);

// Where the program's translations are: "translations" beside it, through
// any symbolic link to it.
QString TranslationsBeside(const QString& programPath);

}  // namespace Brivex
