// Words as search sees them: their normal forms, where a text splits into
// them in any script, and their stems in the languages the stemmer knows.
#include "Varnel.Words.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace Varnel {
namespace {

TEST(Words, NormaliseCaseWidthAndMarks)
{
    const struct {
        const char* Text;
        const char* Normal;
    } cases[] = {
        {"Window", "window"}, {"STRASSE", "strasse"}, {"Straße", "strasse"},
        {"Café", "cafe"},     {"ｆｕｌｌ", "full"},   {"Ǆ", "dz"},  // a ligature that folds into letters and a mark
    };
    for (const auto& c : cases)
        EXPECT_EQ(Words::Normalise(c.Text), c.Normal) << c.Text;
}

TEST(Words, SplitsAtEverythingButLettersDigitsAndMarks)
{
    const struct {
        const char* Text;
        std::vector<std::string> Words;
    } cases[] = {
        {"e-mail, F1 naïve\xff x", {"e", "mail", "f1", "naive", "x"}},
        // Scripts without spaces, at their dictionary word boundaries.
        {"ヘルプへようこそ", {"ヘルプ", "へ", "ようこそ"}},
        {"日本語のヘルプ", {"日本語", "の", "ヘルプ"}},
        {"abcヘルプ", {"abc", "ヘルプ"}},
        {"ภาษาไทย", {"ภาษา", "ไทย"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words, normal;
        Words::ForEachWord(c.Text, [&](std::size_t, std::size_t, std::string_view w) { words.emplace_back(w); });
        for (const std::string& word : c.Words)
            normal.push_back(Words::Normalise(word));  // "プ" folds to "フ", as "é" to "e"
        EXPECT_EQ(words, normal) << c.Text;
    }
}

TEST(Words, StemsInTheLanguagesTheStemmerKnows)
{
    const struct {
        const char* Language;
        const char* Word;
        const char* Stem;
    } cases[] = {
        {"en", "anchors", "anchor"},       {"en-GB", "printing", "print"}, {"EN", "windows", "window"},
        {"de", "häuser", "haus"},          {"ja", "anchors", "anchors"},   {"", "anchors", "anchors"},
        {"english", "anchors", "anchors"},  // a tag, not a name
    };
    for (const auto& c : cases)
        EXPECT_EQ(Words::TStemmer(c.Language).Stem(Words::Normalise(c.Word)), c.Stem) << c.Language << " " << c.Word;
    EXPECT_EQ(Words::TStemmer::StemmingLanguage("de-CH"), "de");
    EXPECT_EQ(Words::TStemmer::StemmingLanguage("tlh"), "");
}

}  // namespace
}  // namespace Varnel
