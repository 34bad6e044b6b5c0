#include "SetNavigation.hpp"

#include "Varnel.SearchIndex.hpp"

#include <QCoreApplication>

#include <algorithm>
#include <future>
#include <map>

namespace Brivex {

namespace {

// As the reader sees a page of the set: its title, then its file's.
QString Named(const QString& title, const QString& file)
{
    return QCoreApplication::translate("Brivex::SetNavigation", "%1 \u2014 %2").arg(title, file);
}

std::vector<TContentsEntry> InMember(int member, const std::vector<TContentsEntry>& entries)
{
    std::vector<TContentsEntry> moved;
    moved.reserve(entries.size());
    for (const TContentsEntry& entry : entries)
        moved.push_back({entry.Title, entry.Address.isEmpty() ? QString() : SetAddress(member, entry.Address),
                         InMember(member, entry.Children)});
    return moved;
}

// Ahead in the ranking: the title holds every word, then the higher score.
bool Ahead(const TSearchHit& a, const TSearchHit& b)
{
    if (a.TitleHoldsAll != b.TitleHoldsAll)
        return a.TitleHoldsAll;
    return a.Score > b.Score;
}

}  // namespace

TSetNavigation::TSetNavigation(std::vector<TSetMember> members) : FMembers(std::move(members))
{
    // Keywords merged without regard to case, as each file's index is sorted.
    std::map<QString, TIndexEntry> keywords;
    for (const TSetMember& file : FMembers) {
        const int member = file.Number;
        FContents.push_back(
            {file.Title, SetAddress(member, file.Start), InMember(member, file.Navigation->Contents())});
        for (const TIndexEntry& entry : file.Navigation->Index()) {
            TIndexEntry& merged = keywords[entry.Keyword.toCaseFolded()];
            if (merged.Keyword.isEmpty())
                merged.Keyword = entry.Keyword;
            for (const TIndexTarget& target : entry.Targets)
                merged.Targets.push_back({Named(target.Title, file.Title), SetAddress(member, target.Address)});
        }
    }
    FIndex.reserve(keywords.size());
    for (auto& [folded, entry] : keywords)
        FIndex.push_back(std::move(entry));
}

bool TSetNavigation::CanSearch() const
{
    return std::any_of(FMembers.begin(), FMembers.end(),
                       [](const TSetMember& member) { return member.Navigation->CanSearch(); });
}

void TSetNavigation::PrepareSearch() const
{
    for (const TSetMember& member : FMembers)
        member.Navigation->PrepareSearch();
}

TSearchResults TSetNavigation::Search(const QString& query, std::size_t limit) const
{
    // Each file on a thread of its own: a file is searched by one thread at a
    // time, and the window reads its pages through readers of its own.
    std::vector<std::future<TSearchResults>> asked;
    asked.reserve(FMembers.size());
    for (const TSetMember& file : FMembers)
        asked.push_back(file.Navigation->CanSearch()
                            ? std::async(std::launch::async,
                                         [&file, &query, limit] { return file.Navigation->Search(query, limit); })
                            : std::future<TSearchResults>());
    std::vector<TSearchResults> answers;
    answers.reserve(asked.size());
    for (std::future<TSearchResults>& answer : asked)
        answers.push_back(answer.valid() ? answer.get() : TSearchResults{});
    TSearchResults all;
    QStringList problems;
    for (std::size_t at = 0; at < FMembers.size(); ++at) {
        const TSetMember& file = FMembers[at];
        const int member = file.Number;
        if (!file.Navigation->CanSearch())
            continue;
        TSearchResults& found = answers[at];
        if (!found.Refusal.isEmpty())
            return found;  // the query's own fault: the same in every file
        if (!found.Problem.isEmpty()) {
            problems.append(Named(found.Problem, file.Title));
            continue;
        }
        if (all.Highlights.isEmpty())
            all.Highlights = found.Highlights;
        all.More = all.More || found.More;
        for (const auto& [from, into] :
             {std::pair{&found.Suggestions, &all.Suggestions}, std::pair{&found.Hits, &all.Hits}})
            for (TSearchHit& hit : *from) {
                hit.Title = Named(hit.Title, file.Title);
                hit.Address = SetAddress(member, hit.Address);
                into->push_back(std::move(hit));
            }
    }
    if (all.Suggestions.empty() && all.Hits.empty() && !problems.isEmpty()) {
        all.Problem = problems.join('\n');
        return all;
    }
    // The suggestions stay in the order of their titles, the hits best first.
    std::stable_sort(all.Suggestions.begin(), all.Suggestions.end(), [](const TSearchHit& a, const TSearchHit& b) {
        return QString::localeAwareCompare(a.Title, b.Title) < 0;
    });
    std::stable_sort(all.Hits.begin(), all.Hits.end(), Ahead);
    const std::size_t suggested = std::min(all.Suggestions.size(),
                                           std::min(limit, Varnel::SearchIndex::SuggestionCount));
    if (all.Suggestions.size() > suggested) {
        // Those left out of the suggestions rank with the hits.
        for (auto left = all.Suggestions.begin() + std::ptrdiff_t(suggested); left != all.Suggestions.end(); ++left)
            all.Hits.insert(std::upper_bound(all.Hits.begin(), all.Hits.end(), *left, Ahead), std::move(*left));
        all.Suggestions.resize(suggested);
    }
    if (all.Suggestions.size() + all.Hits.size() > limit) {
        all.Hits.resize(limit - all.Suggestions.size());
        all.More = true;
    }
    return all;
}

}  // namespace Brivex
