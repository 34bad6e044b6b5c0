/*
 * Packs pages into compressed groups with a table that locates them, and reads both back. For
 * writing, TGroupStream sorts the pages, cuts them into groups with Firsts, and writes the whole
 * table from the sizes alone, before the groups' text is needed; TState::Make then reads, codes
 * and compresses one group at a time on several threads, and Next hands them out. For reading,
 * TPageTable checks the table and gives a page's group, offset and size, and TGroupText undoes one
 * group, given the size the table states. The presence of a word list chooses the coding on both
 * sides.
 */
#include "Varnel.PageGroups.hpp"

#include "Varnel.BitCoding.hpp"
#include "Varnel.PageWords.hpp"
#include "Varnel.Parallel.hpp"

#include <algorithm>
#include <map>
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

// The buffer has the largest size the frame can need, so compression does not fail for want of
// room, and is cut to the real size afterwards. The level is given on each call, so one context
// serves groups and word lists alike.
std::string Compressed(ZSTD_CCtx* compressor, std::string_view text, int level)
{
    std::string out(ZSTD_compressBound(text.size()), '\0');
    const std::size_t size = ZSTD_compressCCtx(compressor, out.data(), out.size(), text.data(), text.size(), level);
    // Zstandard returns errors in the same number as sizes, so this test must come before the
    // resize.
    if (ZSTD_isError(size))
        throw EPageGroupError(std::string("the pages cannot be compressed: ") + ZSTD_getErrorName(size));
    out.resize(size);
    return out;
}

// `into` must come already sized. A frame that holds less is no error here: the count is returned,
// and the callers compare it with the size they expect.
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

// The prefix covers the list of words too, as WordsEntry begins with it.
bool IsReserved(std::string_view name) { return name == TableEntry || name.starts_with(GroupPrefix); }

bool IsTable(std::string_view bytes) { return bytes.starts_with(TableMagic) || bytes.starts_with(WordsTableMagic); }

TPageTable::TPageTable(std::string bytes, std::uint64_t maxPage, std::uint64_t maxGroup) : FBytes(std::move(bytes))
{
    // Reads FBytes, not the parameter it was moved from: the names kept in FPages are views into
    // these bytes.
    std::string_view in(FBytes);
    if (!IsTable(in))
        throw EPageGroupError("the page table does not begin as one");
    if (in.starts_with(WordsTableMagic))
        FCoding = TCoding::Words;
    // Both magics are eight bytes long, so one size serves for either.
    in.remove_prefix(TableMagic.size());
    try {
        const std::uint64_t groups = BitCoding::GetVarint(in), pages = BitCoding::GetVarint(in);
        if (FCoding == TCoding::Words) {
            FWordsSize = BitCoding::GetVarint(in, 10);
            // Refused here, before a reader sets aside memory for a list of the size claimed.
            if (FWordsSize > maxGroup)
                throw EPageGroupError("the words of the pages are larger than a group may be");
        }
        // Every page takes at least four bytes of the table, every group a page.
        if (pages > in.size() / 4 || groups > pages)
            throw EPageGroupError("the page table counts more pages or groups than it can hold");
        // The counts were checked against the bytes left, so a short table cannot ask for much
        // memory: a record takes a byte each for length, name, group and size at the least, and 40
        // bytes left allow 10 pages.
        FPages.reserve(pages);
        FGroupSizes.reserve(groups);
        for (std::uint32_t i = 0; i < pages; ++i) {
            const std::uint64_t length = BitCoding::GetVarint(in);
            if (length == 0 || length > in.size())
                throw EPageGroupError("a name in the page table is empty or runs past its end");
            const std::string_view name = in.substr(0, length);
            in.remove_prefix(length);
            // Strictly ascending, so that names are unique and Find can search by halves.
            if (!FPages.empty() && !(FPages.back().Name < name))
                throw EPageGroupError("the names in the page table are not in ascending order, or repeat");
            const std::uint64_t group = BitCoding::GetVarint(in), size = BitCoding::GetVarint(in);
            if (size > maxPage)
                throw EPageGroupError("a page in the page table is larger than a page may be");
            // With two groups begun, a page may belong to group 1, the last of them, or to group
            // 2, which it then begins. A group can be neither skipped nor taken up again.
            if (group != FGroupSizes.size() && group + 1 != FGroupSizes.size())
                throw EPageGroupError("the groups of the page table are not in order");
            if (group == FGroupSizes.size())
                FGroupSizes.push_back(0);
            if (FGroupSizes.back() + size > maxGroup)
                throw EPageGroupError("a group of pages is larger than a group may be");
            // The group's size so far is the page's offset, so it must be read before the page is
            // added: pages of 100 and 50 bytes get offsets 0 and 100, and the group ends at 150.
            FPages.push_back({name, static_cast<std::uint32_t>(group), FGroupSizes.back(), size});
            FGroupSizes.back() += size;
        }
        // The count at the head was only bounded until now; here it must match the groups the
        // records named.
        if (FGroupSizes.size() != groups)
            throw EPageGroupError("the page table holds another number of groups than it says");
    } catch (const BitCoding::EBitCodingError&) {
        // Callers get one type of error for a bad table. The EPageGroupErrors raised within the
        // block are of another type and pass this handler by.
        throw EPageGroupError("the page table ends before its last page");
    }
    if (!in.empty())
        throw EPageGroupError("the page table holds bytes after its last page");
}

TPageTable::TPageTable(TPageTable&&) noexcept = default;
TPageTable& TPageTable::operator=(TPageTable&&) noexcept = default;

// lower_bound gives the first name not less than the one sought, so it must still be compared:
// among "a" and "c", "b" arrives at "c" and gives nullptr. The pointer is into FPages.
const TGroupedPage* TPageTable::Find(std::string_view name) const
{
    const auto found = std::lower_bound(FPages.begin(), FPages.end(), name,
                                        [](const TGroupedPage& page, std::string_view key) { return page.Name < key; });
    return found != FPages.end() && found->Name == name ? &*found : nullptr;
}

// The bounds are nested in the order a group of words is made: text into codes, codes into a
// frame.
std::uint64_t CompressedBound(std::uint64_t size) { return ZSTD_COMPRESSBOUND(PageWords::CodedBound(size)); }

std::string Decompress(std::string_view group, std::uint64_t size, const PageWords::TWords* words)
{
    // Whole may be called on an object about to go, such as this temporary, and so can move the
    // text out instead of copying it.
    return TGroupText(group, size, words).Whole();
}

// Without `words` the text is complete once this returns; with them the frame is decompressed
// here, and the codes go to FDecoding to be decoded later. Whether FDecoding is set tells the
// other methods which of the two they have.
TGroupText::TGroupText(std::string_view group, std::uint64_t size, const PageWords::TWords* words)
{
    if (!words) {
        FText.assign(static_cast<std::size_t>(size), '\0');
        // A frame that holds more has already failed for want of room, so a difference here means
        // too few bytes.
        if (Decompressed(group, FText) != size)
            throw EPageGroupError("a group of pages holds less than the page table says");
        return;
    }
    // The codes' size is the frame's to say, within what the text's size allows.
    const unsigned long long coded = ZSTD_getFrameContentSize(group.data(), group.size());
    if (coded == ZSTD_CONTENTSIZE_ERROR || coded == ZSTD_CONTENTSIZE_UNKNOWN || coded > PageWords::CodedBound(size))
        throw EPageGroupError("a group of pages is damaged: its frame does not give a size it may have");
    std::string codes(static_cast<std::size_t>(coded), '\0');
    if (Decompressed(group, codes) != coded)
        throw EPageGroupError("a group of pages holds less than its frame says");
    FDecoding = std::make_unique<PageWords::TDecoding>(*words, std::move(codes), size);
}

TGroupText::TGroupText(TGroupText&&) noexcept = default;
TGroupText& TGroupText::operator=(TGroupText&&) noexcept = default;
TGroupText::~TGroupText() = default;

std::string_view TGroupText::Through(std::uint64_t end)
{
    // Text kept as bytes is there in full, so the view may reach well past `end`; callers must cut
    // out the page by its offset and size.
    if (!FDecoding)
        return FText;
    try {
        return FDecoding->Through(end);
    } catch (const PageWords::EPageWordsError& e) {
        // Passed on as the error this class promises, so that callers need not know of the coding.
        throw EPageGroupError(e.what());
    }
}

// Moves the text out and leaves the object spent, which is why it asks for an rvalue.
std::string TGroupText::Whole() &&
{
    if (!FDecoding)
        return std::move(FText);
    try {
        return std::move(*FDecoding).Whole();
    } catch (const PageWords::EPageWordsError& e) {
        throw EPageGroupError(e.what());
    }
}

std::uint64_t TGroupText::Held() const { return FDecoding ? FDecoding->Held() : FText.size(); }

namespace {

// Where each group's pages begin among `pages`, sorted by name, the last
// the end: a group fills up to `target`, a larger page makes one alone.
std::vector<std::size_t> Firsts(const std::vector<std::pair<std::string_view, std::uint64_t>>& pages,
                                std::uint64_t target)
{
    std::vector<std::size_t> firsts;
    std::uint64_t filled = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // With a target of 100, sizes 60, 30, 50, 200 and 10 give the firsts 0, 2, 3, 4 and the
        // end 5: 60 and 30 share a group, and the 200 stands alone. The test of `filled` lets a
        // large page join a group that so far holds nothing but empty pages.
        if (firsts.empty() || (filled > 0 && filled + pages[i].second > target)) {
            firsts.push_back(i);
            filled = 0;
        }
        filled += pages[i].second;
    }
    // With the end added, group g is the range from firsts[g] to firsts[g + 1], and there is one
    // group fewer than entries. Without pages the list is just 0, which makes no groups.
    firsts.push_back(pages.size());
    return firsts;
}

// A compressor for each thread, its tables set up once for all its groups.
ZSTD_CCtx* ThreadCompressor()
{
    // A context may serve one thread at a time. Each thread makes its own at first use and frees
    // it when it ends.
    thread_local const TCompressor compressor(ZSTD_createCCtx(), ZSTD_freeCCtx);
    if (!compressor)
        throw EPageGroupError("the pages cannot be compressed: out of memory");
    return compressor.get();
}

// The groups held at once beyond those being written: a few for each processor.
constexpr std::size_t GroupsAhead = 3;

TGrouped Collected(TGroupStream& stream)
{
    // Compresses the list of words on this thread, while the stream's groups are already being
    // made.
    TGrouped grouped{stream.Table(), {}, stream.Words()};
    for (std::size_t group = 0; group < stream.Groups(); ++group)
        grouped.Groups.push_back(stream.Next());
    return grouped;
}

}  // namespace

// Kept behind a pointer, so the address the making of groups captures stays the same. Groups is
// declared last and thus destroyed first, before the pages, Read and Coder that Make uses.
struct TGroupStream::TState {
    std::vector<std::pair<std::string_view, std::uint64_t>> Pages;  // sorted by name
    std::vector<std::size_t> Firsts;
    std::function<std::string(std::string_view name)> Read;
    std::optional<PageWords::TCoder> Coder;
    std::string Table;
    std::optional<Parallel::TMadeAhead<std::string>> Groups;

    // Runs on several threads at once, so it must leave the state unchanged, and Read must bear
    // being called at the same time.
    std::string Make(std::size_t group) const
    {
        std::vector<std::string> texts;
        for (std::size_t i = Firsts[group]; i < Firsts[group + 1]; ++i) {
            texts.push_back(Read(Pages[i].first));
            // The table was written from the announced sizes. A text of another length would shift
            // the pages after it in the group away from their offsets.
            if (texts.back().size() != Pages[i].second)
                throw EPageGroupError("the page " + std::string(Pages[i].first) + " changed while it was packed");
        }
        if (Coder)
            return Compressed(ThreadCompressor(), Coder->Code({texts.begin(), texts.end()}), WordsLevel);
        std::string joined;
        for (const std::string& text : texts)
            joined += text;
        return Compressed(ThreadCompressor(), joined, Level);
    }
};

TGroupStream::TGroupStream(std::vector<std::pair<std::string_view, std::uint64_t>> pages,
                           std::function<std::string(std::string_view name)> read, std::uint64_t target,
                           const PageWords::TRunCounts* runs)
    : FState(std::make_unique<TState>())
{
    TState& state = *FState;
    state.Pages = std::move(pages);
    // By name in byte order, as the table needs it. Names must differ: two alike would come side
    // by side, and TPageTable refuses such a table. They are views, used again when a group is
    // made, so their bytes must outlive the stream.
    std::sort(state.Pages.begin(), state.Pages.end());
    state.Firsts = Firsts(state.Pages, target);
    state.Read = std::move(read);
    // Comes before the table, whose magic depends on there being a coder and which holds the size
    // of its list of words.
    if (runs)
        state.Coder.emplace(*runs);
    const std::size_t groups = state.Firsts.size() - 1;
    state.Table = state.Coder ? WordsTableMagic : TableMagic;
    BitCoding::PutVarint(state.Table, groups);
    BitCoding::PutVarint(state.Table, state.Pages.size());
    if (state.Coder)
        BitCoding::PutVarint(state.Table, state.Coder->Words().size());
    for (std::size_t group = 0; group < groups; ++group)
        for (std::size_t i = state.Firsts[group]; i < state.Firsts[group + 1]; ++i) {
            // A page "a" of 300 bytes in group 0 takes five bytes: 01, 61, 00 and the size as AC
            // 02. Its offset is not written, since the reader adds it up from the sizes.
            BitCoding::PutVarint(state.Table, state.Pages[i].first.size());
            state.Table += state.Pages[i].first;
            BitCoding::PutVarint(state.Table, group);
            BitCoding::PutVarint(state.Table, state.Pages[i].second);
        }
    // Started now, so that the first groups are made while the list of words is.
    state.Groups.emplace(groups, GroupsAhead * Parallel::Threads(groups),
                         [&state](std::size_t group) { return state.Make(group); });
}

// Defined here, where TState is complete, as unique_ptr needs that to delete it.
TGroupStream::~TGroupStream() = default;

const std::string& TGroupStream::Table() const { return FState->Table; }

// Compresses the list anew on each call, so a caller should keep the result.
std::string TGroupStream::Words() const
{
    return FState->Coder ? Compressed(ThreadCompressor(), FState->Coder->Words(), Level) : std::string();
}

std::size_t TGroupStream::Groups() const { return FState->Firsts.size() - 1; }

std::string TGroupStream::Next() { return FState->Groups->Next(); }

PageWords::TRunCounts RunsOf(const std::vector<std::pair<std::string_view, std::string_view>>& pages)
{
    const std::size_t threads = Parallel::Threads(pages.size());
    std::vector<PageWords::TRunCounts> counts(threads);
    // Each thread counts into a map of its own, so no lock is needed; the maps are added into the
    // first afterwards. Sums do not depend on which thread took which page, which helps keep the
    // packed bytes the same on any machine.
    Parallel::InParallel(pages.size(), threads, [&](std::size_t thread, std::size_t page) {
        PageWords::CountRuns(pages[page].second, counts[thread]);
    });
    for (std::size_t thread = 1; thread < threads; ++thread)
        for (const auto& [run, count] : counts[thread])
            counts[0][run] += count;
    // An element of a vector is not moved by itself on return; without the move the whole map
    // would be copied.
    return std::move(counts[0]);
}

TGrouped Group(std::vector<std::pair<std::string_view, std::string_view>> pages, std::uint64_t target, TCoding coding)
{
    // The stream asks for texts by name and in its own order, hence the map. It is declared before
    // the stream, and so outlives the threads' calls into it.
    std::map<std::string_view, std::string_view> texts(pages.begin(), pages.end());
    std::vector<std::pair<std::string_view, std::uint64_t>> sizes;
    for (const auto& [name, text] : pages)
        sizes.emplace_back(name, text.size());
    // A local rather than a temporary in the call, since the runs must outlive the stream.
    const PageWords::TRunCounts runs = coding == TCoding::Words ? RunsOf(pages) : PageWords::TRunCounts();
    TGroupStream stream(
        std::move(sizes), [&texts](std::string_view name) { return std::string(texts.at(name)); }, target,
        coding == TCoding::Words ? &runs : nullptr);
    return Collected(stream);
}

TGrouped Group(std::vector<std::pair<std::string_view, std::uint64_t>> pages,
               const std::function<std::string(std::string_view name)>& read, std::uint64_t target, TCoding coding,
               const PageWords::TSharedRunCounts& runs)
{
    // Declared before the stream for the same reason: it is destroyed after it.
    const PageWords::TRunCounts views = coding == TCoding::Words ? runs.Views() : PageWords::TRunCounts();
    TGroupStream stream(std::move(pages), read, target, coding == TCoding::Words ? &views : nullptr);
    return Collected(stream);
}

}  // namespace Varnel::PageGroups
