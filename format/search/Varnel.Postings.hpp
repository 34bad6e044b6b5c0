// A word's postings as a query reads them (format/FORMAT.md, "Postings" and
// "Positions"): its pages in ascending order, and for the page a query is at,
// its counts and its positions, decoded no further than the query asks.
// Defined here: a query calls it for every page it looks at.
#pragma once

#include "Varnel.BitCoding.hpp"
#include "Varnel.IndexReader.hpp"
#include "Varnel.SearchLayout.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Varnel::Postings {

using SearchLayout::BlockSize;
using SearchLayout::End;

// The postings of one word, page by page, read a block at a time: its pages
// when the query comes to it, their counts, counts in titles and where their
// positions lie when a page of it needs them.
class TCursor {
public:
    TCursor(const IndexReader::TIndexReader& index, const IndexReader::TWordInfo& word, bool titleOnly)
        : FIndex(&index), FWord(word), FTitleOnly(titleOnly)
    {
        const std::uint32_t blocks = (word.Pages + BlockSize - 1) / BlockSize;
        std::string_view postings = index.Postings.substr(word.PostingsAt, word.PostingsLength);
        std::size_t positionsAt = word.PositionsAt;
        if (blocks == 1) {
            FBlocks.push_back({End, postings, index.Positions.substr(positionsAt, word.PositionsLength), word.Best});
        } else {
            FBlocks.reserve(blocks);
            std::uint64_t last = 0, bodies = 0, places = 0;
            for (std::uint32_t b = 0; b < blocks; ++b) {
                const std::uint64_t step = BitCoding::GetVarint(postings);
                last = b == 0 ? step : last + step;
                if ((b > 0 && step == 0) || last >= index.Pages)
                    SearchLayout::Damaged("the blocks of a word's postings are out of order");
                const std::uint64_t body = BitCoding::GetVarint(postings), place = BitCoding::GetVarint(postings);
                const std::uint32_t best = SearchLayout::Count(postings, word.Best, "the best score of a block");
                // The sizes for now; where the block lies once they are all known.
                FBlocks.push_back({static_cast<std::uint32_t>(last), {}, {}, best, body, place});
                bodies += body;
                places += place;
            }
            if (bodies != postings.size() || places != word.PositionsLength)
                SearchLayout::Damaged("the blocks of a word's postings do not fill them");
            for (TBlock& block : FBlocks) {
                block.Body = postings.substr(0, static_cast<std::size_t>(block.BodySize));
                postings.remove_prefix(static_cast<std::size_t>(block.BodySize));
                block.Places = index.Positions.substr(positionsAt, static_cast<std::size_t>(block.PlacesSize));
                positionsAt += static_cast<std::size_t>(block.PlacesSize);
            }
        }
        NextAtLeast(0);
    }

    std::uint32_t Doc() const { return FDoc; }
    std::uint32_t Pages() const { return FWord.Pages; }
    std::uint32_t Occurrences()
    {
        Decoded();
        CountsTo(FAt);
        return FOccurrences[FAt];
    }
    std::uint32_t InTitle()
    {
        Decoded();
        if (!Titled())
            return 0;
        TitlesTo(FAt);
        return FInTitle[FAt];
    }

    // The bound of the score of the block that holds `target`, or would, and
    // that block's last page, read from the block's entry alone: the blocks a
    // query passes over are never decoded.
    // `titled`: whether a page of that block has the word in its title, from
    // the block's first byte.
    std::uint32_t ShallowBest(std::uint32_t target, std::uint32_t& last, bool& titled)
    {
        if (FDoc != End && FStarted && FDoc >= target) {
            last = BlockLast();
            titled = Titled();
            return BlockBest();
        }
        // A look-ahead of its own: the cursor stays where it is, whole, until
        // NextAtLeast moves it.
        FShallow = std::max(FShallow, FBlock);
        while (FShallow < FBlocks.size() && FBlocks[FShallow].Last != End && FBlocks[FShallow].Last < target)
            ++FShallow;
        if (FShallow == FBlocks.size()) {
            last = End;
            titled = false;
            return 0;
        }
        // A word whose postings are one block: its bound holds for every page
        // left, however far the query has come.
        last = FBlocks[FShallow].Last;
        titled = FBlocks[FShallow].Body.empty() || (static_cast<unsigned char>(FBlocks[FShallow].Body[0]) & 0x20);
        return FBlocks[FShallow].Best;
    }

    void NextAtLeast(std::uint32_t target)
    {
        if (FDoc != End && FStarted && FDoc >= target)
            return;
        FStarted = true;
        while (FBlock < FBlocks.size()) {
            // A block none of whose pages has the word in its title says so in
            // its first byte: a search of titles passes over it undecoded.
            if ((FBlocks[FBlock].Last != End && FBlocks[FBlock].Last < target) ||
                (FTitleOnly && !FDecoded && !Titled())) {
                ++FBlock;
                FDecoded = FOnBits = false;
                continue;
            }
            if (!FDecoded && AsBits(target))
                return;
            if (!FDecoded)
                Decode();
            std::uint32_t at = FAt;
            if (FTitleOnly && !Titled()) {
                at = FCount;
            } else if (FTitleOnly) {
                TitlesTo(FCount - 1);
                while (at < FCount && (FDocs[at] < target || FInTitle[at] == 0))
                    ++at;
            } else {
                while (at < FCount && FDocs[at] < target)
                    ++at;
            }
            FAt = at;
            if (FAt < FCount) {
                FDoc = FDocs[FAt];
                return;
            }
            ++FBlock;
            FDecoded = false;
        }
        FDoc = End;
    }

    // The bound of the score of the block the cursor is in, and its last page.
    std::uint32_t BlockBest() const { return FDoc == End ? 0 : FBlocks[FBlock].Best; }
    std::uint32_t BlockLast() const
    {
        return FDoc == End ? End : FBlocks[FBlock].Last != End ? FBlocks[FBlock].Last : FDocs[FCount - 1];
    }

    // The positions of the word on the page the cursor is at.
    BitCoding::TEliasFanoReader Positions()
    {
        const std::uint32_t occurrences = Occurrences();
        // They begin where those of the pages before it in the block end.
        for (; FPlacesKnown <= FAt; ++FPlacesKnown) {
            const std::uint32_t before = FPlacesKnown - 1;
            FPlaceBits[FPlacesKnown] = FPlaceBits[before] +
                                       BitCoding::EliasFanoBits(FOccurrences[before], FIndex->PageWords(FDocs[before]));
        }
        const std::uint32_t universe = FIndex->PageWords(FDoc);
        if (FAt + 1 == FCount && (FPlaceBits[FAt] + BitCoding::EliasFanoBits(occurrences, universe) + 7) / 8 !=
                                     FBlocks[FBlock].Places.size())
            SearchLayout::Damaged("the positions of a word do not fill their block");
        return BitCoding::TEliasFanoReader(FBlocks[FBlock].Places, FPlaceBits[FAt], occurrences, universe);
    }

private:
    struct TBlock {
        std::uint32_t Last;  // End where the postings keep it in the block alone
        std::string_view Body, Places;
        std::uint32_t Best;
        std::uint64_t BodySize = 0, PlacesSize = 0;
    };

    // The block's pages.
    void Decode()
    {
        const TBlock& block = FBlocks[FBlock];
        FCount = FBlock + 1 < FBlocks.size() ? BlockSize : FWord.Pages - BlockSize * FBlock;
        FAt = 0;
        if (block.Body.empty())
            SearchLayout::Damaged("a block of a word's postings is empty");
        const auto head = static_cast<unsigned char>(block.Body[0]);
        if (head & 0xC0)
            SearchLayout::Damaged("a block of a word's postings has an unknown kind");
        FBits = BitCoding::TBitReader(block.Body.substr(1));
        FBits.Rice(FDocs, FCount, head & 0x1F);
        std::uint64_t next = FBlock == 0 ? 0 : std::uint64_t{FBlocks[FBlock - 1].Last} + 1;
        for (std::uint32_t i = 0; i < FCount; ++i) {
            next += FDocs[i];
            FDocs[i] = static_cast<std::uint32_t>(next++);
        }
        // In ascending order: none is out of range if the last is not.
        if (next - 1 >= FIndex->Pages)
            SearchLayout::Damaged("the postings of a word name a page out of range");
        if (block.Last != End && FDocs[FCount - 1] != block.Last)
            SearchLayout::Damaged("a block of a word's postings does not end where its word says");
        FCounted = FTitleCounted = 0;
        FPlacesKnown = 1;
        FPlaceBits[0] = 0;
        FDecoded = true;
    }

    // A block of a word on most pages is in Rice code of parameter 0, each
    // page a run of zeros, as many as the pages passed over, and a one: a
    // one stands at each of its pages' distance from the block's first page.
    // Where only whether a page holds the word matters (the common words of
    // a phrase, mostly), the cursor finds its pages there without decoding
    // the block: the next from `target` on, false where the block is not
    // such a block.
    bool AsBits(std::uint32_t target)
    {
        const TBlock& block = FBlocks[FBlock];
        if (FTitleOnly || block.Last == End || block.Body.empty() || (static_cast<unsigned char>(block.Body[0]) & 0xDF))
            return false;
        const std::uint32_t base = FBlock == 0 ? 0 : FBlocks[FBlock - 1].Last + 1;
        const std::uint64_t last = block.Last - base;
        BitCoding::TBitReader bits(block.Body.substr(1), target > base ? target - base : 0);
        for (; bits.Position() <= last && bits.Position() < bits.End();
             bits.Seek(bits.Position() + BitCoding::TBitReader::Window)) {
            const std::uint64_t window = bits.Peek() & ((std::uint64_t{1} << BitCoding::TBitReader::Window) - 1);
            if (window == 0)
                continue;
            const std::uint64_t one = bits.Position() + static_cast<std::uint64_t>(std::countr_zero(window));
            if (one > last)
                break;
            FDoc = base + static_cast<std::uint32_t>(one);
            FOnBits = true;
            return true;
        }
        SearchLayout::Damaged("a block of a word's postings does not end where its word says");
    }
    // The block decoded, and the cursor at its page in it, once more than its pages are asked for.
    void Decoded()
    {
        if (!FOnBits)
            return;
        Decode();
        FAt = static_cast<std::uint32_t>(std::lower_bound(FDocs, FDocs + FCount, FDoc) - FDocs);
        if (FAt == FCount || FDocs[FAt] != FDoc)
            SearchLayout::Damaged("a block of a word's postings does not hold the pages its bits say");
        FOnBits = false;
    }

    // How often the word occurs on the pages of the decoded block up to
    // `at`, read as far as a page a query looks at; then how often in their
    // titles, which follow all the counts.
    void CountsTo(std::uint32_t at)
    {
        if (at < FCounted)
            return;
        FBits.Gamma(FOccurrences + FCounted, at + 1 - FCounted);
        for (; FCounted <= at; ++FCounted)
            if (FOccurrences[FCounted] > FIndex->PageWords(FDocs[FCounted]))
                SearchLayout::Damaged("a word occurs on a page more often than the page has words");
        if (FCounted == FCount && !Titled())
            AtBlockEnd();
    }
    void TitlesTo(std::uint32_t at)
    {
        CountsTo(FCount - 1);
        if (at < FTitleCounted)
            return;
        FBits.Gamma(FInTitle + FTitleCounted, at + 1 - FTitleCounted);
        for (; FTitleCounted <= at; ++FTitleCounted) {
            const std::uint32_t i = FTitleCounted;
            FInTitle[i] -= 1;
            if (FInTitle[i] > FOccurrences[i] || FInTitle[i] > FIndex->TitleWords(FDocs[i]))
                SearchLayout::Damaged("a word occurs in a title more often than the title has words");
        }
        if (FTitleCounted == FCount)
            AtBlockEnd();
    }
    bool Titled() const
    {
        return FBlocks[FBlock].Body.empty() || (static_cast<unsigned char>(FBlocks[FBlock].Body[0]) & 0x20);
    }
    void AtBlockEnd() const
    {
        if ((FBits.Position() + 7) / 8 + 1 != FBlocks[FBlock].Body.size())
            SearchLayout::Damaged("a block of a word's postings holds bytes that belong to no page");
    }

    const IndexReader::TIndexReader* FIndex;
    IndexReader::TWordInfo FWord;
    bool FTitleOnly;
    std::vector<TBlock> FBlocks;
    std::uint32_t FBlock = 0, FAt = 0, FCount = 0;
    std::uint32_t FShallow = 0;  // the block ShallowBest looked at last
    bool FDecoded = false, FStarted = false;
    bool FOnBits = false;         // at a page found by AsBits, the block not decoded
    BitCoding::TBitReader FBits;  // in the block's body, after what is read of it
    std::uint32_t FDoc = End;
    // How many of the block's counts, counts in titles and starts of positions are read.
    std::uint32_t FCounted = 0, FTitleCounted = 0, FPlacesKnown = 0;
    std::uint32_t FDocs[BlockSize], FOccurrences[BlockSize], FInTitle[BlockSize];
    std::uint64_t FPlaceBits[BlockSize];
};

}  // namespace Varnel::Postings
