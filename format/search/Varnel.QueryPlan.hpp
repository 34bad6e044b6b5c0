// A parsed query (Varnel.SearchQuery) in the words of one index: for each of
// its groups the ways a page may match it, each a word in its forms or a
// phrase, with the weights its forms count with.
#pragma once

#include "Varnel.IndexReader.hpp"
#include "Varnel.SearchQuery.hpp"

#include <utility>
#include <vector>

namespace Varnel::QueryPlan {

// One way for a group of the query to match: a word in one of its forms (the
// best first), or a phrase, word after word.
struct TWay {
    bool Phrase = false;
    bool TitleOnly = false;
    std::vector<std::pair<IndexReader::TWordInfo, double>> Forms;  // with their weights
};

struct TPlan {
    std::vector<std::vector<TWay>> Required;
    std::vector<TWay> Excluded;
    bool Empty = false;  // a group nothing matches: no page matches
};

TPlan PlanOf(const IndexReader::TIndexReader& index, const SearchQuery::TQuery& query);

}  // namespace Varnel::QueryPlan
