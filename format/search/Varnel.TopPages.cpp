#include "Varnel.TopPages.hpp"

#include <algorithm>
#include <numeric>

namespace Varnel::TopPages {

using Matcher::TAlternative;
using Matcher::TGroup;
using SearchLayout::End;

std::vector<TFound> BestPages(std::vector<TGroup>& groups, std::vector<TAlternative>& excluded, std::size_t limit)
{
    std::vector<TFound> best;  // the worst on top
    const auto worseFirst = [](const TFound& a, const TFound& b) { return Better(a, b); };
    const std::size_t count = groups.size();
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return groups[a].Pages() < groups[b].Pages(); });
    TGroup& lead = groups[order.front()];
    // Once there are `limit`: the bound of each group's part, from the blocks'
    // entries alone, for the pages from `windowFrom` to `windowLast`; a page
    // whose parts, those scored and the bounds of the others, add up to no
    // more than the worst of the best is passed over. Summed in the groups'
    // order, like a score, so that the bound of a page is never below its score.
    std::vector<double> bounds(count), parts(count);
    std::vector<char> scored(count);
    std::uint32_t windowFrom = 1, windowLast = 0;
    double windowBound = 0;
    // A page of the window may match every group in its title, as far as the
    // blocks' first bytes tell.
    bool windowTitled = false;
    // Whether a page, titled or not, that scores at most `bound` loses to the worst of the best.
    const auto loses = [&](bool isTitled, double bound) {
        const TFound& worst = best.front();
        return isTitled != worst.TitleHoldsAll ? worst.TitleHoldsAll : bound <= worst.Score;
    };
    const auto cannotMakeIt = [&](bool isTitled) {
        double bound = 0;
        for (std::size_t g = 0; g < count; ++g)
            bound += scored[g] ? parts[g] : bounds[g];
        return loses(isTitled, bound);
    };
    for (std::uint32_t doc = 0;;) {
        const bool full = best.size() == limit;
        if (full && (doc < windowFrom || doc > windowLast)) {
            windowFrom = doc;
            windowLast = End;
            windowBound = 0;
            windowTitled = true;
            for (std::size_t g = 0; g < count; ++g) {
                bool titled = false;
                bounds[g] = groups[g].ShallowBound(doc, windowLast, titled);
                windowBound += bounds[g];
                windowTitled = windowTitled && titled;
            }
        }
        if (full && loses(windowTitled, windowBound)) {
            if (windowLast >= End - 1)
                break;
            doc = windowLast + 1;
            continue;
        }
        lead.NextAtLeast(doc);
        if (lead.Doc() == End)
            break;
        if (lead.Doc() != doc) {
            doc = lead.Doc();
            continue;
        }
        // Every group to the page, and its part, the lead's first; where a
        // group is on a later page only, the search goes on from there.
        // Whether the page may still match every group in its title: so far
        // as the groups scored say, and the window for the others.
        bool isTitled = windowTitled || !full;
        std::fill(scored.begin(), scored.end(), 0);
        std::uint32_t next = doc;
        bool out = false;
        for (std::size_t step = 1; step < count && !full && next == doc; ++step) {
            groups[order[step]].NextAtLeast(doc);
            next = groups[order[step]].Doc();
        }
        for (std::size_t step = 0; step < count && next == doc && !out; ++step) {
            const std::size_t g = order[step];
            if (full && step > 0) {
                if (cannotMakeIt(isTitled)) {
                    out = true;
                    break;
                }
                groups[g].NextAtLeast(doc);
                if ((next = groups[g].Doc()) != doc)
                    break;
            }
            parts[g] = groups[g].Score(doc);
            scored[g] = 1;
            out = parts[g] < 0;
            isTitled = isTitled && groups[g].InTitle(doc);
        }
        if (next != doc) {
            if (next == End)
                break;
            doc = next;
            continue;
        }
        for (TAlternative& alternative : excluded) {
            if (out)
                break;
            alternative.NextAtLeast(doc);
            out = alternative.Holds(doc);
        }
        if (!out) {
            double score = 0;
            for (const double part : parts)
                score += part;
            const TFound found{doc, score, isTitled};
            if (best.size() < limit) {
                best.push_back(found);
                std::push_heap(best.begin(), best.end(), worseFirst);
            } else if (Better(found, best.front())) {
                std::pop_heap(best.begin(), best.end(), worseFirst);
                best.back() = found;
                std::push_heap(best.begin(), best.end(), worseFirst);
            }
        }
        if (doc >= End - 1)
            break;
        ++doc;
    }
    return best;
}

}  // namespace Varnel::TopPages
