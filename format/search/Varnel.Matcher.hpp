// The lists of pages a query's plan makes: an alternative (one way to match:
// a word in its forms, or a phrase) and a group (its alternatives joined by
// OR), each moving to the pages that match it, scoring them, bounding what
// the pages ahead may score from the blocks' entries alone, and giving the
// positions of its matches for the snippets. Defined here, with the
// postings' cursor, so that a query's inner loops inline across the rooms.
#pragma once

#include "Varnel.BitCoding.hpp"
#include "Varnel.IndexReader.hpp"
#include "Varnel.Postings.hpp"
#include "Varnel.QueryPlan.hpp"
#include "Varnel.Ranking.hpp"
#include "Varnel.SearchLayout.hpp"
#include "Varnel.SearchQuery.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

namespace Varnel::Matcher {

// The matches a result keeps for its snippet.
constexpr std::size_t MatchesKept = 8;

using Postings::TCursor;
using QueryPlan::TWay;
using SearchIndex::TMatch;
using SearchLayout::End;

class TAlternative {
public:
    TAlternative(const IndexReader::TIndexReader& index, const TWay& way)
        : FIndex(index), FPhrase(way.Phrase), FTitleOnly(way.TitleOnly)
    {
        FCursors.reserve(way.Forms.size());
        for (const auto& [word, weight] : way.Forms) {
            FCursors.emplace_back(index, word, way.TitleOnly);
            FWeights.push_back(weight * Ranking::Idf(index.Pages, word.Pages));
        }
        // A phrase's pages are found by its rarest word first.
        FRarest.resize(FCursors.size());
        std::iota(FRarest.begin(), FRarest.end(), std::size_t{0});
        std::stable_sort(FRarest.begin(), FRarest.end(),
                         [&](std::size_t a, std::size_t b) { return FCursors[a].Pages() < FCursors[b].Pages(); });
        NextAtLeast(0);
    }

    std::uint32_t Doc() const { return FDoc; }
    // How many pages it may match at most.
    std::uint64_t Pages() const
    {
        std::uint64_t pages = 0;
        for (const TCursor& cursor : FCursors)
            pages += cursor.Pages();
        return FPhrase && !FCursors.empty() ? FCursors[FRarest.front()].Pages() : pages;
    }

    // A query's time goes to these two, page after page: flattened, the
    // cursors' steps they call inline into them, which the compiler otherwise
    // leaves out of line for their size: 5 to 10% of a query's time.
    [[gnu::flatten]] void NextAtLeast(std::uint32_t target)
    {
        if (FStarted && (FDoc == End || FDoc >= target))
            return;
        FStarted = true;
        if (!FPhrase) {
            FDoc = End;
            for (TCursor& cursor : FCursors) {
                cursor.NextAtLeast(target);
                FDoc = std::min(FDoc, cursor.Doc());
            }
            return;
        }
        // Pages that hold every word of the phrase.
        std::uint32_t doc = target;
        for (bool agreed = false; !agreed;) {
            agreed = true;
            for (const std::size_t k : FRarest) {
                TCursor& cursor = FCursors[k];
                cursor.NextAtLeast(doc);
                if (cursor.Doc() == End) {
                    FDoc = End;
                    return;
                }
                if (cursor.Doc() != doc) {
                    doc = cursor.Doc();
                    agreed = false;
                }
            }
        }
        FDoc = doc;
    }

    // What the pages from `target` on may score, and the last page for which
    // that holds, from the blocks' entries alone; `titled`, whether any of
    // them may match in its title.
    double ShallowBound(std::uint32_t target, std::uint32_t& last, bool& titled)
    {
        double bound = 0;
        for (std::size_t i = 0; i < FCursors.size(); ++i) {
            std::uint32_t blockLast = End;
            bool blockTitled = false;
            bound += FWeights[i] *
                     Ranking::TScoreBound::OfSteps(FCursors[i].ShallowBest(target, blockLast, blockTitled)).Highest();
            last = std::min(last, blockLast);
            titled = titled || blockTitled;
        }
        return bound;
    }

    // The score at `doc`, the page the alternative is at, or a negative one
    // where the phrase is not on it after all.
    [[gnu::flatten]] double Score(std::uint32_t doc)
    {
        const double length = FIndex.PageWords(doc);
        FInTitle = false;
        if (!FPhrase) {
            double score = 0;
            for (std::size_t i = 0; i < FCursors.size(); ++i) {
                TCursor& cursor = FCursors[i];
                if (cursor.Doc() != doc)
                    continue;
                const std::uint32_t inTitle = cursor.InTitle();
                FInTitle = FInTitle || inTitle > 0;
                score += FWeights[i] * Ranking::TermScore(Ranking::WeightedFrequency(cursor.Occurrences(), inTitle),
                                                          length, FIndex.Average);
            }
            return score;
        }
        const double found = PhraseOccurrences(FIndex.TitleWords(doc), nullptr);
        if (found == 0)
            return -1;
        double score = 0;
        for (std::size_t i = 0; i < FCursors.size(); ++i)
            score += FWeights[i] * Ranking::TermScore(found, length, FIndex.Average);
        return score;
    }
    // Whether it matched in the title of the page it scored last.
    bool InTitle() const { return FInTitle; }
    // Whether `doc`, the page it is at, holds the phrase after all; without its score.
    bool Holds(std::uint32_t doc)
    {
        return FDoc == doc && (!FPhrase || PhraseOccurrences(FIndex.TitleWords(doc), nullptr) > 0);
    }
    // Its first matches on `doc`, the page it is at, for the snippet: the
    // positions alone, none of the counts a score needs.
    void Matches(std::uint32_t doc, std::vector<TMatch>& matches)
    {
        const std::uint32_t titleWords = FIndex.TitleWords(doc);
        if (FPhrase) {
            PhraseOccurrences(titleWords, &matches);
            return;
        }
        for (TCursor& cursor : FCursors) {
            if (cursor.Doc() != doc)
                continue;
            auto positions = cursor.Positions();
            for (std::size_t kept = 0; kept < MatchesKept && !positions.Done(); ++kept) {
                const std::uint32_t position = positions.Next();
                if (FTitleOnly && position >= titleWords)
                    break;
                matches.push_back({position, 1});
            }
        }
    }

private:
    // Where the phrase's words follow each other: its weighted count. The
    // word on the fewest pages leads, and the others are looked for in that
    // order too: the commonest, whose positions take the most reading, is
    // read only where the rarer ones already stand in the phrase. Positions
    // are passed over up to where the phrase would need them.
    double PhraseOccurrences(std::uint32_t titleWords, std::vector<TMatch>* matches)
    {
        const std::size_t words = FCursors.size();
        auto& readers = FReaders;
        std::array<std::int64_t, SearchQuery::MaxPhraseWords> at;
        std::array<bool, SearchQuery::MaxPhraseWords> read{};
        const std::size_t lead = FRarest.front();
        readers[lead] = FCursors[lead].Positions();
        constexpr std::int64_t None = std::numeric_limits<std::int64_t>::max();
        double found = 0;
        std::size_t kept = 0;
        while (!readers[lead].Done()) {
            const std::int64_t position = readers[lead].Next();
            if (position < static_cast<std::int64_t>(lead))
                continue;
            const std::int64_t start = position - static_cast<std::int64_t>(lead);
            bool whole = true;
            for (std::size_t i = 1; i < words && whole; ++i) {
                const std::size_t k = FRarest[i];
                if (!read[k]) {
                    readers[k] = FCursors[k].Positions();
                    at[k] = -1;
                    read[k] = true;
                }
                const std::int64_t wanted = start + static_cast<std::int64_t>(k);
                if (at[k] < wanted) {
                    const auto next = readers[k].NextAtLeast(static_cast<std::uint32_t>(wanted));
                    at[k] = next ? *next : None;
                }
                if (at[k] == None)
                    return found;  // a word has no more positions: no more matches
                whole = at[k] == wanted;
            }
            if (!whole)
                continue;
            const bool inTitle = start + static_cast<std::int64_t>(words) <= titleWords;
            if (FTitleOnly && !inTitle)
                break;
            FInTitle = FInTitle || inTitle;
            found += Ranking::OccurrenceWeight(inTitle);
            if (matches && kept++ < MatchesKept)
                matches->push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(words)});
        }
        return found;
    }

    const IndexReader::TIndexReader& FIndex;
    bool FPhrase, FTitleOnly;
    std::vector<TCursor> FCursors;
    std::vector<double> FWeights;
    std::vector<std::size_t> FRarest;  // the cursors, those on the fewest pages first
    std::uint32_t FDoc = End;
    bool FStarted = false;
    bool FInTitle = false;  // at the page scored last
    // A phrase's readers of positions, kept so that a page does not clear all of them.
    std::array<BitCoding::TEliasFanoReader, SearchQuery::MaxPhraseWords> FReaders;
};

// A group of the query: its alternatives joined by OR.
class TGroup {
public:
    TGroup(const IndexReader::TIndexReader& index, const std::vector<TWay>& ways)
    {
        FAlternatives.reserve(ways.size());
        for (const TWay& way : ways)
            FAlternatives.emplace_back(index, way);
    }

    std::uint32_t Doc() const
    {
        std::uint32_t doc = End;
        for (const TAlternative& alternative : FAlternatives)
            doc = std::min(doc, alternative.Doc());
        return doc;
    }
    std::uint64_t Pages() const
    {
        std::uint64_t pages = 0;
        for (const TAlternative& alternative : FAlternatives)
            pages += alternative.Pages();
        return pages;
    }
    void NextAtLeast(std::uint32_t target)
    {
        for (TAlternative& alternative : FAlternatives)
            alternative.NextAtLeast(target);
    }
    double ShallowBound(std::uint32_t target, std::uint32_t& last, bool& titled)
    {
        double bound = 0;
        for (TAlternative& alternative : FAlternatives)
            bound += alternative.ShallowBound(target, last, titled);
        return bound;
    }
    // Negative where no alternative matches `doc` after all.
    [[gnu::flatten]] double Score(std::uint32_t doc)
    {
        double score = -1;
        for (TAlternative& alternative : FAlternatives)
            if (alternative.Doc() == doc)
                if (const double part = alternative.Score(doc); part >= 0)
                    score = std::max(score, 0.0) + part;
        return score;
    }
    // Whether an alternative matched in the title of `doc`, the page it scored last.
    bool InTitle(std::uint32_t doc) const
    {
        return std::any_of(FAlternatives.begin(), FAlternatives.end(), [doc](const TAlternative& alternative) {
            return alternative.Doc() == doc && alternative.InTitle();
        });
    }
    void Matches(std::uint32_t doc, std::vector<TMatch>& matches)
    {
        for (TAlternative& alternative : FAlternatives)
            if (alternative.Doc() == doc)
                alternative.Matches(doc, matches);
    }

private:
    std::vector<TAlternative> FAlternatives;
};

}  // namespace Varnel::Matcher
