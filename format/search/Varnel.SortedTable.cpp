/*
 * Writes front coded keys in blocks and finds the block a key belongs in. The writer collects
 * block entries and key data apart, and Finish joins them behind the block count. Load checks
 * those entries before a block is read through them; BlockFor then searches the blocks' first keys
 * and leaves the reading of the block to its caller.
 */
#include "Varnel.SortedTable.hpp"

namespace Varnel::SortedTable {

using SearchLayout::Damaged;
using SearchLayout::KeysPerBlock;

void TWriter::Add(std::string_view key, std::string_view payload, const std::vector<std::uint32_t>& extras)
{
    std::size_t shared = 0;
    // A block's first key is stored whole, so that the block can be read without those before it.
    if (FCount % KeysPerBlock == 0) {
        FBlocks.push_back(static_cast<std::uint32_t>(FData.size()));
        for (std::size_t e = 0; e < FExtras; ++e)
            FBlocks.push_back(extras.at(e));
    } else {
        // After "help", the key "helper" is stored as 4 shared bytes, 2 more, and "er".
        while (shared < key.size() && shared < FPrevious.size() && key[shared] == FPrevious[shared])
            ++shared;
    }
    BitCoding::PutVarint(FData, shared);
    BitCoding::PutVarint(FData, key.size() - shared);
    FData.append(key.substr(shared));
    FData.append(payload);
    FPrevious.assign(key);
    ++FCount;
}

std::string TWriter::Finish() const
{
    std::string out;
    SearchLayout::PutU32(out, static_cast<std::uint32_t>(FBlocks.size() / (1 + FExtras)));
    for (const std::uint32_t value : FBlocks)
        SearchLayout::PutU32(out, value);
    return out + FData;
}

void TTable::Load(std::string_view section, std::uint32_t keys, std::size_t extras, const char* name)
{
    Name = name;
    Keys = keys;
    Extras = extras;
    if (section.size() < 4)
        Damaged(std::string("its ") + name + " have no block table");
    Blocks = SearchLayout::GetU32(section, 0);
    const std::uint64_t indexSize = std::uint64_t{Blocks} * 4 * (1 + extras);
    // The division rounds up: 33 keys take 3 blocks.
    if (Blocks != (keys + KeysPerBlock - 1) / KeysPerBlock || 4 + indexSize > section.size())
        Damaged(std::string("its ") + name + " have " + std::to_string(Blocks) + " blocks for " + std::to_string(keys) +
                " keys");
    Index = section.substr(4, static_cast<std::size_t>(indexSize));
    Data = section.substr(4 + static_cast<std::size_t>(indexSize));
    std::uint32_t previous = 0;
    for (std::uint32_t b = 0; b < Blocks; ++b) {
        const std::uint32_t offset = Offset(b);
        if ((b == 0 && offset != 0) || offset < previous || offset >= Data.size())
            Damaged(std::string("the blocks of its ") + name + " are out of order");
        previous = offset;
    }
}

// Blocks below `low` begin at or before `key` and those from `high` on begin after it, so the
// answer is the one before `low`. A table without blocks gives 0 too, though it has no block to
// read.
std::uint32_t BlockFor(const TTable& table, std::string_view key)
{
    std::uint32_t low = 0, high = table.Blocks;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        TBlockReader block(table, middle);
        block.Next();
        if (block.Key <= key)
            low = middle + 1;
        else
            high = middle;
    }
    return low == 0 ? 0 : low - 1;
}

}  // namespace Varnel::SortedTable
