#include "Varnel.Snippets.hpp"

#include "Varnel.Words.hpp"

#include <algorithm>

namespace Varnel::Snippets {

namespace {

struct TWord {
    std::size_t Begin, End;
    std::string_view Normal;  // in the page's one buffer of normal forms
};
using TSought = std::vector<std::string_view>;  // a word, or a phrase's words

// The words of the page's main text, by their places in `words`: those of
// the body inside its blocks, or the whole body where the main text holds
// none; and where in them each word's block begins.
std::vector<std::size_t> MainWords(const std::vector<TWord>& words, std::size_t bodyFrom,
                                   const std::vector<std::pair<std::size_t, std::size_t>>& blocks,
                                   std::vector<std::size_t>& blockStart)
{
    std::vector<std::size_t> main;
    auto block = blocks.begin();
    auto last = blocks.end();
    for (std::size_t w = bodyFrom; w < words.size(); ++w) {
        while (block != blocks.end() && block->second <= words[w].Begin)
            ++block;
        if (block == blocks.end() || block->first > words[w].Begin)
            continue;
        blockStart.push_back(block == last ? blockStart.back() : main.size());
        last = block;
        main.push_back(w);
    }
    if (main.empty())
        for (std::size_t w = bodyFrom; w < words.size(); ++w) {
            main.push_back(w);
            blockStart.push_back(0);
        }
    return main;
}

// Whether the main text's first block, of `count` words, says a run of the
// title's words again, as a page's first heading does ("QString Class"
// under "QString Class | Qt Core 5.15.8").
bool RepeatsTheTitle(const std::vector<TWord>& words, const std::vector<std::size_t>& main, std::size_t count,
                     std::size_t titleWords)
{
    if (count == 0 || count > titleWords)
        return false;
    for (std::size_t start = 0; start + count <= titleWords; ++start) {
        std::size_t k = 0;
        while (k < count && words[main[k]].Normal == words[start + k].Normal)
            ++k;
        if (k == count)
            return true;
    }
    return false;
}

// How many words of `sought` stand at the main text's `at`, one after the other; 0 where it does not.
std::size_t StandsAt(const std::vector<TWord>& words, const std::vector<std::size_t>& main, std::size_t at,
                     const TSought& sought)
{
    for (std::size_t k = 0; k < sought.size(); ++k)
        if (at + k >= main.size() || main[at + k] != main[at] + k || words[main[at + k]].Normal != sought[k])
            return 0;
    return sought.size();
}

}  // namespace

TSnippet MakeSnippet(const Page::TScan& page, const SearchIndex::TResult& result, std::size_t wordsAround)
{
    const std::string_view text = page.Text;
    // One buffer for the normal forms of all the words, not a string each:
    // a snippet is made for a page at every key.
    std::string normals;
    std::vector<std::pair<std::size_t, std::size_t>> places;  // of the normal forms in `normals`
    std::vector<TWord> words;
    Words::ForEachWord(text, [&](std::size_t begin, std::size_t end, std::string_view normal) {
        places.emplace_back(normals.size(), normal.size());
        normals.append(normal);
        words.push_back({begin, end, {}});
    });
    for (std::size_t w = 0; w < words.size(); ++w)
        words[w].Normal = std::string_view(normals).substr(places[w].first, places[w].second);
    const std::size_t titleEnd = std::min(text.find('\n'), text.size());
    std::size_t titleWords = 0;
    while (titleWords < words.size() && words[titleWords].Begin < titleEnd)
        ++titleWords;
    std::vector<std::size_t> blockStart;
    const std::vector<std::size_t> main = MainWords(words, titleWords, page.MainText, blockStart);
    TSnippet snippet;
    if (main.empty())
        return snippet;

    // What the result matched, wherever it matched it (the title, the
    // navigation), as the words to look for in the main text.
    std::vector<TSought> sought;
    for (const SearchIndex::TMatch& match : result.Matches) {
        if (match.Words == 0 || match.Position >= words.size() || match.Words > words.size() - match.Position)
            continue;
        TSought forms;
        for (std::size_t w = match.Position; w < match.Position + match.Words; ++w)
            forms.push_back(words[w].Normal);
        if (std::find(sought.begin(), sought.end(), forms) == sought.end())
            sought.push_back(std::move(forms));
    }
    // The longest first, so that a phrase is marked whole.
    std::stable_sort(sought.begin(), sought.end(),
                     [](const TSought& a, const TSought& b) { return a.size() > b.size(); });
    std::vector<std::pair<std::size_t, std::size_t>> found;  // where in `main`, and how many words
    for (std::size_t at = 0; at < main.size();) {
        std::size_t length = 0;
        for (const TSought& forms : sought)
            if ((length = StandsAt(words, main, at, forms)) > 0)
                break;
        if (length > 0)
            found.emplace_back(at, length);
        at += std::max<std::size_t>(length, 1);
    }

    const std::size_t firstBlock = static_cast<std::size_t>(
        std::find_if(blockStart.begin(), blockStart.end(), [](std::size_t start) { return start > 0; }) -
        blockStart.begin());
    const std::size_t skip = RepeatsTheTitle(words, main, firstBlock, titleWords) ? firstBlock : 0;
    if (skip >= main.size())
        return snippet;  // its main text is its title again
    const auto first = std::find_if(found.begin(), found.end(), [&](const auto& place) { return place.first >= skip; });
    // From the beginning of the block the words are in, where they are near
    // it; else from a few words before them.
    std::size_t from = skip;
    if (first != found.end()) {
        const std::size_t start = std::max(skip, blockStart[first->first]);
        from = first->first - start <= wordsAround ? start : first->first - wordsAround / 2;
    }
    const std::size_t to = std::min(main.size(), from + 2 * wordsAround) - 1;

    if (from > skip)
        snippet.Text = "… ";
    std::vector<std::pair<std::size_t, std::size_t>> placed;  // each word's bytes in the snippet
    for (std::size_t m = from; m <= to; ++m) {
        if (m > from) {
            if (main[m] == main[m - 1] + 1)
                for (const char c : text.substr(words[main[m - 1]].End, words[main[m]].Begin - words[main[m - 1]].End))
                    snippet.Text.push_back(c == '\n' ? ' ' : c);
            else
                snippet.Text += " … ";  // navigation between them, left out
        }
        const TWord& word = words[main[m]];
        placed.emplace_back(snippet.Text.size(), snippet.Text.size() + word.End - word.Begin);
        snippet.Text.append(text.substr(word.Begin, word.End - word.Begin));
    }
    // The last word's punctuation ("3.6+."), up to the next blank.
    const std::size_t after = words[main[to]].End;
    const std::size_t blank = std::min(text.find_first_of(" \n", after), std::min(text.size(), after + 8));
    if (to + 1 == main.size() || words[main[to + 1]].Begin >= blank)
        snippet.Text.append(text.substr(after, blank - after));
    if (to + 1 < main.size())
        snippet.Text += " …";
    for (const auto& [at, length] : found)
        if (at >= from && at + length - 1 <= to)
            snippet.Highlights.emplace_back(placed[at - from].first, placed[at + length - 1 - from].second);
    return snippet;
}

}  // namespace Varnel::Snippets
