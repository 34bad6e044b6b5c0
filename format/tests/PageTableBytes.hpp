// A page table written byte by byte, as varnel pack writes one or as a
// damaged file might hold it: whatever counts and records a test gives, with
// the size of a list of words for groups coded word by word.
#pragma once

#include "Varnel.BitCoding.hpp"
#include "Varnel.PageGroups.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Varnel::Testing {

struct TPageRecord {
    std::string Name;
    std::uint64_t Group, Size;
};

inline std::string PageTableBytes(std::uint64_t groups, std::uint64_t pages, const std::vector<TPageRecord>& records,
                                  std::optional<std::uint64_t> wordsSize = {})
{
    std::string table(wordsSize ? PageGroups::WordsTableMagic : PageGroups::TableMagic);
    BitCoding::PutVarint(table, groups);
    BitCoding::PutVarint(table, pages);
    if (wordsSize)
        BitCoding::PutVarint(table, *wordsSize);
    for (const TPageRecord& record : records) {
        BitCoding::PutVarint(table, record.Name.size());
        table += record.Name;
        BitCoding::PutVarint(table, record.Group);
        BitCoding::PutVarint(table, record.Size);
    }
    return table;
}

}  // namespace Varnel::Testing
