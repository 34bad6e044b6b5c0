// The search index built from pages and read back, its query language,
// suggestions, the bounds on a query's work, and what reading
// does with damaged bytes.
#include "Varnel.IndexReader.hpp"
#include "Varnel.QueryPlan.hpp"
#include "Varnel.SearchIndex.hpp"
#include "Varnel.SearchLayout.hpp"
#include "Varnel.SearchQuery.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <sys/resource.h>

namespace Varnel::SearchIndex {
namespace {

// Five pages as the builder sees them: the title, a line break, the body.
TSearchIndex SmallIndex(std::string_view language = {})
{
    // Pages are numbered in the order they are added, so window.html is page 1. The title goes in
    // on its own and again as the first line of the text.
    TSearchIndexBuilder builder(language);
    const char* pages[][3] = {
        {"install.html", "Installing",
         "Installing\nTo install the program, open the main window and choose Install. The main window shows "
         "progress."},
        {"window.html", "The main window", "The main window\nThe window holds the menu. Close the window to quit."},
        {"cafe.html", "Café", "Café\nThe café in the main building serves coffee; the window of the café faces south."},
        {"anchors.html", "Anchors", "Anchors\nPages have anchors; a link leads to an anchor, e-mail too."},
        {"help.html", "ヘルプ", "ヘルプ\nヘルプへようこそ。Printing paragraphs."},
    };
    for (const auto& page : pages)
        builder.AddPage(page[0], page[1], page[2]);
    return TSearchIndex(builder.Build());
}

std::vector<std::string> Found(const TSearchIndex& index, std::string_view query, const TSearchOptions& options = {})
{
    // The addresses keep the order of the results, best first, so a comparison with this list
    // checks the ranking as well as the pages found.
    std::vector<std::string> pages;
    for (const TResult& result : index.Search(query, 100, options))
        pages.emplace_back(index.Page(result.Page).Address);
    return pages;
}

TEST(SearchIndex, AnswersTheQueryLanguage)
{
    const TSearchIndex index = SmallIndex("en");
    ASSERT_EQ(index.PageCount(), 5u);
    EXPECT_EQ(index.Page(1).Title, "The main window");
    EXPECT_EQ(index.Language(), "en");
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
        // Other forms of a word's stem, below the word itself.
        {"anchor", {"anchors.html"}},
        {"anchors", {"anchors.html"}},
        {"paragraph", {"help.html"}},
        {"print", {"help.html"}},
        {"\"print paragraphs\"", {}},  // phrases are exact
        // Either, neither, where.
        {"coffee OR menu", {"window.html", "cafe.html"}},
        {"main coffee OR quit", {"window.html", "cafe.html"}},
        {"window -coffee", {"window.html", "install.html"}},
        {"window -\"main building\"", {"window.html", "install.html"}},
        {"-window", {}},
        {"title:window", {"window.html"}},
        {"title:\"main window\"", {"window.html"}},
        {"title:install", {"install.html"}},
        {"inst*", {"install.html"}},
        {"wind* -menu", {"install.html", "cafe.html"}},
        {"or", {}},
        // Scripts without spaces.
        {"ヘルプ", {"help.html"}},
        {"ようこそ", {"help.html"}},
        {"e-mail", {"anchors.html"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> found = Found(index, c.Query);
        EXPECT_EQ(found, c.Pages) << c.Query;
    }
    // The word being typed stands for the words it begins.
    EXPECT_EQ(Found(index, "paragr", {.AsTyped = true}), (std::vector<std::string>{"help.html"}));
    EXPECT_EQ(Found(index, "paragr "), std::vector<std::string>{});
    EXPECT_EQ(Found(index, "main wind", {.AsTyped = true}),
              (std::vector<std::string>{"window.html", "install.html", "cafe.html"}));
    EXPECT_EQ(index.Search("window", 1).size(), 1u);
}

TEST(SearchIndex, RanksTheWordAboveOtherFormsOfItsStem)
{
    // The two texts have the same length and differ, apart from the title, in one form of one
    // word. Each page must come first for its own form and second for the other, so the order
    // cannot come from the order of adding.
    TSearchIndexBuilder builder("en");
    builder.AddPage("forms.html", "Forms", "Forms\nSome text that says anchors here, once.");
    builder.AddPage("word.html", "Word", "Word\nSome text that says anchor here, once.");
    const TSearchIndex index(builder.Build());
    EXPECT_EQ(Found(index, "anchor"), (std::vector<std::string>{"word.html", "forms.html"}));
    EXPECT_EQ(Found(index, "anchors"), (std::vector<std::string>{"forms.html", "word.html"}));
    // Without a language, a word is only itself.
    TSearchIndexBuilder plain;
    plain.AddPage("forms.html", "Forms", "Forms\nanchors");
    EXPECT_EQ(Found(TSearchIndex(plain.Build()), "anchor"), std::vector<std::string>{});
}

// As the reader types, any word may not be whole yet, and one typed whole
// still finds its other forms; a word left out is left out in its forms alone.
TEST(SearchIndex, SearchesAsTheReaderTypes)
{
    TSearchIndexBuilder builder("en");
    builder.AddPage("boxes.html", "Window boxes", "Window boxes\nPlant window boxes in spring.");
    builder.AddPage("boxer.html", "Sports", "Sports\nA boxer looks out of the window.");
    builder.AddPage("carry.html", "Luggage", "Luggage\nWe carry your bags to the window.");
    const TSearchIndex index(builder.Build());
    const struct {
        const char* Query;
        std::vector<std::string> AsTyped, AsWritten;
    } cases[] = {
        {"wind box", {"boxes.html", "boxer.html"}, {}},
        {"carries", {"carry.html"}, {"carry.html"}},
        {"carries ", {"carry.html"}, {"carry.html"}},
        {"lugg", {"carry.html"}, {}},
        {"window -box", {"boxer.html", "carry.html"}, {"boxer.html", "carry.html"}},
        {"window -bo", {"boxes.html", "boxer.html", "carry.html"}, {"boxes.html", "boxer.html", "carry.html"}},
        {"\"window box\"", {}, {}},
        {"box*", {"boxes.html", "boxer.html"}, {"boxes.html", "boxer.html"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Found(index, c.Query, {.AsTyped = true}), c.AsTyped) << c.Query;
        EXPECT_EQ(Found(index, c.Query), c.AsWritten) << c.Query;
    }
}

// A word as typed stands for no more words than a prefix does, however many
// begin with it or share its stem.
TEST(SearchIndex, BoundsWhatAWordAsTypedStandsFor)
{
    TSearchIndexBuilder builder("en");
    std::string text = "Many\nprint printing prints printed";
    for (int i = 0; i < 100; ++i)
        text += " print" + std::string(1, char('a' + i % 26)) + std::string(1, char('a' + i / 26));
    builder.AddPage("many.html", "Many", text);
    const std::string bytes = builder.Build();
    const IndexReader::TIndexReader reader(nullptr, bytes);
    const struct {
        const char* Word;
        std::size_t Forms;
    } cases[] = {{"print", 1 + MaxExpansion}, {"p", MaxExpansion}};
    for (const auto& c : cases) {
        const QueryPlan::TPlan plan = QueryPlan::PlanOf(reader, SearchQuery::Parse(c.Word, true));
        ASSERT_EQ(plan.Required.size(), 1u);
        ASSERT_EQ(plan.Required[0].size(), 1u);
        EXPECT_EQ(plan.Required[0][0].Forms.size(), c.Forms) << c.Word;
    }
    // Its own forms among them, though many more words begin with it.
    const QueryPlan::TPlan plan = QueryPlan::PlanOf(reader, SearchQuery::Parse("print", true));
    for (const char* form : {"printing", "prints", "printed"})
        EXPECT_TRUE(std::any_of(plan.Required[0][0].Forms.begin(), plan.Required[0][0].Forms.end(),
                                [&](const auto& way) { return way.first.Id == reader.Find(form)->Id; }))
            << form;
}

TEST(SearchIndex, MatchesMarkWherePhrasesStand)
{
    const TSearchIndex index = SmallIndex();
    // Only install.html has both the phrase and "progress".
    const auto results = index.Search("\"main window\" progress");
    ASSERT_EQ(results.size(), 1u);
    // Title "Installing" (0); "To install the program, open the main window" puts "main" at 7.
    ASSERT_GE(results[0].Matches.size(), 2u);
    EXPECT_EQ(results[0].Matches[0].Position, 7u);
    // A match of a phrase is one entry with its length: position 7 with 2 words covers "main" at 7
    // and "window" at 8.
    EXPECT_EQ(results[0].Matches[0].Words, 2u);
}

TEST(SearchIndex, SuggestsThePagesWhoseTitlesBeginWithWhatIsTyped)
{
    const TSearchIndex index = SmallIndex();
    const auto titles = [&](std::string_view typed, std::size_t limit = 10) {
        std::vector<std::string> found;
        for (const std::uint32_t page : index.TitlesStartingWith(typed, limit))
            found.emplace_back(index.Page(page).Title);
        return found;
    };
    EXPECT_EQ(titles("inst"), std::vector<std::string>{"Installing"});
    EXPECT_EQ(titles("THE MAIN w"), std::vector<std::string>{"The main window"});
    EXPECT_EQ(titles("caf"), std::vector<std::string>{"Café"});
    EXPECT_EQ(titles("a"), std::vector<std::string>{"Anchors"});
    EXPECT_EQ(titles("main"), std::vector<std::string>{});
    EXPECT_EQ(titles(""), std::vector<std::string>{});
    EXPECT_EQ(titles("ヘル"), std::vector<std::string>{"ヘルプ"});

    // As the reader types: the titles, then the other hits, best first.
    const TTypedSearch typed = SearchAsTyped(index, "the main w", 10);
    std::vector<std::string> hits;
    for (const TResult& hit : typed.Hits)
        hits.emplace_back(index.Page(hit.Page).Address);
    ASSERT_EQ(typed.Titles.size(), 1u);
    EXPECT_EQ(index.Page(typed.Titles[0].Page).Address, "window.html");
    EXPECT_FALSE(typed.Titles[0].Matches.empty());  // found by the search too: its snippet marks the words
    std::vector<std::string> others = Found(index, "the main w", {.AsTyped = true});
    std::erase(others, "window.html");
    EXPECT_EQ(hits, others);
    EXPECT_EQ(hits.size(), 2u);
}

// The list says whether it was cut: more pages match than it holds.
TEST(SearchIndex, SaysWhetherTheListIsCut)
{
    TSearchIndexBuilder builder;
    for (int page = 0; page < 12; ++page) {
        const std::string title = (page % 2 ? "Zebra " : "Horse ") + std::to_string(page);
        builder.AddPage("p" + std::to_string(page) + ".html", title, title + "\nzebra");
    }
    const TSearchIndex index(builder.Build());
    const struct {
        std::size_t Limit;
        std::size_t Titles, Hits;
        bool More;
    } cases[] = {{12, 5, 7, false}, {13, 5, 7, false}, {11, 5, 6, true}, {5, 5, 0, true}, {3, 3, 0, true}};
    for (const auto& c : cases) {
        const TTypedSearch typed = SearchAsTyped(index, "zebra", c.Limit);
        EXPECT_EQ(typed.Titles.size(), c.Titles) << c.Limit;
        EXPECT_EQ(typed.Hits.size(), c.Hits) << c.Limit;
        EXPECT_EQ(typed.More, c.More) << c.Limit;
    }
}

// The best pages, found early, are the same as the best of all pages: the
// blocks passed over could not have held better ones, whether their titles
// hold the query or not.
TEST(SearchIndex, TheBestPagesAreTheBestOfAll)
{
    std::mt19937 random(3);
    const char* words[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"};
    TSearchIndexBuilder builder("en");
    for (int page = 0; page < 700; ++page) {
        std::string title = "Page " + std::to_string(page);
        if (random() % 6 == 0)
            title += std::string(" ") + words[random() % 8] + " " + words[random() % 8];
        std::string text = title + "\n";
        const int length = 5 + static_cast<int>(random() % 300);
        for (int w = 0; w < length; ++w)
            text += std::string(words[std::min<std::size_t>(random() % 8, random() % 8)]) + " ";
        if (page % 100 == 0 || page == 699)  // a word of one block, on the last page too
            text += "omega";
        builder.AddPage("p" + std::to_string(page) + ".html", title, text);
    }
    const TSearchIndex index(builder.Build());
    index.CheckAll();
    for (const char* query : {"alpha", "theta", "eta beta", "\"alpha beta\"", "zeta OR eta", "gamma -theta",
                              "\"beta alpha\" delta", "eps*", "alpha omega", "omega OR zeta", "title:theta delta"}) {
        const std::vector<TResult> all = index.Search(query, 1000);
        for (const std::size_t limit : {1u, 10u, 50u}) {
            const std::vector<TResult> first = index.Search(query, limit);
            ASSERT_EQ(first.size(), std::min(limit, all.size())) << query;
            for (std::size_t i = 0; i < first.size(); ++i) {
                EXPECT_EQ(first[i].Page, all[i].Page) << query << " " << limit << " " << i;
                EXPECT_EQ(first[i].Score, all[i].Score) << query;
                EXPECT_EQ(first[i].TitleHoldsAll, all[i].TitleHoldsAll) << query;
            }
        }
    }
    // Which pages' titles hold a word, against the titles themselves.
    for (const std::string word : {"alpha", "theta"}) {
        std::size_t titled = 0;
        for (const TResult& result : index.Search(word, 1000)) {
            const std::string title = " " + std::string(index.Page(result.Page).Title) + " ";
            EXPECT_EQ(result.TitleHoldsAll, title.find(" " + word + " ") != std::string::npos) << title;
            titled += result.TitleHoldsAll;
        }
        EXPECT_GT(titled, 10u) << word;
    }
}

// Phrases are found where their words follow each other, and only there,
// however common the words (the commonest on every page, in blocks read as
// bits): against a scan of the pages' words. Damage to such postings is
// refused, never read past.
TEST(SearchIndex, FindsPhrasesWhereTheirWordsFollowEachOther)
{
    std::mt19937 random(5);
    const char* vocabulary[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta"};
    std::vector<std::vector<std::string>> pages;  // the words of each, its two title words first
    TSearchIndexBuilder builder;
    for (int page = 0; page < 600; ++page) {
        std::vector<std::string> words;
        // At least 2 words, because the first two become the title.
        const int length = 2 + static_cast<int>(random() % 120);
        // The smallest of three draws favours the first words: "alpha" comes up at about 39 places
        // in 100. The third draw can be 6 or 7, past the vocabulary, but the other two keep the
        // smallest at 5 or less.
        for (int w = 0; w < length; ++w)
            words.emplace_back(vocabulary[std::min({random() % 6, random() % 6, random() % 8})]);
        // The title's words open the text and the rest follow in order, so a word's index in the
        // list is also its position in the index.
        std::string text = words[0] + " " + words[1] + "\n";
        for (std::size_t w = 2; w < words.size(); ++w)
            text += words[w] + " ";
        builder.AddPage("p" + std::to_string(page) + ".html", words[0] + " " + words[1], text);
        pages.push_back(std::move(words));
    }
    // Kept, as the damage below is done to copies of it.
    const std::string bytes = builder.Build();
    const TSearchIndex index(bytes);
    index.CheckAll();

    // Repeated words test positions that overlap: four "alpha" in a row hold the phrase "alpha
    // alpha alpha" twice, starting at the first and at the second.
    const std::vector<std::vector<std::string>> phrases = {
        {"alpha", "alpha"}, {"alpha", "beta"},           {"beta", "alpha"},           {"zeta", "alpha", "beta"},
        {"alpha", "zeta"},  {"gamma", "delta", "alpha"}, {"epsilon", "zeta", "zeta"}, {"alpha", "alpha", "alpha"},
    };
    for (const auto& phrase : phrases) {
        std::string quoted;
        for (const std::string& word : phrase)
            quoted += (quoted.empty() ? "\"" : " ") + word;
        quoted += "\"";
        for (const bool title : {false, true}) {
            // The pages and where the phrase starts on each (the first few), as a scan finds them.
            std::map<std::uint32_t, std::vector<std::uint32_t>> expected;
            for (std::uint32_t page = 0; page < pages.size(); ++page) {
                // With title: the phrase must lie wholly within the first two words, so the
                // phrases of three words are expected nowhere.
                const std::size_t end = title ? std::min<std::size_t>(2, pages[page].size()) : pages[page].size();
                // The phrase's length is added to the start, not taken from the end, since the
                // numbers are unsigned and 2 - 3 would wrap round. The map gets an entry only once
                // the words have compared equal, so a page without the phrase does not appear in
                // it, and a page keeps its first 8 starts.
                for (std::size_t start = 0; start + phrase.size() <= end; ++start)
                    if (std::equal(phrase.begin(), phrase.end(), pages[page].begin() + start) &&
                        expected[page].size() < 8)
                        expected[page].push_back(static_cast<std::uint32_t>(start));
            }
            std::map<std::uint32_t, std::vector<std::uint32_t>> found;
            // The limit is above the 600 pages, so every page with the phrase is compared. One
            // returned without any match would be absent from the map and fail the comparison.
            for (const TResult& result : index.Search((title ? "title:" : "") + quoted, 1000))
                for (const TMatch& match : result.Matches) {
                    EXPECT_EQ(match.Words, phrase.size());
                    found[result.Page].push_back(match.Position);
                }
            EXPECT_EQ(found, expected) << (title ? "title:" : "") << quoted;
        }
    }

    std::mt19937 damage(21);
    // One bit is flipped in a fresh copy each time, somewhere in the last two thirds of the bytes.
    for (int round = 0; round < 1000; ++round) {
        std::string bad = bytes;
        // In the postings and positions mostly, where the blocks are.
        const std::size_t at = bad.size() / 3 + damage() % (bad.size() - bad.size() / 3);
        bad[at] ^= static_cast<char>(1 << (damage() % 8));
        try {
            // The error may come from loading or only from a search, so both are inside the try.
            // Getting through without one is fine too, provided the page numbers stay in range;
            // another type of exception fails the test.
            const TSearchIndex damaged(bad);
            for (const char* query : {"\"alpha alpha\"", "\"zeta alpha beta\"", "alpha gamma", "title:alpha"})
                for (const TResult& result : damaged.Search(query, 10))
                    EXPECT_LT(result.Page, damaged.PageCount());
        } catch (const ESearchIndexError&) {
        }
    }
}

// A query's work is bounded whatever its text: a word given a thousand times
// is the word once, and more terms than the limit are refused, saying so.
TEST(SearchIndex, BoundsTheWorkOfAnyQuery)
{
    TSearchIndexBuilder builder;
    std::string common;
    for (int i = 0; i < 200000; ++i)
        common += "zebra ";
    builder.AddPage("a.html", "A", "A\n" + common);
    builder.AddPage("b.html", "B", "B\n" + common + "other");
    const TSearchIndex index(builder.Build());
    std::string repeated;
    for (int i = 0; i < 1000; ++i)
        repeated += "zebra ";
    const auto peak = [] {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;  // KiB
    };
    const long before = peak();
    const std::vector<TResult> once = index.Search("zebra"), many = index.Search(repeated);
    const std::vector<TResult> phrases = index.Search("\"zebra zebra\" " + repeated);
    EXPECT_LT(peak() - before, 64 * 1024) << "KiB more for the queries";
    ASSERT_EQ(many.size(), once.size());
    for (std::size_t i = 0; i < once.size(); ++i)
        EXPECT_EQ(many[i].Page, once[i].Page);
    EXPECT_EQ(phrases.size(), 2u);

    const struct {
        std::string Query;
        SearchQuery::EQueryError::TKind Kind;
        const char* Message;
    } refused[] = {
        {"a b c d e f g h i j k l m n o p q", SearchQuery::EQueryError::TKind::TooManyTerms,
         "A search may have at most 16 different words and phrases; this one has 17"},
        {"\"" + repeated.substr(0, 17 * 6) + "\"", SearchQuery::EQueryError::TKind::PhraseTooLong,
         "A phrase may have at most 16 words; one in this search has 17"},
        {std::string(SearchQuery::MaxQueryBytes + 1, 'x'), SearchQuery::EQueryError::TKind::TooLong,
         "A search may be at most 65536 bytes long; this one has 65537"},
    };
    for (const auto& c : refused) {
        try {
            index.Search(c.Query);
            ADD_FAILURE() << "accepted " << c.Query.substr(0, 40);
        } catch (const SearchQuery::EQueryError& e) {
            EXPECT_EQ(e.Kind(), c.Kind);
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
    // The titles typed are bounded as the query is, not passed over in silence.
    EXPECT_THROW(index.TitlesStartingWith(std::string(SearchQuery::MaxQueryBytes + 1, 'x'), 5),
                 SearchQuery::EQueryError);
}

TEST(SearchIndex, BuildsTheSameBytesFromTheSamePages)
{
    // Two builders, so that nothing carried over within one can make the results agree. The pages
    // go into both in the same order.
    TSearchIndexBuilder a("en"), b("en");
    for (TSearchIndexBuilder* builder : {&a, &b}) {
        builder->AddPage("x.html", "X", "X\nzeta alpha beta alpha");
        builder->AddPage("y.html", "Y", "Y\nbeta gamma");
    }
    EXPECT_EQ(a.Build(), b.Build());
}

// Help files of versions 1 and 2 hold an index of the first layout.
TEST(SearchIndex, ReadsTheFirstLayout)
{
    std::ifstream in(std::string(VARNEL_FUZZ_CORPUS) + "/index-sample", std::ios::binary);
    const std::string sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The index starts at its magic bytes; what the sample holds before them is passed over.
    const std::size_t at = sample.find("VARNELSI");
    // Also stops the test when the sample could not be read: the string is then empty and the
    // magic is not found.
    ASSERT_NE(at, std::string::npos);
    const TSearchIndex index(sample.substr(at, sample.size() - at - 1));  // the fuzzer's selector byte last
    // Makes sure that the old layout is really what gets read, as the checks after it would hold
    // for a newer one too.
    EXPECT_EQ(index.Layout(), 1u);
    index.CheckAll();
    EXPECT_EQ(Found(index, "anchors"), std::vector<std::string>{"topic2.html"});
    EXPECT_EQ(Found(index, "\"jumping inside\""), std::vector<std::string>{"topic1.html"});
    // Damage in the first layout is refused as damage too, whatever code it cuts short.
    const std::string bytes = sample.substr(at, sample.size() - at - 1);
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string bad = bytes;
        // The mask is 1 to 255 and never 0, so each round does change the byte.
        bad[random() % bad.size()] ^= static_cast<char>(1 + random() % 255);
        try {
            // Loading alone does not go through everything, so the whole check is run to reach
            // damage in the parts that are read later.
            TSearchIndex{bad}.CheckAll();
        } catch (const ESearchIndexError&) {
        }
    }
}

TEST(SearchIndex, RefusesDamageNeverCrashes)
{
    const std::string good = [] {
        TSearchIndexBuilder builder("en");
        builder.AddPage("a.html", "A", "A\nalpha beta gamma alpha anchors");
        builder.AddPage("b.html", "B", "B\nbeta delta anchor");
        return builder.Build();
    }();
    // Every truncation is refused.
    for (std::size_t size = 0; size < good.size(); ++size)
        EXPECT_THROW(TSearchIndex(good.substr(0, size)), ESearchIndexError) << size;
    EXPECT_THROW(TSearchIndex(good + "x"), ESearchIndexError);
    // A changed byte is refused, by loading, by a query or by the whole check,
    // or, where the layout still holds, answers queries.
    std::mt19937 random(12);
    for (int round = 0; round < 3000; ++round) {
        std::string bad = good;
        bad[random() % bad.size()] ^= static_cast<char>(1 + random() % 255);
        try {
            const TSearchIndex index(bad);
            for (const char* query : {"alpha", "beta", "\"alpha beta\"", "delta gamma", "anchor", "a*", "title:a"})
                for (const TResult& result : index.Search(query))
                    EXPECT_LT(result.Page, index.PageCount());
            index.TitlesStartingWith("a", 5);
            index.CheckAll();
        } catch (const ESearchIndexError&) {
        }
    }
    const struct {
        std::size_t At;
        char Byte;
        const char* Message;
    } cases[] = {
        {0, 'X', "The search index is damaged: it does not begin with the search index header"},
        {8, 9, "The search index is damaged: its layout version is 9, not 2"},
        {60, 1, "The search index is damaged: its header has reserved bytes that are not zero"},
        {33, 1, "The search index is damaged: its sections are out of order"},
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
    // A page's record is checked when it is read, not to open the index: its
    // title running past the strings is refused by reading that page, and by
    // the whole check, while the other pages still read.
    std::string bad = good;
    const std::size_t titleLength = SearchLayout::GetU32(good,
                                                         SearchLayout::AtSections + 4 * SearchLayout::PagesSection) +
                                    SearchLayout::PageRecordSize + SearchLayout::AtTitle + 4;
    SearchLayout::PutU32At(bad, titleLength, 0xFFFF);
    const TSearchIndex index(bad);
    EXPECT_EQ(index.Page(0).Title, "A");
    for (const auto& read : std::vector<std::function<void()>>{[&] { index.Page(1); }, [&] { index.CheckAll(); }})
        try {
            read();
            ADD_FAILURE() << "read a title past the strings";
        } catch (const ESearchIndexError& e) {
            EXPECT_STREQ(e.what(),
                         "The search index is damaged: the address or title of page 1 lies outside its string "
                         "table");
        }
}

}  // namespace
}  // namespace Varnel::SearchIndex
