// The best pages of a query, found without scoring every page that matches it.
#pragma once

#include "Varnel.Matcher.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Varnel::TopPages {

struct TFound {
    std::uint32_t Page;
    double Score;
    bool TitleHoldsAll;  // the page's title matches every group
};

// Better first: a page whose title holds all the query asks for, then the
// higher score, then the earlier page. A reader who types a page's title
// wants that page, however often others repeat its words.
template <class TRanked>
bool Better(const TRanked& a, const TRanked& b)
{
    if (a.TitleHoldsAll != b.TitleHoldsAll)
        return a.TitleHoldsAll;
    return a.Score != b.Score ? a.Score > b.Score : a.Page < b.Page;
}

// The best `limit` pages that every group matches and no excluded
// alternative does, in no order, each saying whether its title matches
// every group. A page goes through its positions (phrases)
// and its score only while the blocks its words are in could make it one of
// the best found so far; the group on the fewest pages leads, and the others
// move to a page only once its part could not leave it out. A block none of
// whose pages has a group in its title, its first byte says, cannot hold a
// page whose title matches them all.
std::vector<TFound> BestPages(std::vector<Matcher::TGroup>& groups, std::vector<Matcher::TAlternative>& excluded,
                              std::size_t limit);

}  // namespace Varnel::TopPages
