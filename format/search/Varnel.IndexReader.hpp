// The search index as a query reads it: the header, the sections and the
// pages' word counts checked when it is opened (in whichever layout it was
// written), the rest as a query comes to it; the words, their other forms and the titles looked up
// in its sorted tables.
#pragma once

#include "Varnel.Ranking.hpp"
#include "Varnel.SearchLayout.hpp"
#include "Varnel.SortedTable.hpp"
#include "Varnel.Words.hpp"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Varnel::IndexReader {

// What the words table says of a word.
struct TWordInfo {
    std::uint32_t Id = 0;
    std::uint32_t Pages = 0;  // how many hold it
    std::size_t PostingsAt = 0, PostingsLength = 0, PositionsAt = 0, PositionsLength = 0;
    std::uint32_t Best = 0;  // the steps of the bound of its score (Ranking::TScoreBound)
};

struct TIndexReader {
    // The bytes, kept by `keeper` (which may be empty: bytes that outlive
    // the reader), in any layout the reader knows; raises ESearchIndexError
    // naming the first fault.
    TIndexReader(std::shared_ptr<const void> keeper, std::string_view bytes);

    std::shared_ptr<const void> Keeper;
    std::string Owned;  // an index of an older layout, written anew
    std::string_view Bytes;
    std::uint32_t Layout = SearchIndex::LayoutVersion;
    std::uint32_t Pages = 0, WordCount = 0, StemCount = 0;
    std::string_view Language, Strings, PageTable, Postings, Positions;
    SortedTable::TTable Dictionary, Stems, Titles;
    double Average = 1;
    mutable std::mutex StemmerLock;
    std::unique_ptr<Words::TStemmer> Stemmer;

    // The pages' word counts, from the page table: a query reads them for
    // every page of a block it decodes, and close together they stay in the
    // cache, a page's two side by side.
    struct TWordCounts {
        std::uint32_t Words, TitleWords;
    };
    std::vector<TWordCounts> WordsOn;

    std::uint32_t PageWords(std::uint32_t page) const { return WordsOn[page].Words; }
    std::uint32_t TitleWords(std::uint32_t page) const { return WordsOn[page].TitleWords; }
    // A page's address or title, checked as it is read: a large file's
    // pages are not all read to open it.
    std::string_view PageString(std::uint32_t page, SearchLayout::TPageField field) const;

    // Calls `visit(info, word)` for each word of a words table block from
    // the first, until it returns false.
    template <class TVisit>
    void ScanWords(std::uint32_t block, TVisit&& visit) const;

    std::optional<TWordInfo> Find(std::string_view word) const;
    TWordInfo WordAt(std::uint32_t id) const;
    // The words beginning with `prefix`, those on the most pages first; at most `limit`.
    std::vector<std::pair<TWordInfo, std::string>> WithPrefix(std::string_view prefix, std::size_t limit) const;
    // The words sharing `word`'s stem but the word `except`; those on the
    // most pages first, at most SearchIndex::MaxExpansion.
    std::vector<TWordInfo> OtherForms(std::string_view word, std::uint32_t except) const;
    // The pages whose titles' keys begin with `key`, in the order of their
    // titles; at most `limit`.
    std::vector<std::uint32_t> TitlesStartingWith(const std::string& key, std::size_t limit) const;

private:
    // Layout 2, the one a query reads.
    void LoadCurrent();
};

template <class TVisit>
void TIndexReader::ScanWords(std::uint32_t block, TVisit&& visit) const
{
    using SearchLayout::Count;
    SortedTable::TBlockReader keys(Dictionary, block);
    std::size_t postingsAt = Dictionary.Extra(block, 0), positionsAt = Dictionary.Extra(block, 1);
    for (std::uint32_t id = block * SearchLayout::KeysPerBlock; keys.Next(); ++id) {
        TWordInfo info;
        info.Id = id;
        info.Pages = Count(keys.In, Pages, "the page count of a word");
        info.PostingsLength = Count(keys.In, Postings.size(), "the postings of a word");
        info.PositionsLength = Count(keys.In, Positions.size(), "the positions of a word");
        info.Best = Count(keys.In, Ranking::TScoreBound::MaxSteps, "the best score of a word");
        info.PostingsAt = postingsAt;
        info.PositionsAt = positionsAt;
        if (info.Pages == 0 || keys.Key.empty() || keys.Key.size() > Words::MaxWordBytes ||
            postingsAt + info.PostingsLength > Postings.size() || positionsAt + info.PositionsLength > Positions.size())
            SearchLayout::Damaged("the word " + std::to_string(id) +
                                  " is empty, too long or has postings out of range");
        if (!visit(info, keys.Key))
            return;
        postingsAt += info.PostingsLength;
        positionsAt += info.PositionsLength;
    }
    if (!keys.In.empty())
        SearchLayout::Damaged("a block of its words holds bytes that belong to no word");
}

}  // namespace Varnel::IndexReader
