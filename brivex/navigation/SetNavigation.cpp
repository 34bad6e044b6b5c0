#include "SetNavigation.hpp"

#include "Varnel.SearchIndex.hpp"
#include "Varnel.Snippets.hpp"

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
    // First every file without snippets, then snippets for the pages listed
    // first alone: made for every file's own first pages, they cost twenty
    // times what the search does.
    const std::vector<TSearchResults> found = AskEach(query, limit, std::vector<std::size_t>(FMembers.size(), 0), true);
    struct TListed {
        TSearchHit Hit;
        std::size_t Member;    // in FMembers
        std::size_t Position;  // in the file's own list, suggestions first
    };
    std::vector<TListed> suggestions, hits;
    TSearchResults all;
    QStringList problems;
    for (std::size_t at = 0; at < FMembers.size(); ++at) {
        const TSetMember& file = FMembers[at];
        const TSearchResults& answer = found[at];
        if (!file.Navigation->CanSearch())
            continue;
        if (!answer.Refusal.isEmpty())
            return answer;  // the query's own fault: the same in every file
        if (!answer.Problem.isEmpty()) {
            problems.append(Named(answer.Problem, file.Title));
            continue;
        }
        if (all.Highlights.isEmpty())
            all.Highlights = answer.Highlights;
        all.More = all.More || answer.More;
        std::size_t position = 0;
        for (const auto& [from, into] : {std::pair{&answer.Suggestions, &suggestions}, std::pair{&answer.Hits, &hits}})
            for (const TSearchHit& hit : *from) {
                TListed listed{hit, at, position++};
                listed.Hit.Title = Named(hit.Title, file.Title);
                listed.Hit.Address = SetAddress(file.Number, hit.Address);
                into->push_back(std::move(listed));
            }
    }
    if (suggestions.empty() && hits.empty() && !problems.isEmpty()) {
        all.Problem = problems.join('\n');
        return all;
    }
    // The suggestions stay in the order of their titles, the hits best first.
    const auto ahead = [](const TListed& a, const TListed& b) { return Ahead(a.Hit, b.Hit); };
    std::stable_sort(suggestions.begin(), suggestions.end(), [](const TListed& a, const TListed& b) {
        return QString::localeAwareCompare(a.Hit.Title, b.Hit.Title) < 0;
    });
    std::stable_sort(hits.begin(), hits.end(), ahead);
    const std::size_t suggested = std::min(suggestions.size(), std::min(limit, Varnel::SearchIndex::SuggestionCount));
    // Those left out of the suggestions rank with the hits.
    for (auto left = suggestions.begin() + std::ptrdiff_t(suggested); left != suggestions.end(); ++left)
        hits.insert(std::upper_bound(hits.begin(), hits.end(), *left, ahead), std::move(*left));
    suggestions.resize(suggested);
    if (suggestions.size() + hits.size() > limit) {
        hits.resize(limit - suggestions.size());
        all.More = true;
    }

    // Each file's snippets as far down its own list as the first pages shown reach.
    std::vector<std::size_t> snippets(FMembers.size(), 0);
    std::size_t shown = 0;
    for (const auto* listed : {&suggestions, &hits})
        for (const TListed& page : *listed)
            if (shown++ < Varnel::Snippets::SnippetsShown)
                snippets[page.Member] = std::max(snippets[page.Member], page.Position + 1);
    const std::vector<TSearchResults> again = AskEach(query, limit, snippets, false);
    for (auto* listed : {&suggestions, &hits})
        for (TListed& page : *listed) {
            if (page.Position >= snippets[page.Member])
                continue;
            const TSearchResults& answer = again[page.Member];
            const std::size_t own = answer.Suggestions.size();
            const TSearchHit* same = page.Position < own                        ? &answer.Suggestions[page.Position]
                                     : page.Position - own < answer.Hits.size() ? &answer.Hits[page.Position - own]
                                                                                : nullptr;
            // The same page, unless the file changed between the two.
            if (same && SetAddress(FMembers[page.Member].Number, same->Address) == page.Hit.Address) {
                page.Hit.Snippet = same->Snippet;
                page.Hit.Marks = same->Marks;
            }
        }
    for (auto& [from, into] : {std::pair{&suggestions, &all.Suggestions}, std::pair{&hits, &all.Hits}})
        for (TListed& page : *from)
            into->push_back(std::move(page.Hit));
    return all;
}

std::vector<TSearchResults> TSetNavigation::AskEach(const QString& query, std::size_t limit,
                                                    const std::vector<std::size_t>& snippets, bool everyFile) const
{
    // Each file on a thread of its own: a file is searched by one thread at a
    // time, and the window reads its pages through readers of its own.
    std::vector<std::future<TSearchResults>> asked;
    asked.reserve(FMembers.size());
    for (std::size_t at = 0; at < FMembers.size(); ++at) {
        const TSetMember& file = FMembers[at];
        const std::size_t made = snippets[at];
        const bool wanted = file.Navigation->CanSearch() && (everyFile || made > 0);
        asked.push_back(wanted ? std::async(std::launch::async,
                                            [&file, &query, limit, made] {
                                                return file.Navigation->SearchWithSnippets(query, limit, made);
                                            })
                               : std::future<TSearchResults>());
    }
    std::vector<TSearchResults> answers;
    answers.reserve(asked.size());
    for (std::future<TSearchResults>& answer : asked)
        answers.push_back(answer.valid() ? answer.get() : TSearchResults{});
    return answers;
}

}  // namespace Brivex
