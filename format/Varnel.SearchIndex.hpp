// The full-text search index of a help file, entry `varnel-search.idx`: built
// by the authoring tool, read in place by the viewer without reading the
// pages. The byte layout is described in format/FORMAT.md; the engine's
// rooms are in search/.
//
// Loading checks the header, the sections and the pages' word counts; the
// rest, a page's address and title included, is checked as it is read, so
// that opening a large file stays quick. A
// damaged or hostile index raises ESearchIndexError, from the constructor or
// from a query, and the viewer goes on without search. A query beyond the
// limits of the query language raises SearchQuery::EQueryError instead: the
// index is fine, the query is not.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Varnel::IndexReader {
struct TIndexReader;
}
namespace Varnel::IndexWriter {
class TIndexWriter;
}

namespace Varnel::SearchIndex {

constexpr std::string_view SearchEntry = "varnel-search.idx";
// What the builder writes; layout 1 (help files up to version 2) still reads.
constexpr std::uint32_t LayoutVersion = 2;
// An index for the largest help file we expect is a fraction of this.
constexpr std::size_t MaxIndexSize = std::size_t{256} << 20;
// The most words a prefix (`word*`) stands for, the most other forms of a
// word's stem, and the most of both that a word as typed stands for besides
// itself: those on the most pages.
constexpr std::size_t MaxExpansion = 32;

class ESearchIndexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A page's words as the index takes them, split apart from the builder, on
// any thread: a large file's pages are split on every processor at once and
// added in their order.
struct TPageWords {
    std::uint32_t Words = 0, TitleWords = 0;
    std::string Forms;                     // the normal forms, each after its length in a byte
    std::vector<std::uint32_t> Positions;  // where each stands, in words from the page's start
};

// Collects pages and writes the index. Pages are numbered in the order added.
class TSearchIndexBuilder {
public:
    // `language`: the help file's, a BCP 47 tag; its words get their stems
    // where the stemmer knows it.
    explicit TSearchIndexBuilder(std::string_view language = {});
    ~TSearchIndexBuilder();
    // `text` is the page as search sees it (Varnel::Page::TScan::Text), which
    // begins with `title`.
    void AddPage(const std::string& address, const std::string& title, std::string_view text);
    // The same, split before: what Split gave for the title and text.
    void AddPage(const std::string& address, const std::string& title, const TPageWords& words);
    // May be called from several threads at once.
    static TPageWords Split(const std::string& title, std::string_view text);
    // Raises ESearchIndexError if the index would outgrow its 32-bit offsets.
    // The builder holds no pages afterwards.
    std::string Build();

private:
    std::unique_ptr<IndexWriter::TIndexWriter> FWriter;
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
    double Score;  // BM25
    // Its title holds every word of the query (in one of its forms), each
    // phrase and a side of each OR: it comes before every page whose title
    // does not, whatever their scores.
    bool TitleHoldsAll = false;
    std::vector<TMatch> Matches;  // the first few, in page order, for the snippet
};

struct TSearchOptions {
    // Search as the reader types: each word to find stands for itself, its
    // other forms and the words it begins (SearchQuery::TTerm::AsTyped).
    bool AsTyped = false;
};

class TSearchIndex {
public:
    // The index's bytes, kept by the index; raises ESearchIndexError naming
    // the first fault.
    explicit TSearchIndex(std::string bytes);
    // Bytes that `keeper` keeps in memory (a mapping of the help file) for as
    // long as the index, or a copy of it, lives.
    TSearchIndex(std::shared_ptr<const void> keeper, std::string_view bytes);
    TSearchIndex(TSearchIndex&&) noexcept;
    TSearchIndex& operator=(TSearchIndex&&) noexcept;
    ~TSearchIndex();

    // Checks every part now (the authoring tool's check does).
    void CheckAll() const;

    std::uint32_t PageCount() const;
    std::uint32_t WordCount() const;
    // Raises ESearchIndexError where the page's record is damaged.
    TPageInfo Page(std::uint32_t page) const;
    // The language its words were stemmed for (empty: none).
    std::string_view Language() const;
    // The layout it was built in; layout 1 is read as it would be in layout 2.
    std::uint32_t Layout() const;

    // The query language of SearchQuery. Best first, at most `limit`. A query
    // with no words finds nothing. Raises ESearchIndexError when what it
    // reads is damaged, SearchQuery::EQueryError when the query is beyond its
    // limits. Queries may run on several threads at once.
    std::vector<TResult> Search(std::string_view query, std::size_t limit = 100,
                                const TSearchOptions& options = {}) const;

    // The pages whose titles begin with the words of `typed` (the last one
    // perhaps not yet whole), in the order of their titles; at most `limit`.
    // Raises SearchQuery::EQueryError for text beyond the query language's
    // limit, as Search does.
    std::vector<std::uint32_t> TitlesStartingWith(std::string_view typed, std::size_t limit) const;

private:
    std::unique_ptr<IndexReader::TIndexReader> FReader;
};

// Search as the reader types, as the viewer's search tab and `varnel search`
// show it: first the pages whose titles begin with the words typed (the last
// one perhaps not yet whole), then the best others, each word standing for
// its forms and the words it begins.
struct TTypedSearch {
    // In the order of their titles; with their scores and matches where the
    // search found them too.
    std::vector<TResult> Titles;
    std::vector<TResult> Hits;  // best first
    // More pages match than are listed: the list was cut at its limit.
    bool More = false;
};
// Titles above the hits: a few, so that the hits stay in sight.
constexpr std::size_t SuggestionCount = 5;
// The most pages a search as one types lists.
constexpr std::size_t ListedPages = 200;
// At most SuggestionCount titles, and the best other pages, `limit` pages in
// all. Raises as Search does.
TTypedSearch SearchAsTyped(const TSearchIndex& index, std::string_view typed, std::size_t limit = ListedPages);

}  // namespace Varnel::SearchIndex
