#include "Varnel.PageGroups.hpp"

#include "Varnel.BitCoding.hpp"
#include "Varnel.PageWords.hpp"
#include "Varnel.Parallel.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <zstd.h>

namespace Varnel::PageGroups {

namespace {

// Where the size of the file meets the time it takes to pack: on groups of
// varnel pack's size, higher levels take several times as long for a few
// per cent.
constexpr int Level = 12;
// Text coded word by word leaves a compressor little to find beyond the
// codewords' frequencies: level 12 takes several times as long for 1%.
constexpr int WordsLevel = 3;

using TCompressor = std::unique_ptr<ZSTD_CCtx, std::size_t (*)(ZSTD_CCtx*)>;

std::string Compressed(ZSTD_CCtx* compressor, std::string_view text, int level)
{
    std::string out(ZSTD_compressBound(text.size()), '\0');
    const std::size_t size = ZSTD_compressCCtx(compressor, out.data(), out.size(), text.data(), text.size(), level);
    if (ZSTD_isError(size))
        throw EPageGroupError(std::string("the pages cannot be compressed: ") + ZSTD_getErrorName(size));
    out.resize(size);
    return out;
}

std::uint64_t Decompressed(std::string_view frame, std::string& into)
{
    // Into a buffer of the size expected: a frame that holds more is refused
    // there, whatever its header claims.
    const std::size_t got = ZSTD_decompress(into.data(), into.size(), frame.data(), frame.size());
    if (ZSTD_isError(got))
        throw EPageGroupError(std::string("a group of pages is damaged: ") + ZSTD_getErrorName(got));
    return got;
}

}  // namespace

std::string GroupEntry(std::uint32_t group) { return std::string(GroupPrefix) + std::to_string(group); }

bool IsReserved(std::string_view name) { return name == TableEntry || name.starts_with(GroupPrefix); }

bool IsTable(std::string_view bytes) { return bytes.starts_with(TableMagic) || bytes.starts_with(WordsTableMagic); }

TPageTable::TPageTable(std::string bytes, std::uint64_t maxPage, std::uint64_t maxGroup) : FBytes(std::move(bytes))
{
    std::string_view in(FBytes);
    if (!IsTable(in))
        throw EPageGroupError("the page table does not begin as one");
    if (in.starts_with(WordsTableMagic))
        FCoding = TCoding::Words;
    in.remove_prefix(TableMagic.size());
    try {
        const std::uint64_t groups = BitCoding::GetVarint(in), pages = BitCoding::GetVarint(in);
        if (FCoding == TCoding::Words) {
            FWordsSize = BitCoding::GetVarint(in, 10);
            if (FWordsSize > maxGroup)
                throw EPageGroupError("the words of the pages are larger than a group may be");
        }
        // Every page takes at least four bytes of the table, every group a page.
        if (pages > in.size() / 4 || groups > pages)
            throw EPageGroupError("the page table counts more pages or groups than it can hold");
        FPages.reserve(pages);
        FGroupSizes.reserve(groups);
        for (std::uint32_t i = 0; i < pages; ++i) {
            const std::uint64_t length = BitCoding::GetVarint(in);
            if (length == 0 || length > in.size())
                throw EPageGroupError("a name in the page table is empty or runs past its end");
            const std::string_view name = in.substr(0, length);
            in.remove_prefix(length);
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

const TGroupedPage* TPageTable::Find(std::string_view name) const
{
    const auto found = std::lower_bound(FPages.begin(), FPages.end(), name,
                                        [](const TGroupedPage& page, std::string_view key) { return page.Name < key; });
    return found != FPages.end() && found->Name == name ? &*found : nullptr;
}

std::uint64_t CompressedBound(std::uint64_t size) { return ZSTD_COMPRESSBOUND(PageWords::CodedBound(size)); }

std::string Decompress(std::string_view group, std::uint64_t size, const PageWords::TWords* words)
{
    if (!words) {
        std::string text(static_cast<std::size_t>(size), '\0');
        if (Decompressed(group, text) != size)
            throw EPageGroupError("a group of pages holds less than the page table says");
        return text;
    }
    // The codes' size is the frame's to say, within what the text's size allows.
    const unsigned long long coded = ZSTD_getFrameContentSize(group.data(), group.size());
    if (coded == ZSTD_CONTENTSIZE_ERROR || coded == ZSTD_CONTENTSIZE_UNKNOWN || coded > PageWords::CodedBound(size))
        throw EPageGroupError("a group of pages is damaged: its frame does not give a size it may have");
    std::string codes(static_cast<std::size_t>(coded), '\0');
    if (Decompressed(group, codes) != coded)
        throw EPageGroupError("a group of pages holds less than its frame says");
    try {
        return words->Decode(codes, size);
    } catch (const PageWords::EPageWordsError& e) {
        throw EPageGroupError(e.what());
    }
}

namespace {

// The pages' text, group by group: the views of pages `first` to `last`
// (less one), which `kept` may hold.
using TTexts =
    std::function<std::vector<std::string_view>(std::size_t first, std::size_t last, std::vector<std::string>& kept)>;

// Where each group's pages begin among `pages`, sorted by name, the last
// the end: a group fills up to `target`, a larger page makes one alone.
std::vector<std::size_t> Firsts(const std::vector<std::pair<std::string_view, std::uint64_t>>& pages,
                                std::uint64_t target)
{
    std::vector<std::size_t> firsts;
    std::uint64_t filled = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (firsts.empty() || (filled > 0 && filled + pages[i].second > target)) {
            firsts.push_back(i);
            filled = 0;
        }
        filled += pages[i].second;
    }
    firsts.push_back(pages.size());
    return firsts;
}

// The table and the groups of `pages`, sorted by name, their runs counted
// in `runs` where they are coded word by word.
TGrouped Grouped(const std::vector<std::pair<std::string_view, std::uint64_t>>& pages,
                 const std::vector<std::size_t>& firsts, const TTexts& texts, const PageWords::TRunCounts* runs)
{
    TGrouped grouped;
    grouped.Groups.resize(firsts.size() - 1);
    std::optional<PageWords::TCoder> coder;
    if (runs)
        coder.emplace(*runs);
    grouped.Table = coder ? WordsTableMagic : TableMagic;
    BitCoding::PutVarint(grouped.Table, grouped.Groups.size());
    BitCoding::PutVarint(grouped.Table, pages.size());
    if (coder)
        BitCoding::PutVarint(grouped.Table, coder->Words().size());
    for (std::size_t group = 0; group < grouped.Groups.size(); ++group)
        for (std::size_t i = firsts[group]; i < firsts[group + 1]; ++i) {
            BitCoding::PutVarint(grouped.Table, pages[i].first.size());
            grouped.Table += pages[i].first;
            BitCoding::PutVarint(grouped.Table, group);
            BitCoding::PutVarint(grouped.Table, pages[i].second);
        }

    // One compressor a thread, its tables set up once for all its groups.
    // The list of words first, the longest to compress.
    const std::size_t threads = Parallel::Threads(grouped.Groups.size());
    std::vector<TCompressor> compressors;
    for (std::size_t thread = 0; thread < threads; ++thread)
        compressors.emplace_back(ZSTD_createCCtx(), ZSTD_freeCCtx);
    const std::size_t words = coder ? 1 : 0;
    Parallel::InParallel(words + grouped.Groups.size(), threads, [&](std::size_t thread, std::size_t item) {
        ZSTD_CCtx* compressor = compressors[thread].get();
        if (!compressor)
            throw EPageGroupError("the pages cannot be compressed: out of memory");
        if (item < words) {
            grouped.Words = Compressed(compressor, coder->Words(), Level);
            return;
        }
        const std::size_t group = item - words;
        std::vector<std::string> kept;
        const std::vector<std::string_view> text = texts(firsts[group], firsts[group + 1], kept);
        if (coder) {
            grouped.Groups[group] = Compressed(compressor, coder->Code(text), WordsLevel);
            return;
        }
        std::string joined;
        for (std::string_view page : text)
            joined += page;
        grouped.Groups[group] = Compressed(compressor, joined, Level);
    });
    return grouped;
}

}  // namespace

TGrouped Group(std::vector<std::pair<std::string_view, std::string_view>> pages, std::uint64_t target, TCoding coding)
{
    std::sort(pages.begin(), pages.end());
    std::vector<std::pair<std::string_view, std::uint64_t>> sizes;
    for (const auto& [name, text] : pages)
        sizes.emplace_back(name, text.size());
    const std::vector<std::size_t> firsts = Firsts(sizes, target);
    // The pages where they are, not held twice.
    const TTexts texts = [&](std::size_t first, std::size_t last, std::vector<std::string>&) {
        std::vector<std::string_view> out;
        for (std::size_t i = first; i < last; ++i)
            out.push_back(pages[i].second);
        return out;
    };
    if (coding == TCoding::Bytes)
        return Grouped(sizes, firsts, texts, nullptr);
    const std::size_t threads = Parallel::Threads(firsts.size() - 1);
    std::vector<PageWords::TRunCounts> counts(threads);
    Parallel::InParallel(firsts.size() - 1, threads, [&](std::size_t thread, std::size_t group) {
        for (std::size_t i = firsts[group]; i < firsts[group + 1]; ++i)
            PageWords::CountRuns(pages[i].second, counts[thread]);
    });
    for (std::size_t thread = 1; thread < threads; ++thread)
        for (const auto& [run, count] : counts[thread])
            counts[0][run] += count;
    return Grouped(sizes, firsts, texts, &counts[0]);
}

TGrouped Group(std::vector<std::pair<std::string_view, std::uint64_t>> pages,
               const std::function<std::string(std::string_view name)>& read, std::uint64_t target, TCoding coding,
               const PageWords::TSharedRunCounts& runs)
{
    std::sort(pages.begin(), pages.end());
    const TTexts texts = [&](std::size_t first, std::size_t last, std::vector<std::string>& kept) {
        for (std::size_t i = first; i < last; ++i) {
            kept.push_back(read(pages[i].first));
            if (kept.back().size() != pages[i].second)
                throw EPageGroupError("the page " + std::string(pages[i].first) + " changed while it was packed");
        }
        return std::vector<std::string_view>(kept.begin(), kept.end());
    };
    const PageWords::TRunCounts views = coding == TCoding::Words ? runs.Views() : PageWords::TRunCounts();
    return Grouped(pages, Firsts(pages, target), texts, coding == TCoding::Words ? &views : nullptr);
}

}  // namespace Varnel::PageGroups
