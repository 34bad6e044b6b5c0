// Words, the search index built from pages and read back, its queries and
// snippets, and what loading does with damaged bytes.
#include "Varnel.Page.hpp"
#include "Varnel.SearchIndex.hpp"
#include "Varnel.Words.hpp"

#include <gtest/gtest.h>

#include <random>

namespace Varnel::SearchIndex {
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
    std::vector<std::string> words;
    Words::ForEachWord("e-mail, F1 naïve\xff日本 x", [&](std::size_t b, std::size_t e, std::string_view normal) {
        (void)b;
        (void)e;
        words.emplace_back(normal);
    });
    EXPECT_EQ(words, (std::vector<std::string>{"e", "mail", "f1", "naive", "日", "本", "x"}));
}

// Three pages as the builder sees them: the title, a line break, the body.
TSearchIndex SmallIndex()
{
    TSearchIndexBuilder builder;
    const char* pages[][3] = {
        {"install.html", "Installing",
         "Installing\nTo install the program, open the main window and choose Install. The main window shows "
         "progress."},
        {"window.html", "The main window", "The main window\nThe window holds the menu. Close the window to quit."},
        {"cafe.html", "Café", "Café\nThe café in the main building serves coffee; the window of the café faces south."},
    };
    for (const auto& page : pages)
        builder.AddPage(page[0], page[1], page[2]);
    return TSearchIndex(builder.Build());
}

std::vector<std::string> Found(const TSearchIndex& index, std::string_view query)
{
    std::vector<std::string> pages;
    for (const TResult& result : index.Search(query))
        pages.emplace_back(index.Page(result.Page).Address);
    return pages;
}

TEST(SearchIndex, AnswersWordsPhrasesAndRanksTitlesFirst)
{
    const TSearchIndex index = SmallIndex();
    ASSERT_EQ(index.PageCount(), 3u);
    EXPECT_EQ(index.Page(1).Title, "The main window");
    const struct {
        const char* Query;
        std::vector<std::string> Pages;
    } cases[] = {
        {"window", {"window.html", "install.html", "cafe.html"}},  // in the title, then by frequency
        {"WINDOW", {"window.html", "install.html", "cafe.html"}},
        {"cafe", {"cafe.html"}},
        {"install program", {"install.html"}},
        {"\"main window\"", {"window.html", "install.html"}},
        {"\"window main\"", {}},
        {"\"main building\" window", {"cafe.html"}},
        {"\"the window of\"", {"cafe.html"}},
        {"nowhere", {}},
        {"window nowhere", {}},
        {"", {}},
        {"\"\"  ,;", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Found(index, c.Query), c.Pages) << c.Query;
    EXPECT_EQ(index.Search("window", 1).size(), 1u);
}

TEST(SearchIndex, MatchesMarkWherePhrasesStand)
{
    const TSearchIndex index = SmallIndex();
    const auto results = index.Search("\"main window\" progress");
    ASSERT_EQ(results.size(), 1u);
    // Title "Installing" (0); "To install the program, open the main window" puts "main" at 7.
    ASSERT_GE(results[0].Matches.size(), 2u);
    EXPECT_EQ(results[0].Matches[0].Position, 7u);
    EXPECT_EQ(results[0].Matches[0].Words, 2u);
}

TEST(SearchIndex, SnippetsQuoteTheBodyAroundTheFirstMatch)
{
    const TSearchIndex index = SmallIndex();
    const std::string text = "The main window\nThe window holds the menu. Close the window to quit.";
    const auto results = index.Search("menu");
    ASSERT_EQ(results.size(), 1u);
    const TSnippet snippet = MakeSnippet(text, results[0], 4);
    EXPECT_EQ(snippet.Text, "… holds the menu. Close the window to quit");
    ASSERT_EQ(snippet.Highlights.size(), 1u);
    EXPECT_EQ(
        snippet.Text.substr(snippet.Highlights[0].first, snippet.Highlights[0].second - snippet.Highlights[0].first),
        "menu");
}

TEST(SearchIndex, BuildsTheSameBytesFromTheSamePages)
{
    TSearchIndexBuilder a, b;
    for (TSearchIndexBuilder* builder : {&a, &b}) {
        builder->AddPage("x.html", "X", "X\nzeta alpha beta alpha");
        builder->AddPage("y.html", "Y", "Y\nbeta gamma");
    }
    EXPECT_EQ(a.Build(), b.Build());
}

TEST(SearchIndex, RefusesDamageNeverCrashes)
{
    const std::string good = [] {
        TSearchIndexBuilder builder;
        builder.AddPage("a.html", "A", "A\nalpha beta gamma alpha");
        builder.AddPage("b.html", "B", "B\nbeta delta");
        return builder.Build();
    }();
    // Every truncation is refused.
    for (std::size_t size = 0; size < good.size(); ++size)
        EXPECT_THROW(TSearchIndex(good.substr(0, size)), ESearchIndexError) << size;
    EXPECT_THROW(TSearchIndex(good + "x"), ESearchIndexError);
    // A changed byte is refused or, where the layout still holds, answers queries.
    std::mt19937 random(12);
    for (int round = 0; round < 2000; ++round) {
        std::string bad = good;
        bad[random() % bad.size()] ^= static_cast<char>(1 + random() % 255);
        try {
            const TSearchIndex index(bad);
            for (const char* query : {"alpha", "beta", "\"alpha beta\"", "delta gamma"})
                for (const TResult& result : index.Search(query))
                    EXPECT_LT(result.Page, index.PageCount());
        } catch (const ESearchIndexError&) {
        }
    }
    const struct {
        std::size_t At;
        char Byte;
        const char* Message;
    } cases[] = {
        {0, 'X', "The search index is damaged: it does not begin with the search index header"},
        {8, 9, "The search index is damaged: its layout version is 9, not 1"},
        {40, 1, "The search index is damaged: its header has reserved bytes that are not zero"},
    };
    for (const auto& c : cases) {
        std::string bad = good;
        bad[c.At] = c.Byte;
        try {
            TSearchIndex index(bad);
            ADD_FAILURE() << "accepted a change at " << c.At;
        } catch (const ESearchIndexError& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
}

TEST(Page, ReadsTextAnchorsAndReferences)
{
    const Page::TScan scan = Page::Scan(
        "<html><head><title>A &amp; B</title><link rel=\"StyleSheet\" href='s.css'><style>p{}</style></head>\n"
        "<body><h1 id=top>Head</h1><p>One&nbsp;two &#x263A; <a name=\"n\" href=\"b.html#x\">link</a></p>\n"
        "<script>var x = '<a href=\"no.html\">';</script><!-- <a href=\"no2.html\"> -->"
        "<section><img src=\"p.png\"></section>text</body></html>");
    EXPECT_EQ(scan.Title, "A & B");
    EXPECT_EQ(scan.Text, "A & B\nHead One\u00a0two \u263a link text");
    EXPECT_EQ(scan.Anchors, (std::set<std::string>{"n", "top"}));
    ASSERT_EQ(scan.References.size(), 3u);
    EXPECT_EQ(scan.References[0].Kind, Page::TReferenceKind::StyleSheet);
    EXPECT_EQ(scan.References[1].Target, "b.html#x");
    EXPECT_EQ(scan.References[1].Line, 2);
    EXPECT_EQ(scan.References[2].Kind, Page::TReferenceKind::Picture);
    ASSERT_EQ(scan.UnrenderedTags.size(), 2u);
    EXPECT_EQ(scan.UnrenderedTags[0].Name, "script");
    EXPECT_EQ(scan.UnrenderedTags[1].Name, "section");
    EXPECT_EQ(scan.UnrenderedTags[1].Line, 3);
}

TEST(Page, StyleSheetLinksGetTheTypeTheViewerNeeds)
{
    const struct {
        const char* Html;
        const char* Shown;
    } cases[] = {
        {"<link rel=\"stylesheet\" href=\"s.css\">", "<link type=\"text/css\" rel=\"stylesheet\" href=\"s.css\">"},
        {"<LINK REL=StyleSheet HREF=s.css/>", "<LINK type=\"text/css\" REL=StyleSheet HREF=s.css/>"},
        {"<link rel=\"stylesheet\" type=\"text/css\" href=\"s.css\">",
         "<link rel=\"stylesheet\" type=\"text/css\" href=\"s.css\">"},
        {"<link rel=\"icon\" href=\"i.png\"><linkage>", "<link rel=\"icon\" href=\"i.png\"><linkage>"},
        {"a<link", "a<link"},
        {"<link\nrel='stylesheet'>x<link rel=stylesheet>",
         "<link type=\"text/css\"\nrel='stylesheet'>x<link type=\"text/css\" rel=stylesheet>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Page::WithStyleSheetType(c.Html), c.Shown) << c.Html;
}

}  // namespace
}  // namespace Varnel::SearchIndex
