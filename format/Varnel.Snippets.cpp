#include "Varnel.Snippets.hpp"

#include "Varnel.Words.hpp"

#include <algorithm>

namespace Varnel::Snippets {

using SearchIndex::TMatch;

TSnippet MakeSnippet(std::string_view text, const SearchIndex::TResult& result, std::size_t wordsAround)
{
    std::vector<std::pair<std::size_t, std::size_t>> words;
    Words::ForEachWord(text,
                       [&](std::size_t begin, std::size_t end, std::string_view) { words.emplace_back(begin, end); });
    TSnippet snippet;
    if (words.empty())
        return snippet;
    // The title is shown beside the snippet: quote the body, unless only the
    // title matches.
    const std::size_t titleEnd = text.find('\n');
    std::size_t first = words.size();
    for (const TMatch& match : result.Matches)
        if (match.Position < words.size() && (first == words.size() || words[first].first < titleEnd)) {
            if (first == words.size() || words[match.Position].first > titleEnd)
                first = match.Position;
        }
    if (first == words.size())
        first = 0;
    std::size_t bodyStart = 0;
    while (bodyStart < words.size() && words[bodyStart].first < titleEnd)
        ++bodyStart;
    std::size_t from = first > wordsAround / 2 ? first - wordsAround / 2 : 0;
    if (first >= bodyStart)
        from = std::max(from, bodyStart);
    const std::size_t to = std::min(words.size(), from + 2 * wordsAround) - 1;
    const std::size_t begin = words[from].first, end = words[to].second;
    if (from > 0 && from != bodyStart)
        snippet.Text = "… ";
    const std::size_t shift = snippet.Text.size();
    for (char c : text.substr(begin, end - begin))
        snippet.Text.push_back(c == '\n' ? ' ' : c);
    if (to + 1 < words.size())
        snippet.Text += " …";
    for (const TMatch& match : result.Matches) {
        if (match.Position < from || match.Position > to || match.Words == 0)
            continue;
        const std::size_t last = std::min<std::size_t>(match.Position + match.Words - 1, to);
        snippet.Highlights.emplace_back(words[match.Position].first - begin + shift,
                                        words[last].second - begin + shift);
    }
    return snippet;
}

}  // namespace Varnel::Snippets
