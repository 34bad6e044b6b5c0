#include "Varnel.QueryPlan.hpp"

#include "Varnel.Ranking.hpp"

namespace Varnel::QueryPlan {

namespace {

TWay WayOf(const IndexReader::TIndexReader& index, const SearchQuery::TTerm& term)
{
    TWay way;
    way.Phrase = term.Phrase;
    way.TitleOnly = term.TitleOnly;
    if (term.Phrase) {
        for (const std::string& word : term.Words) {
            const auto found = index.Find(word);
            if (!found)
                return {};
            way.Forms.emplace_back(*found, Ranking::SameWordWeight);
        }
        return way;
    }
    const std::string& word = term.Words.front();
    if (term.Prefix) {
        for (const auto& [info, key] : index.WithPrefix(word, SearchIndex::MaxExpansion))
            way.Forms.emplace_back(info, key == word ? Ranking::SameWordWeight : Ranking::OtherFormWeight);
        return way;
    }
    const auto found = index.Find(word);
    if (found)
        way.Forms.emplace_back(*found, Ranking::SameWordWeight);
    if (!word.empty())
        for (const IndexReader::TWordInfo& form : index.OtherForms(word, found ? found->Id : SearchLayout::End))
            way.Forms.emplace_back(form, Ranking::OtherFormWeight);
    return way;
}

}  // namespace

TPlan PlanOf(const IndexReader::TIndexReader& index, const SearchQuery::TQuery& query)
{
    TPlan plan;
    for (const auto& group : query.Required) {
        std::vector<TWay> ways;
        for (const SearchQuery::TTerm& term : group)
            if (TWay way = WayOf(index, term); !way.Forms.empty())
                ways.push_back(std::move(way));
        plan.Empty = plan.Empty || ways.empty();
        plan.Required.push_back(std::move(ways));
    }
    for (const SearchQuery::TTerm& term : query.Excluded)
        if (TWay way = WayOf(index, term); !way.Forms.empty())
            plan.Excluded.push_back(std::move(way));
    plan.Empty = plan.Empty || plan.Required.empty();
    return plan;
}

}  // namespace Varnel::QueryPlan
