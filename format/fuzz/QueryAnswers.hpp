// What every fuzzer asks of a search index it has opened: each way of
// searching, and every page an answer names is one of the index's. What the
// query or the index throws is left to the caller, who knows which refusals
// its input may earn.
#pragma once

#include "Varnel.SearchIndex.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace Varnel::FuzzQueries {

inline void SearchEveryWay(const SearchIndex::TSearchIndex& index, std::string_view query)
{
    for (const bool typing : {false, true})
        for (const SearchIndex::TResult& result : index.Search(query, 10, {.AsTyped = typing})) {
            if (result.Page >= index.PageCount())
                std::abort();
            index.Page(result.Page);
        }
}

inline void TitlesStartingWith(const SearchIndex::TSearchIndex& index, std::string_view query)
{
    for (const std::uint32_t page : index.TitlesStartingWith(query, 5))
        if (page >= index.PageCount())
            std::abort();
}

}  // namespace Varnel::FuzzQueries
