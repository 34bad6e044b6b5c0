/*
 * Gives a help archive a minimal navigation: one contents entry, the archive's title leading to
 * its start page, with an empty index and no search.
 */
#include "ArchiveNavigation.hpp"

namespace Brivex {

namespace {

class TStartPageOnly : public IHelpNavigation {
public:
    explicit TStartPageOnly(const THelpArchive& archive) : FContents{{archive.Title(), archive.StartPage(), {}}} {}
    const std::vector<TContentsEntry>& Contents() const override { return FContents; }
    const std::vector<TIndexEntry>& Index() const override { return FIndex; }
    bool CanSearch() const override { return false; }
    // Gives an empty result for any query, so a caller that did not ask CanSearch first still gets
    // a valid answer.
    TSearchResults Search(const QString&, std::size_t) const override { return {}; }

private:
    std::vector<TContentsEntry> FContents;
    std::vector<TIndexEntry> FIndex;
};

}  // namespace

std::unique_ptr<IHelpNavigation> NavigationOf(const THelpArchive& archive)
{
    return std::make_unique<TStartPageOnly>(archive);
}

}  // namespace Brivex
