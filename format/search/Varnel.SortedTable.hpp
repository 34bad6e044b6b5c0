// The index's sorted tables of words, stems and titles (format/FORMAT.md):
// the block count, then for each block its offset in the data and `Extras`
// numbers of its own, all 32-bit, then the data. A key: the length it shares
// with the key before it in the block (0 for a block's first), the length of
// the rest, the rest, then what the table keeps with it.
#pragma once

#include "Varnel.SearchLayout.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Varnel::SortedTable {

// Writes the keys, given in ascending order, and what the table keeps with each.
class TWriter {
public:
    explicit TWriter(std::size_t extras) : FExtras(extras) {}

    // `extras` for a key that begins a block.
    void Add(std::string_view key, std::string_view payload, const std::vector<std::uint32_t>& extras = {});
    std::string Finish() const;

private:
    std::size_t FExtras;
    std::vector<std::uint32_t> FBlocks;
    std::string FData, FPrevious;
    std::size_t FCount = 0;
};

// A table as the reader finds it; loading checks its block table, reading a
// block checks the block.
struct TTable {
    std::string_view Index;  // the blocks' offsets and extras
    std::string_view Data;
    std::uint32_t Blocks = 0, Keys = 0;
    std::size_t Extras = 0;
    const char* Name = "";

    void Load(std::string_view section, std::uint32_t keys, std::size_t extras, const char* name);
    std::uint32_t Offset(std::uint32_t block) const
    {
        return SearchLayout::GetU32(Index, std::size_t{block} * 4 * (1 + Extras));
    }
    std::uint32_t Extra(std::uint32_t block, std::size_t e) const
    {
        return SearchLayout::GetU32(Index, (std::size_t{block} * (1 + Extras) + 1 + e) * 4);
    }
};

// Reads the keys of one block in order; after each key, `In` holds what the
// table keeps with it, which the caller reads.
class TBlockReader {
public:
    // `equalKeys`: keys may repeat (titles).
    TBlockReader(const TTable& table, std::uint32_t block, bool equalKeys = false)
        : FEqualKeys(equalKeys), FName(table.Name)
    {
        const std::size_t begin = table.Offset(block);
        const std::size_t end = block + 1 < table.Blocks ? table.Offset(block + 1) : table.Data.size();
        // As loading found them, unless the file mapped changed since.
        if (begin > end || end > table.Data.size())
            SearchLayout::Damaged(std::string("the blocks of its ") + FName + " are out of order");
        In = table.Data.substr(begin, end - begin);
        FLeft = std::min(SearchLayout::KeysPerBlock, table.Keys - block * SearchLayout::KeysPerBlock);
    }

    bool Next()
    {
        using SearchLayout::Damaged;
        if (FLeft == 0)
            return false;
        --FLeft;
        const std::uint64_t shared = BitCoding::GetVarint(In), rest = BitCoding::GetVarint(In);
        if (FFirst ? shared != 0 : shared > Key.size())
            Damaged(std::string("a key of its ") + FName + " shares more than the key before it has");
        if (rest > In.size() || shared + rest > SearchLayout::MaxKeyBytes)
            Damaged(std::string("a key of its ") + FName + " runs past its end");
        const std::string_view tail = In.substr(0, static_cast<std::size_t>(rest));
        if (!FFirst) {
            // Ascending, each key told from the one before it at the first byte it does not share.
            const bool ascending = shared == Key.size()
                                       ? !tail.empty() || FEqualKeys
                                       : !tail.empty() &&
                                             static_cast<unsigned char>(tail[0]) >
                                                 static_cast<unsigned char>(Key[static_cast<std::size_t>(shared)]);
            if (!ascending)
                Damaged(std::string("the keys of its ") + FName + " are out of order");
        }
        Key.resize(static_cast<std::size_t>(shared));
        Key.append(tail);
        In.remove_prefix(static_cast<std::size_t>(rest));
        FFirst = false;
        return true;
    }

    std::string Key;
    std::string_view In;

private:
    std::uint32_t FLeft = 0;
    bool FFirst = true;
    bool FEqualKeys;
    const char* FName;
};

// The last block whose first key is at most `key`, or the first block.
std::uint32_t BlockFor(const TTable& table, std::string_view key);

}  // namespace Varnel::SortedTable
