// The full-text search index of a help file, entry `varnel-search.idx`: built
// by the authoring tool, loaded and queried by the viewer without reading the
// pages. The byte layout is described in format/FORMAT.md.
//
// Loading checks the layout and the tables; a word's postings are checked the
// first time a query needs them, so that opening a large file stays quick. A
// damaged or hostile index raises ESearchIndexError, from the constructor or
// from a query, and the viewer goes on without search.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Varnel::SearchIndex {

constexpr std::string_view SearchEntry = "varnel-search.idx";
constexpr std::uint32_t LayoutVersion = 1;
// An index for the largest help file we expect is a fraction of this.
constexpr std::size_t MaxIndexSize = std::size_t{256} << 20;

class ESearchIndexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Collects pages and writes the index. Pages are numbered in the order added.
class TSearchIndexBuilder {
public:
    TSearchIndexBuilder();
    ~TSearchIndexBuilder();
    // `text` is the page as search sees it (Varnel::Page::TScan::Text), which
    // begins with `title`.
    void AddPage(const std::string& address, const std::string& title, std::string_view text);
    // Raises ESearchIndexError if the index would outgrow its 32-bit offsets.
    std::string Build() const;

private:
    struct TData;
    std::unique_ptr<TData> FData;
};

struct TPageInfo {
    std::string_view Address;
    std::string_view Title;
};

struct TMatch {
    std::uint32_t Position;  // of the first word, counted in words from the page's start
    std::uint32_t Words;     // how many words it spans (a phrase: more than one)
};

struct TResult {
    std::uint32_t Page;
    double Score;
    std::vector<TMatch> Matches;  // the first few, in page order, for the snippet
};

struct TSnippet {
    std::string Text;
    std::vector<std::pair<std::size_t, std::size_t>> Highlights;  // byte ranges in Text
};

class TSearchIndex {
public:
    // Takes the index's bytes; raises ESearchIndexError naming the first fault.
    explicit TSearchIndex(std::string bytes);
    TSearchIndex(TSearchIndex&&) noexcept;
    TSearchIndex& operator=(TSearchIndex&&) noexcept;
    ~TSearchIndex();

    // Checks every word's postings now (the authoring tool's check does).
    void CheckAll() const;

    std::uint32_t PageCount() const { return FPageCount; }
    std::uint32_t WordCount() const { return FWordCount; }
    TPageInfo Page(std::uint32_t page) const;

    // Words and "phrases in double quotes"; a page must hold all of them. Best
    // first, at most `limit`. A query with no words finds nothing. Raises
    // ESearchIndexError when the postings it reads are damaged. Queries may
    // run on several threads at once.
    std::vector<TResult> Search(std::string_view query, std::size_t limit = 100) const;

private:
    struct TPosting {
        std::uint32_t Page;
        std::uint32_t Count;
        std::string_view Positions;  // `Count` varints, delta coded
    };
    struct TTermHits;

    std::string_view String(std::uint32_t offset, std::uint32_t length) const;
    std::vector<TPosting> Postings(std::uint32_t word) const;
    void CheckPostings(std::uint32_t word) const;
    std::int64_t FindWord(std::string_view normal) const;
    void Check();

    std::string FBytes;
    std::uint32_t FPageCount = 0;
    std::uint32_t FWordCount = 0;
    std::size_t FPagesAt = 0, FWordsAt = 0, FPostingsAt = 0;
    double FAverageLength = 1;
    // Which words' postings are checked already.
    std::unique_ptr<std::atomic<bool>[]> FChecked;
};

// The snippet for a result, from the page's search text (Page::Scan(html).Text):
// some words around the first match, with every match inside highlighted.
TSnippet MakeSnippet(std::string_view text, const TResult& result, std::size_t wordsAround = 12);

}  // namespace Varnel::SearchIndex
