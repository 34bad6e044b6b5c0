/*
 * Walks the contents tree depth first, parent before children, into one list of addresses and a
 * hash from page to index there, so that a step is a lookup and an addition.
 */
#include "ContentsOrder.hpp"

namespace Brivex {

TContentsOrder::TContentsOrder(const std::vector<TContentsEntry>& contents) { Add(contents); }

void TContentsOrder::Add(const std::vector<TContentsEntry>& entries)
{
    for (const TContentsEntry& entry : entries) {
        if (!entry.Address.isEmpty()) {
            // Entries for places on a page already listed are not pages of their own.
            const QString page = SplitAddress(entry.Address).Page;
            if (!page.isEmpty() && !FPlaces.contains(page)) {
                // Comes before the append, so that the size is the index the address is about to
                // take.
                FPlaces.insert(page, FAddresses.size());
                FAddresses.append(entry.Address);
            }
        }
        Add(entry.Children);
    }
}

std::optional<QString> TContentsOrder::Step(const QString& page, qsizetype by) const
{
    const qsizetype at = FPlaces.value(page, -1);
    // With three pages, a step of 1 from index 2 gives 3, past the end, so there is none.
    if (at < 0 || at + by < 0 || at + by >= FAddresses.size())
        return std::nullopt;
    return FAddresses[at + by];
}

}  // namespace Brivex
