// Words, the codes the index packs numbers in, the search index built from
// pages and read back, its query language, suggestions and snippets, the
// bounds on a query's work, and what reading does with damaged bytes.
#include "Varnel.BitCoding.hpp"
#include "Varnel.Page.hpp"
#include "Varnel.SearchIndex.hpp"
#include "Varnel.SearchQuery.hpp"
#include "Varnel.Snippets.hpp"
#include "Varnel.Words.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sys/resource.h>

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

TEST(BitCoding, CodesReadBackAndNeverReadPastTheirEnd)
{
    std::mt19937 random(7);
    std::vector<std::uint32_t> values;
    std::string bytes;
    std::vector<std::vector<std::uint32_t>> lists;
    {
        BitCoding::TBitWriter bits(bytes);
        for (int i = 0; i < 500; ++i) {
            const std::uint32_t value = random() >> (random() % 32);
            values.push_back(value);
            bits.Rice(value, static_cast<int>(random() % 8) + 20);
            bits.Gamma(value | 1);
        }
    }
    // Rice parameters as written: the same sequence again.
    std::mt19937 again(7);
    BitCoding::TBitReader reader(bytes);
    for (const std::uint32_t value : values) {
        again();
        again();
        ASSERT_EQ(reader.Rice(static_cast<int>(again() % 8) + 20), value);
        ASSERT_EQ(reader.Gamma(), value | 1);
    }
    EXPECT_THROW(BitCoding::TBitReader(std::string_view(bytes).substr(0, 3)).Get(32), BitCoding::EBitCodingError);
    EXPECT_THROW(BitCoding::TBitReader(std::string(40, '\0')).Unary(), BitCoding::EBitCodingError);

    // A block's codes read together, many from one window or one longer than
    // a window, as they read one by one; and never past their end.
    for (const int k : {0, 1, 3, 12, 31}) {
        std::vector<std::uint32_t> rice, gamma;
        for (int i = 0; i < 300; ++i) {
            // Mostly small, some with a unary part or a gamma code longer than a window.
            const std::uint32_t small = random() % 4, large = static_cast<std::uint32_t>(random()) >> (random() % 32);
            rice.push_back(i % 7 == 3 ? std::min<std::uint64_t>(large, (std::uint64_t{100} << k) - 1) : small << k);
            gamma.push_back(i % 5 == 2 ? large | 1 : small + 1);
        }
        std::string block;
        {
            BitCoding::TBitWriter bits(block);
            for (const std::uint32_t value : rice)
                bits.Rice(value, k);
            for (const std::uint32_t value : gamma)
                bits.Gamma(value);
        }
        std::vector<std::uint32_t> readRice(rice.size()), readGamma(gamma.size());
        BitCoding::TBitReader whole(block);
        whole.Rice(readRice.data(), static_cast<std::uint32_t>(rice.size()), k);
        whole.Gamma(readGamma.data(), static_cast<std::uint32_t>(gamma.size()));
        EXPECT_EQ(readRice, rice) << k;
        EXPECT_EQ(readGamma, gamma) << k;
        EXPECT_EQ((whole.Position() + 7) / 8, block.size()) << k;
        for (const std::size_t cut : {block.size() / 2, block.size() - 1}) {
            BitCoding::TBitReader shorter(std::string_view(block).substr(0, cut));
            EXPECT_THROW(
                {
                    shorter.Rice(readRice.data(), static_cast<std::uint32_t>(rice.size()), k);
                    shorter.Gamma(readGamma.data(), static_cast<std::uint32_t>(gamma.size()));
                },
                BitCoding::EBitCodingError)
                << k << " " << cut;
        }
    }

    // Elias-Fano codes take the bits their count and universe say, one after the other.
    std::string fano;
    std::uint64_t bit = 0;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> starts;  // bit, universe
    {
        BitCoding::TBitWriter bits(fano);
        for (const std::uint32_t universe : {1u, 2u, 7u, 100u, 5000u, 1u << 20}) {
            std::vector<std::uint32_t> list;
            for (std::uint32_t v = 0; v < universe; v += 1 + random() % 40)
                list.push_back(v);
            bits.EliasFano(list.data(), static_cast<std::uint32_t>(list.size()), universe);
            starts.emplace_back(bit, universe);
            bit += BitCoding::EliasFanoBits(static_cast<std::uint32_t>(list.size()), universe);
            lists.push_back(list);
        }
    }
    EXPECT_EQ((bit + 7) / 8, fano.size());
    for (std::size_t i = 0; i < lists.size(); ++i) {
        BitCoding::TEliasFanoReader list(fano, starts[i].first, static_cast<std::uint32_t>(lists[i].size()),
                                         starts[i].second);
        std::vector<std::uint32_t> read;
        while (!list.Done())
            read.push_back(list.Next());
        EXPECT_EQ(read, lists[i]) << starts[i].second;
    }
}

// Five pages as the builder sees them: the title, a line break, the body.
TSearchIndex SmallIndex(std::string_view language = {})
{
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
    EXPECT_EQ(Found(index, "paragr", {.LastWordIsPrefix = true}), (std::vector<std::string>{"help.html"}));
    EXPECT_EQ(Found(index, "paragr "), std::vector<std::string>{});
    EXPECT_EQ(Found(index, "main wind", {.LastWordIsPrefix = true}),
              (std::vector<std::string>{"window.html", "install.html", "cafe.html"}));
    EXPECT_EQ(index.Search("window", 1).size(), 1u);
}

TEST(SearchIndex, RanksTheWordAboveOtherFormsOfItsStem)
{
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
    const Snippets::TSnippet snippet = Snippets::MakeSnippet(text, results[0], 4);
    EXPECT_EQ(snippet.Text, "… holds the menu. Close the window to quit");
    ASSERT_EQ(snippet.Highlights.size(), 1u);
    EXPECT_EQ(
        snippet.Text.substr(snippet.Highlights[0].first, snippet.Highlights[0].second - snippet.Highlights[0].first),
        "menu");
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
    EXPECT_EQ(index.Page(typed.Titles[0]).Address, "window.html");
    std::vector<std::string> others = Found(index, "the main w", {.LastWordIsPrefix = true});
    std::erase(others, "window.html");
    EXPECT_EQ(hits, others);
    EXPECT_EQ(hits.size(), 2u);
}

// The best pages, found early, are the same as the best of all pages: the
// blocks passed over could not have held better ones.
TEST(SearchIndex, TheBestPagesAreTheBestOfAll)
{
    std::mt19937 random(3);
    const char* words[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"};
    TSearchIndexBuilder builder("en");
    for (int page = 0; page < 700; ++page) {
        std::string text = "Page " + std::to_string(page) + "\n";
        const int length = 5 + static_cast<int>(random() % 300);
        for (int w = 0; w < length; ++w)
            text += std::string(words[std::min<std::size_t>(random() % 8, random() % 8)]) + " ";
        if (page % 100 == 0 || page == 699)  // a word of one block, on the last page too
            text += "omega";
        builder.AddPage("p" + std::to_string(page) + ".html", "Page " + std::to_string(page), text);
    }
    const TSearchIndex index(builder.Build());
    index.CheckAll();
    for (const char* query : {"alpha", "theta", "eta beta", "\"alpha beta\"", "zeta OR eta", "gamma -theta",
                              "\"beta alpha\" delta", "eps*", "alpha omega", "omega OR zeta"}) {
        const std::vector<TResult> all = index.Search(query, 1000);
        for (const std::size_t limit : {1u, 10u, 50u}) {
            const std::vector<TResult> first = index.Search(query, limit);
            ASSERT_EQ(first.size(), std::min(limit, all.size())) << query;
            for (std::size_t i = 0; i < first.size(); ++i) {
                EXPECT_EQ(first[i].Page, all[i].Page) << query << " " << limit << " " << i;
                EXPECT_EQ(first[i].Score, all[i].Score) << query;
            }
        }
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
        const int length = 2 + static_cast<int>(random() % 120);
        for (int w = 0; w < length; ++w)
            words.emplace_back(vocabulary[std::min({random() % 6, random() % 6, random() % 8})]);
        std::string text = words[0] + " " + words[1] + "\n";
        for (std::size_t w = 2; w < words.size(); ++w)
            text += words[w] + " ";
        builder.AddPage("p" + std::to_string(page) + ".html", words[0] + " " + words[1], text);
        pages.push_back(std::move(words));
    }
    const std::string bytes = builder.Build();
    const TSearchIndex index(bytes);
    index.CheckAll();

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
                const std::size_t end = title ? std::min<std::size_t>(2, pages[page].size()) : pages[page].size();
                for (std::size_t start = 0; start + phrase.size() <= end; ++start)
                    if (std::equal(phrase.begin(), phrase.end(), pages[page].begin() + start) &&
                        expected[page].size() < 8)
                        expected[page].push_back(static_cast<std::uint32_t>(start));
            }
            std::map<std::uint32_t, std::vector<std::uint32_t>> found;
            for (const TResult& result : index.Search((title ? "title:" : "") + quoted, 1000))
                for (const TMatch& match : result.Matches) {
                    EXPECT_EQ(match.Words, phrase.size());
                    found[result.Page].push_back(match.Position);
                }
            EXPECT_EQ(found, expected) << (title ? "title:" : "") << quoted;
        }
    }

    std::mt19937 damage(21);
    for (int round = 0; round < 1000; ++round) {
        std::string bad = bytes;
        // In the postings and positions mostly, where the blocks are.
        const std::size_t at = bad.size() / 3 + damage() % (bad.size() - bad.size() / 3);
        bad[at] ^= static_cast<char>(1 << (damage() % 8));
        try {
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
    const std::size_t at = sample.find("VARNELSI");
    ASSERT_NE(at, std::string::npos);
    const TSearchIndex index(sample.substr(at, sample.size() - at - 1));  // the fuzzer's selector byte last
    EXPECT_EQ(index.Layout(), 1u);
    index.CheckAll();
    EXPECT_EQ(Found(index, "anchors"), std::vector<std::string>{"topic2.html"});
    EXPECT_EQ(Found(index, "\"jumping inside\""), std::vector<std::string>{"topic1.html"});
    // Damage in the first layout is refused as damage too, whatever code it cuts short.
    const std::string bytes = sample.substr(at, sample.size() - at - 1);
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string bad = bytes;
        bad[random() % bad.size()] ^= static_cast<char>(1 + random() % 255);
        try {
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
