// What a search result quotes of its page: some words of its main text (not
// its navigation) around the first place the words it matched stand there,
// with every such place inside highlighted; for a page that matched in its
// title alone, the beginning of its main text. A heading that repeats the
// title is passed over, since the title is shown beside the snippet.
#pragma once

#include "Varnel.Page.hpp"
#include "Varnel.SearchIndex.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Varnel::Snippets {

struct TSnippet {
    std::string Text;
    std::vector<std::pair<std::size_t, std::size_t>> Highlights;  // byte ranges in Text
};

// How many pages of a list, from its top, get their snippets, as the search
// tab shows it: about what it shows at once. Each snippet costs a read of its
// page (about a millisecond), and search runs at every key.
constexpr std::size_t SnippetsShown = 15;

// The snippet for a result, from the scan of its page (Page::Scan): the words
// its matches stand for (their positions count the words of the scan's text,
// as the search index does) are looked for in the page's main text. At most
// 2 × `wordsAround` words, beginning `wordsAround` / 2 before the first.
TSnippet MakeSnippet(const Page::TScan& page, const SearchIndex::TResult& result, std::size_t wordsAround = 12);

}  // namespace Varnel::Snippets
