// How search ranks pages (format/FORMAT.md): BM25 with its usual constants,
// a match in the title counting twice and another form of a word's stem
// half; and the bounds of a word's score that the index keeps, so that a
// query passes over the blocks of postings that cannot make its best pages.
// The writer, the query and the checks all score with these, so that a bound
// the writer kept holds for the score a query computes.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Varnel::Ranking {

constexpr double K1 = 1.2;
constexpr double B = 0.75;
// What a match counts by where it stands and what it matched: in the title,
// or the word itself against another form of its stem (or another word that
// begins with the prefix typed).
constexpr double TitleWeight = 2.0;
constexpr double SameWordWeight = 1.0;
constexpr double OtherFormWeight = 0.5;

// A word's occurrences on a page as BM25 counts them, `inTitle` of them in
// the title.
inline double WeightedFrequency(std::uint32_t occurrences, std::uint32_t inTitle)
{
    return occurrences + (TitleWeight - 1) * inTitle;
}
// One occurrence of a phrase, as WeightedFrequency counts it.
inline double OccurrenceWeight(bool inTitle) { return inTitle ? TitleWeight : 1.0; }

// The term frequency part of BM25: `weighted` occurrences on a page of
// `length` words, the average page having `average`. Always below K1 + 1.
inline double TermScore(double weighted, double length, double average)
{
    return weighted * (K1 + 1) / (weighted + K1 * (1 - B + B * length / average));
}

// The inverse document frequency of a word that `holding` of `pages` pages hold.
inline double Idf(double pages, double holding) { return std::log(1.0 + (pages - holding + 0.5) / (holding + 0.5)); }

inline double AverageLength(double words, std::uint32_t pages)
{
    return pages == 0 ? 1.0 : std::max(1.0, words / pages);
}

// An upper bound of a TermScore, as the index keeps it: a number of steps,
// each (K1 + 1) / MaxSteps.
class TScoreBound {
public:
    static constexpr std::uint32_t MaxSteps = 65535;

    // The bound the writer keeps for `score`: rounded up, and a step more,
    // so that the same score computed again by a query, rounded otherwise,
    // never exceeds it.
    static TScoreBound Above(double score)
    {
        return TScoreBound(
            std::min<std::uint32_t>(MaxSteps, static_cast<std::uint32_t>(std::ceil(score / MaxScore * MaxSteps)) + 1));
    }
    // A bound as read from the index, at most MaxSteps.
    static TScoreBound OfSteps(std::uint32_t steps) { return TScoreBound(steps); }

    std::uint32_t Steps() const { return FSteps; }
    // The highest score the bound allows.
    double Highest() const { return FSteps * MaxScore / MaxSteps; }

private:
    static constexpr double MaxScore = K1 + 1;
    explicit TScoreBound(std::uint32_t steps) : FSteps(steps) {}
    std::uint32_t FSteps;
};

}  // namespace Varnel::Ranking
