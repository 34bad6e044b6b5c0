// The run-time library's string list, as far as the help system uses it.
#pragma once

#include "System.hpp"

#include <cstddef>
#include <vector>

namespace System::Classes {

enum class TDuplicates { dupIgnore, dupAccept };

// A list of strings compared without regard to letter case under the user's
// locale. Sorted, it keeps ascending order and finds by binary search.
class TStringList {
public:
    bool Sorted() const { return FSorted; }
    void SetSorted(bool value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates value) { FDuplicates = value; }

    int Count() const { return static_cast<int>(FItems.size()); }
    const String& operator[](int index) const { return FItems.at(static_cast<std::size_t>(index)); }

    // Returns the index of the new or, for an ignored duplicate, the present entry.
    int Add(const String& s);
    // The index of an entry equal to s, or -1.
    int IndexOf(const String& s) const;
    void Delete(int index);
    void Clear() { FItems.clear(); }

private:
    // The first index whose entry does not sort before s.
    std::size_t LowerBound(const String& s) const;

    std::vector<String> FItems;
    bool FSorted = false;
    TDuplicates FDuplicates = TDuplicates::dupIgnore;
};

}  // namespace System::Classes
