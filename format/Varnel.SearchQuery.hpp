// What a search query asks for, as the search index answers it (the query
// language is described in format/FORMAT.md): words, all of which a page
// must hold; "phrases in double quotes"; `a OR b`; `-word` to leave out the
// pages that hold it; `title:word`; `word*` for the words beginning with it.
//
// A query's work is bounded whatever its text: a term given twice counts
// once, and a query with more terms, a longer phrase or more text than the
// limits below is refused with EQueryError, which says which limit.
#pragma once

#include <compare>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Varnel::SearchQuery {

constexpr std::size_t MaxQueryBytes = 64 * 1024;
constexpr std::size_t MaxTerms = 16;
constexpr std::size_t MaxPhraseWords = 16;

class EQueryError : public std::runtime_error {
public:
    enum class TKind { TooLong, TooManyTerms, PhraseTooLong };
    EQueryError(TKind kind, std::size_t limit, std::size_t found);
    TKind Kind() const { return FKind; }
    std::size_t Limit() const { return FLimit; }
    std::size_t Found() const { return FFound; }

private:
    TKind FKind;
    std::size_t FLimit, FFound;
};

struct TTerm {
    // Normal forms (Words::Normalise). One: a word; more: a phrase. An empty
    // one stands for a word too long to search, which nothing matches.
    std::vector<std::string> Words;
    bool Phrase = false;  // in quotes, or words joined by punctuation: exact forms, in order
    bool Prefix = false;  // a word that stands for the words beginning with it
    // A word as the reader types it: itself, its other forms and the words
    // it begins, since any word typed may not be whole yet.
    bool AsTyped = false;
    bool TitleOnly = false;  // in the page's title

    auto operator<=>(const TTerm&) const = default;
};

struct TQuery {
    // Every group must match, and a group matches where any of its terms does.
    std::vector<std::vector<TTerm>> Required;
    std::vector<TTerm> Excluded;
};

// `asTyped`: each word to find is AsTyped (search as you type).
TQuery Parse(std::string_view text, bool asTyped = false);

}  // namespace Varnel::SearchQuery
