// Which language a help file's pages are in, where its manifest does not
// say: their lang attributes, else a guess from their text.
#include "Varnel.Language.hpp"

#include <gtest/gtest.h>

namespace Varnel::Language {
namespace {

// Makes the scan of a page by hand, with a title line before the text. An empty lang stands for a
// page that has no lang attribute.
Page::TScan Text(const std::string& text, const std::string& lang = {})
{
    Page::TScan scan;
    scan.Text = "Title\n" + text;
    scan.Language = lang;
    return scan;
}

TEST(Language, ComesFromTheManifestThePagesOrTheirText)
{
    // Each sample runs to two sentences, enough to guess from; "Hello there" below is the
    // counterpart that is too short.
    const std::string english = "The viewer carries the reader to the page the application asks for. Printers and "
                                "exports are restored when the window opens again, and the history keeps its place.";
    const std::string french = "La fenêtre d'aide conduit le lecteur à la page que l'application demande. Les "
                               "imprimantes et les exportations sont rétablies quand la fenêtre s'ouvre de nouveau.";
    const std::string spanish = "La ventana de ayuda lleva al lector a la página que la aplicación pide. Las "
                                "impresoras y las exportaciones se restauran cuando la ventana se abre otra vez.";
    Manifest::TManifest declared;
    declared.Language = "de-CH";
    const struct {
        const char* Name;
        // A reference, yet the {} in the cases is sound: a temporary bound in a braced aggregate
        // lives as long as the array.
        const Manifest::TManifest& Manifest;
        std::map<std::string, Page::TScan> Pages;
        const char* Tag;
        TOrigin Origin;
    } cases[] = {
        {"declared", declared, {{"a.html", Text(english, "en")}}, "de-CH", TOrigin::Manifest},
        {"most pages' lang",
         {},
         {{"a.html", Text(english, "en")},
          {"b.html", Text(english, "EN_gb")},
          {"c.html", Text(english, "en-GB")},
          {"d.html", Text(english)}},
         "en-gb",
         TOrigin::Pages},
        {"English text", {}, {{"a.html", Text(english)}}, "en", TOrigin::Guessed},
        {"French text", {}, {{"a.html", Text(french)}, {"b.html", Text(french)}}, "fr", TOrigin::Guessed},
        {"Spanish text", {}, {{"a.html", Text(spanish, "not a tag!")}}, "es", TOrigin::Guessed},
        {"a few words", {}, {{"a.html", Text("Hello there")}}, "", TOrigin::TooLittleText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // In the case of most pages, EN_gb and en-GB count as the same tag, so en-gb wins by two
        // to one over en, and the page without lang has no vote. A declared tag keeps its
        // spelling, de-CH. The attribute "not a tag!" is ignored, which leaves the text to decide.
        const TLanguage language = Choose(c.Manifest, c.Pages);
        EXPECT_EQ(language.Tag, c.Tag);
        EXPECT_EQ(language.Origin, c.Origin);
    }
}

}  // namespace
}  // namespace Varnel::Language
