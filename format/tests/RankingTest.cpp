// How search ranks pages, checked against the formula format/FORMAT.md
// gives, written out again here with its numbers (k1 = 1.2, b = 0.75, a
// title match twice, another form of a stem half), so that a change of the
// engine's constants, its formula or the rounding of its bounds shows; and
// the orders a reader expects of it.
#include "Varnel.IndexReader.hpp"
#include "Varnel.Ranking.hpp"
#include "Varnel.SearchIndex.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Varnel::SearchIndex {
namespace {

struct TPage {
    const char* Title;
    const char* Body;  // words of ASCII letters, one blank between them
};

std::vector<std::string> WordsOf(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::string TextOf(const TPage& page) { return std::string(page.Title) + "\n" + page.Body; }

std::string BytesOf(const std::vector<TPage>& pages, std::string_view language = {})
{
    TSearchIndexBuilder builder(language);
    for (std::size_t p = 0; p < pages.size(); ++p)
        builder.AddPage("p" + std::to_string(p) + ".html", pages[p].Title, TextOf(pages[p]));
    return builder.Build();
}

TSearchIndex IndexOf(const std::vector<TPage>& pages, std::string_view language = {})
{
    return TSearchIndex(BytesOf(pages, language));
}

// BM25 as FORMAT.md has it, on `pages`: a word's inverse document
// frequency, and its term frequency part on a page.
class TBm25 {
public:
    explicit TBm25(const std::vector<TPage>& pages) : FPages(pages)
    {
        double allWords = 0;
        for (const TPage& page : pages)
            allWords += static_cast<double>(WordsOf(TextOf(page)).size());
        FAverage = allWords / static_cast<double>(pages.size());
    }

    double Idf(const std::string& word) const
    {
        const double count = static_cast<double>(FPages.size());
        const double holding = static_cast<double>(std::count_if(
            FPages.begin(), FPages.end(), [&](const TPage& page) { return Occurrences(page, word) > 0; }));
        return std::log(1 + (count - holding + 0.5) / (holding + 0.5));
    }
    // `f` occurrences, those in the title counted twice, on a page of `length` words.
    double Part(double f, double length) const { return f * 2.2 / (f + 1.2 * (0.25 + 0.75 * length / FAverage)); }
    // The parts of `word` on the pages that hold it.
    std::map<std::uint32_t, double> Parts(const std::string& word) const
    {
        std::map<std::uint32_t, double> parts;
        for (std::uint32_t p = 0; p < FPages.size(); ++p)
            if (const double f = Occurrences(FPages[p], word); f > 0)
                parts[p] = Part(f, static_cast<double>(WordsOf(TextOf(FPages[p])).size()));
        return parts;
    }
    // The scores of the pages that hold `word`, which counts `weight` times
    // (another form of the word typed: 0.5).
    std::map<std::uint32_t, double> Scores(const std::string& word, double weight = 1) const
    {
        std::map<std::uint32_t, double> scores;
        for (const auto& [page, part] : Parts(word))
            scores[page] = weight * Idf(word) * part;
        return scores;
    }

private:
    static double Occurrences(const TPage& page, const std::string& word)
    {
        const std::vector<std::string> words = WordsOf(TextOf(page));
        const auto titleEnd = words.begin() + static_cast<std::ptrdiff_t>(WordsOf(page.Title).size());
        return static_cast<double>(std::count(words.begin(), words.end(), word) +
                                   std::count(words.begin(), titleEnd, word));
    }

    const std::vector<TPage>& FPages;
    double FAverage = 1;
};

std::map<std::uint32_t, double> Scores(const TSearchIndex& index, std::string_view query)
{
    std::map<std::uint32_t, double> scores;
    for (const TResult& result : index.Search(query, 100))
        scores[result.Page] = result.Score;
    return scores;
}

// Pages of six words but a short and a long one; "rare" on one page, "common"
// on most, "twice" twice on one page and once on another, "title" in one
// title and in another's body, "printing" as another form of "print", the
// phrase "main window" in a title and twice in bodies.
const std::vector<TPage> Pages = {
    {"alpha", "common filler filler filler filler"},
    {"beta", "common rare filler filler filler"},
    {"gamma", "common twice twice filler filler"},
    {"delta", "common twice filler filler filler"},
    {"title", "common filler filler filler filler"},
    {"epsilon", "common title filler filler filler"},
    {"zeta", "printing filler filler filler filler"},
    {"eta", "print filler filler filler filler"},
    {"theta", "common short"},
    {"iota", "common long filler filler filler filler filler filler filler filler filler filler filler filler"},
    {"main window", "common main window filler"},
    {"kappa", "main filler window main window"},
};

TEST(Ranking, ScoresAsTheFormulaSays)
{
    const TSearchIndex index = IndexOf(Pages, "en");
    const TBm25 bm25(Pages);
    std::map<std::uint32_t, double> print = bm25.Scores("print");
    print.merge(bm25.Scores("printing", 0.5));
    // Each word of a phrase counts the phrase's occurrences: 2 for the one in
    // the title and 1 for the body's, then 1 on the other page.
    const double phrase = bm25.Idf("main") + bm25.Idf("window");
    const struct {
        const char* Name;
        const char* Query;
        std::map<std::uint32_t, double> Expected;
    } cases[] = {
        {"a rare word", "rare", bm25.Scores("rare")},
        {"a word on most pages, of pages of different lengths", "common", bm25.Scores("common")},
        {"a word twice and once", "twice", bm25.Scores("twice")},
        {"in a title and in a body", "title", bm25.Scores("title")},
        {"the word and another form of its stem", "print", print},
        {"a phrase", "\"main window\"", {{10, phrase * bm25.Part(3, 6)}, {11, phrase * bm25.Part(1, 6)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::map<std::uint32_t, double> found = Scores(index, c.Query);
        ASSERT_EQ(found.size(), c.Expected.size());
        for (const auto& [page, score] : c.Expected) {
            ASSERT_TRUE(found.contains(page)) << page;
            EXPECT_NEAR(found.at(page), score, score * 1e-12) << page;
        }
    }
}

// Each case's pages tie but for what it is about, and the page that must
// come first is the later one, which a tie would put second.
TEST(Ranking, PutsFirstWhatReadersExpect)
{
    const struct {
        const char* Name;
        std::vector<TPage> Pages;
        const char* Query;
    } cases[] = {
        {"a rare word before a common one",
         {{"one", "common other"}, {"two", "rare other"}, {"three", "common other"}, {"four", "common other"}},
         "common OR rare"},
        {"a shorter page before a longer one",
         {{"one", "word other other other other other other"}, {"two", "word other"}},
         "word"},
        {"more occurrences before fewer", {{"one", "word other other"}, {"two", "word word other"}}, "word"},
        {"a match in the title before one in the body", {{"one", "word other"}, {"word", "other other"}}, "word"},
        {"the word itself before another form of its stem",
         {{"one", "printing other"}, {"two", "print other"}},
         "print"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TSearchIndex index = IndexOf(c.Pages, "en");
        const std::vector<TResult> results = index.Search(c.Query);
        ASSERT_GE(results.size(), 2u);
        EXPECT_EQ(results[0].Page, 1u);
        EXPECT_GT(results[0].Score, results[1].Score);
    }
}

// A page whose title holds the whole query comes before every page whose
// title does not, though they say its words more often: its score stays its
// BM25 score, below theirs, and it is first all the same. In each case page 1
// is that page, its body words of no interest.
TEST(Ranking, PutsAPageWhoseTitleHoldsTheQueryFirst)
{
    const char* often = "signal slot signal slot signal slot";
    const char* others = "other other other other other other other other other other other other";
    const struct {
        const char* Name;
        std::vector<TPage> Pages;
        const char* Query;
    } cases[] = {
        {"every word, in other forms of their stems",
         {{"mapper", often}, {"signals and slots", others}},
         "signal slot"},
        {"the word in the title, the page with it most below", {{"mapper", often}, {"slot", others}}, "slot"},
        {"a side of each OR", {{"mapper", often}, {"slots", others}}, "signal OR slot"},
        {"a phrase whole", {{"mapper", often}, {"the signal slot", others}}, "\"signal slot\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<TResult> results = IndexOf(c.Pages, "en").Search(c.Query);
        ASSERT_EQ(results.size(), 2u);
        EXPECT_EQ(results[0].Page, 1u);
        EXPECT_TRUE(results[0].TitleHoldsAll);
        EXPECT_FALSE(results[1].TitleHoldsAll);
        EXPECT_LT(results[0].Score, results[1].Score);
    }

    // A title that holds only part of the query counts as the title match
    // it is, within the scores.
    const std::vector<TPage> part = {{"slot", often}, {"signals", "signal other other slot"}};
    const std::vector<TResult> results = IndexOf(part, "en").Search("signal slot");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0].TitleHoldsAll || results[1].TitleHoldsAll);
    EXPECT_GT(results[0].Score, results[1].Score);
}

// A bound is ⌈s / 2.2 × 65535⌉ + 1, at most 65535: above the score by at
// least a step, so that the same score computed again, rounded otherwise,
// never passes it.
TEST(Ranking, BoundsAreRoundedUpAndAStepMore)
{
    const struct {
        double Score;
        std::uint32_t Steps;
    } cases[] = {
        {0, 1},           {1e-9, 2},    {1.0, 29790},  // 1 / 2.2 × 65535 = 29788.6…
        {2.19999, 65535}, {2.2, 65535},
    };
    for (const auto& c : cases) {
        const Ranking::TScoreBound bound = Ranking::TScoreBound::Above(c.Score);
        EXPECT_EQ(bound.Steps(), c.Steps) << c.Score;
        EXPECT_GE(bound.Highest(), c.Score);
        EXPECT_DOUBLE_EQ(Ranking::TScoreBound::OfSteps(c.Steps).Highest(), c.Steps * 2.2 / 65535);
    }

    // What the index keeps for a word: the bound of its best score.
    const std::string bytes = BytesOf(Pages);
    const IndexReader::TIndexReader reader(nullptr, bytes);
    for (const char* word : {"rare", "common", "twice", "title", "long"}) {
        const auto info = reader.Find(word);
        ASSERT_TRUE(info) << word;
        double best = 0;
        for (const auto& [page, part] : TBm25(Pages).Parts(word))
            best = std::max(best, part);
        EXPECT_EQ(info->Best, static_cast<std::uint32_t>(std::ceil(best / 2.2 * 65535)) + 1) << word;
    }
}

}  // namespace
}  // namespace Varnel::SearchIndex
