/*
 * Keeps strings in a vector, either in insertion order or ascending under one case-insensitive
 * comparison. Adding and finding scan linearly while the sorted flag is off and use binary search
 * while it is on. That search needs an ordered vector, so SetSorted sorts before it sets the flag,
 * and Add then inserts in place.
 */
#include "System.Classes.hpp"

#include "System.SysUtils.hpp"

#include <algorithm>

namespace System::Classes {

using System::SysUtils::AnsiCompareText;

namespace {
bool SortsBefore(const String& a, const String& b) { return AnsiCompareText(a, b) < 0; }
}  // namespace

void TStringList::SetSorted(bool value)
{
    // Duplicates already present survive the sort, and switching sorting off leaves the current
    // order.
    if (value && !FSorted)
        std::stable_sort(FItems.begin(), FItems.end(), SortsBefore);
    FSorted = value;
}

std::size_t TStringList::LowerBound(const String& s) const
{
    return static_cast<std::size_t>(std::lower_bound(FItems.begin(), FItems.end(), s, SortsBefore) - FItems.begin());
}

int TStringList::Add(const String& s)
{
    if (!FSorted) {
        if (FDuplicates == TDuplicates::dupIgnore)
            if (const int present = IndexOf(s); present >= 0)
                return present;
        FItems.push_back(s);
        return Count() - 1;
    }
    std::size_t at = LowerBound(s);
    if (at < FItems.size() && AnsiCompareText(FItems[at], s) == 0) {
        // With "a", "B", "c", adding "b" finds index 1: dupIgnore returns 1, dupAccept inserts at
        // 2.
        if (FDuplicates == TDuplicates::dupIgnore)
            return static_cast<int>(at);
        // Equal entries keep the order in which they came.
        at = static_cast<std::size_t>(std::upper_bound(FItems.begin(), FItems.end(), s, SortsBefore) - FItems.begin());
    }
    FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(at), s);
    return static_cast<int>(at);
}

int TStringList::IndexOf(const String& s) const
{
    if (FSorted) {
        const std::size_t at = LowerBound(s);
        // LowerBound yields an insertion point even without a match, possibly the end, so the
        // bounds test comes first.
        return at < FItems.size() && AnsiCompareText(FItems[at], s) == 0 ? static_cast<int>(at) : -1;
    }
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (AnsiCompareText(FItems[i], s) == 0)
            return static_cast<int>(i);
    return -1;
}

void TStringList::Delete(int index)
{
    // Erasing at an invalid position would be undefined behaviour.
    if (index < 0 || index >= Count())
        throw System::SysUtils::Exception(u"List index out of bounds (" + System::SysUtils::Format(u"%d", {index}) +
                                          u")");
    FItems.erase(FItems.begin() + index);
}

}  // namespace System::Classes
