/*
 * Turns each group of a parsed query into the ways it can match in this index. PlanOf asks WayOf
 * about each term, and an empty Forms tells it that the index has nothing for that term. A
 * required group stands as long as one of its terms has a way; an excluded term without one is
 * dropped, as it could rule out no page.
 */
#include "Varnel.QueryPlan.hpp"

#include "Varnel.Ranking.hpp"

#include <algorithm>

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
            // One word the index lacks makes the whole phrase impossible, so the forms gathered so
            // far are given up.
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
    // Every word begins with the empty string, so going on could fill the way with unrelated
    // words.
    if (word.empty())
        return way;
    std::vector<IndexReader::TWordInfo> others = index.OtherForms(word, found ? found->Id : SearchLayout::End);
    if (term.AsTyped) {
        // Its other forms, then the words it begins, those on the most pages
        // first: together no more than a prefix stands for. A word typed
        // whole keeps its few forms however many words it begins.
        for (const auto& prefixed : index.WithPrefix(word, SearchIndex::MaxExpansion + 1)) {
            const IndexReader::TWordInfo& info = prefixed.first;
            // The word itself, already added with its full weight, may take a place in the list,
            // hence the one more than MaxExpansion asked for.
            if (others.size() < SearchIndex::MaxExpansion && (!found || info.Id != found->Id) &&
                std::none_of(others.begin(), others.end(), [&](const auto& form) { return form.Id == info.Id; }))
                others.push_back(info);
        }
    }
    for (const IndexReader::TWordInfo& form : others)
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
        // One group without a way settles it for the whole plan, but the group is still kept, so
        // Required lines up with the query's groups.
        plan.Empty = plan.Empty || ways.empty();
        plan.Required.push_back(std::move(ways));
    }
    for (const SearchQuery::TTerm& term : query.Excluded)
        if (TWay way = WayOf(index, term); !way.Forms.empty())
            plan.Excluded.push_back(std::move(way));
    // A query of exclusions alone matches nothing either.
    plan.Empty = plan.Empty || plan.Required.empty();
    return plan;
}

}  // namespace Varnel::QueryPlan
