// The navigation of a documentation set: the help files' own, side by side.
// The contents has an entry per file, its own contents below; the index and
// the search cover every file, the index's keywords merged and the search's
// pages ranked together, each named with the file it comes from.
//
// The set's addresses say which file they lead into (SetAddress,
// HelpNavigation.hpp); the files' own navigation never sees them.
//
// The files' scores are compared as they stand: BM25 weighs a word by the
// share of a file's pages that hold it and a page's length against the
// file's mean, both ratios, so a page scores alike in a file of 50 pages or
// of 5000. A page whose title holds every word of the query still comes
// before every other, in whichever file.
#pragma once

#include "HelpNavigation.hpp"

#include <memory>
#include <optional>
#include <vector>

namespace Brivex {

struct TSetMember {
    int Number = 0;  // its place in the set, as SetAddress names it
    QString Title;   // the file's
    QString Start;   // its start page
    std::unique_ptr<IHelpNavigation> Navigation;
};

class TSetNavigation : public IHelpNavigation {
public:
    explicit TSetNavigation(std::vector<TSetMember> members);

    const std::vector<TContentsEntry>& Contents() const override { return FContents; }
    const std::vector<TIndexEntry>& Index() const override { return FIndex; }
    bool CanSearch() const override;
    void PrepareSearch() const override;
    TSearchResults Search(const QString& query, std::size_t limit) const override;

private:
    // The answers of the files that can search, in FMembers' order, each
    // with its first `snippets[file]` snippets: of every such file, or only
    // of those that are to make some.
    std::vector<TSearchResults> AskEach(const QString& query, std::size_t limit,
                                        const std::vector<std::size_t>& snippets, bool everyFile) const;

    std::vector<TSetMember> FMembers;
    std::vector<TContentsEntry> FContents;
    std::vector<TIndexEntry> FIndex;
};

}  // namespace Brivex
