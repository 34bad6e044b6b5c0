// What the navigation pane shows of a help file: its contents tree, its keyword
// index and its full-text search. The pane reads it through this interface
// alone; the help file's reader fills it.
#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Brivex {

struct TContentsEntry {
    QString Title;
    QString Address;  // a page address, as in a request: "page", "frame?page", "#place"
    std::vector<TContentsEntry> Children;
};

struct TIndexTarget {
    QString Title;
    QString Address;
};

// Sorted by keyword, without regard to letter case; a sub-keyword is its own
// entry, "keyword, sub-keyword", right after its keyword.
struct TIndexEntry {
    QString Keyword;
    std::vector<TIndexTarget> Targets;
};

struct TSearchHit {
    QString Title;
    QString Address;
    QString Snippet;
    // Where the query's words are in the snippet: start and length.
    std::vector<std::pair<qsizetype, qsizetype>> Marks;
    // How well it answers: a page whose title holds every word of the query
    // comes before every other, then the higher score (BM25) first.
    bool TitleHoldsAll = false;
    double Score = 0;
};

struct TSearchResults {
    std::vector<TSearchHit> Hits;  // best first
    // The pages whose titles begin with what is typed, in the order of their
    // titles; shown above the hits, which then leave them out.
    std::vector<TSearchHit> Suggestions;
    // More pages match than the hits and suggestions list: the list was cut
    // at its limit.
    bool More = false;
    // What to mark on a page opened from a hit: the words, and phrases whole.
    QStringList Highlights;
    // Why there is no search after all (a damaged search index), if so.
    QString Problem;
    // Why this query finds nothing: it goes beyond a limit of the query
    // language. Search goes on.
    QString Refusal;
};

class IHelpNavigation {
public:
    virtual ~IHelpNavigation() = default;
    virtual const std::vector<TContentsEntry>& Contents() const = 0;
    virtual const std::vector<TIndexEntry>& Index() const = 0;
    // False for a file without a search index.
    virtual bool CanSearch() const = 0;
    // Gets the search ready ahead of the first query (the user is about to type one).
    virtual void PrepareSearch() const {}
    // The query language of the help format (format/FORMAT.md): words match
    // without regard to case, text in double quotes is a phrase, and so on.
    // Each word also matches its other forms and the words it begins: the
    // user may be typing it. At most `limit` pages in all. Called on a
    // thread of the search tab's own, one search at a time, while the window
    // goes on reading the file.
    virtual TSearchResults Search(const QString& query, std::size_t limit) const = 0;
    // As Search, with a snippet for at most the first `snippets` pages it
    // lists (the suggestions, then the hits): a documentation set makes them
    // only for the pages it lists first, whichever file they are of.
    virtual TSearchResults SearchWithSnippets(const QString& query, std::size_t limit, std::size_t snippets) const
    {
        (void)snippets;
        return Search(query, limit);
    }
};

// A page address as the format library splits it: "frame?page#place" shows
// "page" at "place". A documentation set's address keeps its file with
// the page: the page of SetAddress(1, "frame?page") is SetAddress(1, "page").
struct TPageAddress {
    QString Page;
    QString Place;
};
TPageAddress SplitAddress(const QString& address);

// An address in the file numbered `member` of a documentation set, and back;
// none for an address of no set's file.
QString SetAddress(int member, const QString& address);
struct TMemberAddress {
    int Member = 0;
    QString Address;
};
std::optional<TMemberAddress> MemberAddress(const QString& address);

}  // namespace Brivex
