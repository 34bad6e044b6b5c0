// What a search result quotes of its page: some words around its first
// match, with every match inside highlighted.
#pragma once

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

// The snippet for a result, from the page's search text (Page::Scan(html).Text).
TSnippet MakeSnippet(std::string_view text, const SearchIndex::TResult& result, std::size_t wordsAround = 12);

}  // namespace Varnel::Snippets
