// The language of a help file's pages, which search stems words in: the one
// the manifest declares; else the one the pages' lang attributes name; else
// guessed from their text by a language identifier (libexttextcat's n-gram
// models). The guess is made again, the same, from the same pages.
#pragma once

#include "Varnel.Manifest.hpp"
#include "Varnel.Page.hpp"

#include <map>
#include <string>

namespace Varnel::Language {

enum class TOrigin {
    Manifest,  // declared
    Pages,     // the lang attribute of the most pages that have one
    Guessed,   // from the text
    // None: words find only themselves. A file of a few words, which a guess
    // would not tell right, needs no saying so.
    TooLittleText,
    None,  // the text is like no language known, or the guesser's models are missing
};

struct TLanguage {
    std::string Tag;  // BCP 47; empty for TOrigin::None
    TOrigin Origin = TOrigin::None;
    std::string Why;  // for TOrigin::None: why nothing was found
};

TLanguage Choose(const Manifest::TManifest& manifest, const std::map<std::string, Page::TScan>& pages);

// "language: en, guessed from the pages; declare it to be sure (...)": what
// varnel says of a language the manifest does not declare. Empty for one it
// declares.
std::string Describe(const TLanguage& language, int manifestVersion);

}  // namespace Varnel::Language
