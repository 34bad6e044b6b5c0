/*
 * Packs pages into compressed groups and finds them again. Group sorts the pages by name, fills
 * groups up to a target size, writes a table with each page's name, group number and size, and
 * compresses the groups on several threads. TPageTable reads such a table back, checking it as it
 * goes and working out where each page starts in its group, and Find looks a name up in it.
 * Decompress restores one group's text, for which it needs the exact size the table gives.
 */
#include "Varnel.PageGroups.hpp"

#include "Varnel.BitCoding.hpp"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <zstd.h>

namespace Varnel::PageGroups {

namespace {

// Where the size of the file meets the time it takes to pack: on groups of
// varnel pack's size, higher levels take several times as long for a few
// per cent.
constexpr int Level = 12;

using TCompressor = std::unique_ptr<ZSTD_CCtx, std::size_t (*)(ZSTD_CCtx*)>;

std::string Compressed(ZSTD_CCtx* compressor, std::string_view text)
{
    std::string out(ZSTD_compressBound(text.size()), '\0');
    const std::size_t size = ZSTD_compressCCtx(compressor, out.data(), out.size(), text.data(), text.size(), Level);
    if (ZSTD_isError(size))
        throw EPageGroupError(std::string("the pages cannot be compressed: ") + ZSTD_getErrorName(size));
    out.resize(size);
    return out;
}

}  // namespace

std::string GroupEntry(std::uint32_t group) { return std::string(GroupPrefix) + std::to_string(group); }

bool IsReserved(std::string_view name) { return name == TableEntry || name.starts_with(GroupPrefix); }

TPageTable::TPageTable(std::string bytes, std::uint64_t maxPage, std::uint64_t maxGroup) : FBytes(std::move(bytes))
{
    std::string_view in(FBytes);
    if (!in.starts_with(TableMagic))
        throw EPageGroupError("the page table does not begin as one");
    in.remove_prefix(TableMagic.size());
    try {
        const std::uint64_t groups = BitCoding::GetVarint(in), pages = BitCoding::GetVarint(in);
        // Every page takes at least four bytes of the table, every group a page.
        if (pages > in.size() / 4 || groups > pages)
            throw EPageGroupError("the page table counts more pages or groups than it can hold");
        // The check above ties both counts to the bytes really there: with 400 bytes left, a table
        // may claim at most 100 pages, so a wrong count cannot reserve a huge block here.
        FPages.reserve(pages);
        FGroupSizes.reserve(groups);
        for (std::uint32_t i = 0; i < pages; ++i) {
            const std::uint64_t length = BitCoding::GetVarint(in);
            if (length == 0 || length > in.size())
                throw EPageGroupError("a name in the page table is empty or runs past its end");
            const std::string_view name = in.substr(0, length);
            in.remove_prefix(length);
            // Find's binary search relies on strictly rising names, which also leave each name a
            // single page.
            if (!FPages.empty() && !(FPages.back().Name < name))
                throw EPageGroupError("the names in the page table are not in ascending order, or repeat");
            const std::uint64_t group = BitCoding::GetVarint(in), size = BitCoding::GetVarint(in);
            if (size > maxPage)
                throw EPageGroupError("a page in the page table is larger than a page may be");
            if (group != FGroupSizes.size() && group + 1 != FGroupSizes.size())
                throw EPageGroupError("the groups of the page table are not in order");
            if (group == FGroupSizes.size())
                FGroupSizes.push_back(0);
            if (FGroupSizes.back() + size > maxGroup)
                throw EPageGroupError("a group of pages is larger than a group may be");
            // The group's size so far is where this page starts: pages of 60 and 40 bytes in one
            // group start at 0 and 60.
            FPages.push_back({name, static_cast<std::uint32_t>(group), FGroupSizes.back(), size});
            FGroupSizes.back() += size;
        }
        if (FGroupSizes.size() != groups)
            throw EPageGroupError("the page table holds another number of groups than it says");
    } catch (const BitCoding::EBitCodingError&) {
        throw EPageGroupError("the page table ends before its last page");
    }
    if (!in.empty())
        throw EPageGroupError("the page table holds bytes after its last page");
}

TPageTable::TPageTable(TPageTable&&) noexcept = default;
TPageTable& TPageTable::operator=(TPageTable&&) noexcept = default;

// Gives null where no page has the name; otherwise a pointer into FPages, which must not outlive
// the table.
const TGroupedPage* TPageTable::Find(std::string_view name) const
{
    const auto found = std::lower_bound(FPages.begin(), FPages.end(), name,
                                        [](const TGroupedPage& page, std::string_view key) { return page.Name < key; });
    return found != FPages.end() && found->Name == name ? &*found : nullptr;
}

std::uint64_t CompressedBound(std::uint64_t size) { return ZSTD_COMPRESSBOUND(size); }

std::string Decompress(std::string_view group, std::uint64_t size)
{
    std::string text(static_cast<std::size_t>(size), '\0');
    // Into a buffer of the size the table gives: a frame that holds more is
    // refused there, whatever its header claims.
    const std::size_t got = ZSTD_decompress(text.data(), text.size(), group.data(), group.size());
    if (ZSTD_isError(got))
        throw EPageGroupError(std::string("a group of pages is damaged: ") + ZSTD_getErrorName(got));
    // zstd accepts a frame that fills only part of the buffer; the zero bytes left over would pass
    // for page text.
    if (got != size)
        throw EPageGroupError("a group of pages holds less than the page table says");
    return text;
}

// Names must be distinct and not empty, or TPageTable will refuse the table. The texts are only
// viewed, so they must stay in place until the call returns.
TGrouped Group(std::vector<std::pair<std::string_view, std::string_view>> pages, std::uint64_t target)
{
    std::sort(pages.begin(), pages.end());
    TGrouped grouped;
    // Where each group's pages begin in `pages`; its text is put together
    // only when it is compressed, so that the pages are not held twice.
    std::vector<std::size_t> firsts;
    std::uint64_t filled = 0;
    grouped.Table = TableMagic;
    std::string records;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const auto& [name, text] = pages[i];
        // With a target of 100, pages of 60, 50 and 30 bytes make two groups: 60 + 50 is too much,
        // so the second page opens a new group, which the third fills to 80. A page larger than
        // the target still goes in whole.
        if (firsts.empty() || (filled > 0 && filled + text.size() > target)) {
            firsts.push_back(i);
            filled = 0;
        }
        filled += text.size();
        BitCoding::PutVarint(records, name.size());
        records += name;
        BitCoding::PutVarint(records, firsts.size() - 1);
        BitCoding::PutVarint(records, text.size());
    }
    BitCoding::PutVarint(grouped.Table, firsts.size());
    BitCoding::PutVarint(grouped.Table, pages.size());
    grouped.Table += records;
    // An end mark, so that the last group too runs from firsts[group] to firsts[group + 1]. It is
    // added after the groups were counted into the table.
    firsts.push_back(pages.size());

    grouped.Groups.resize(firsts.size() - 1);
    std::atomic<std::size_t> next = 0;
    std::exception_ptr fault;
    std::atomic<bool> failed = false;
    const auto work = [&] {
        // One compressor a thread, its tables set up once for all its groups.
        const TCompressor compressor(ZSTD_createCCtx(), ZSTD_freeCCtx);
        for (std::size_t group = next++; group < grouped.Groups.size() && !failed; group = next++) {
            try {
                if (!compressor)
                    throw EPageGroupError("the pages cannot be compressed: out of memory");
                std::string text;
                for (std::size_t i = firsts[group]; i < firsts[group + 1]; ++i)
                    text += pages[i].second;
                grouped.Groups[group] = Compressed(compressor.get(), text);
            } catch (...) {
                // Only the first thread to fail writes `fault`; the others see `failed` and take
                // no further group. An exception that left a helper's function would end the
                // program.
                if (!failed.exchange(true))
                    fault = std::current_exception();
            }
        }
    };
    // Declared after everything the threads refer to: if starting one throws, those already
    // running are joined before that is destroyed.
    std::vector<std::jthread> helpers;
    const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
    // Counts from 1 because the calling thread works too: 8 processors and 3 groups make 2
    // helpers.
    for (std::size_t i = 1; i < std::min(processors, grouped.Groups.size()); ++i)
        helpers.emplace_back(work);
    work();
    // Destroying a jthread joins it; only after that may `fault` and the groups be read.
    helpers.clear();
    if (fault)
        std::rethrow_exception(fault);
    return grouped;
}

}  // namespace Varnel::PageGroups
