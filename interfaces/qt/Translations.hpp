// The layer's words in the user's language: the translations are built into
// the library, so that an application needs no file of ours beside it.
#pragma once

namespace Varnel::Translations {

// Installs the translation for the default locale (QLocale()) into the
// application, once while the application lives.
void InstallForApplication();

}  // namespace Varnel::Translations
