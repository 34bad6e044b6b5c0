/*
 * Collects the words of a help file's pages and writes them as one search index in the current
 * layout. Split turns a page's text into words and positions, AddPage appends them to compact
 * lists kept for each word, and Build sorts the words, encodes each list and joins the sections
 * behind a header. Pages are numbered in the order they are added, and both the lists and the page
 * table depend on that order. While collecting, a word goes by the number Intern gave it; in the
 * index it goes by its rank in sorted order. Build uses up what was collected.
 */
#include "Varnel.IndexWriter.hpp"

#include "Varnel.BitCoding.hpp"
#include "Varnel.Ranking.hpp"
#include "Varnel.SearchLayout.hpp"
#include "Varnel.SortedTable.hpp"
#include "Varnel.Words.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>

namespace Varnel::IndexWriter {

using BitCoding::PutVarint;
using namespace SearchLayout;

TIndexWriter::TIndexWriter(std::string_view language) : FLanguage(Words::TStemmer::StemmingLanguage(language)) {}

std::uint32_t TIndexWriter::Intern(std::string_view word)
{
    // Looked up before it is copied: most words on a page are known already.
    if (const auto found = FIds.find(word); found != FIds.end())
        return found->second;
    // The number is the word's index in both FWords and FPostings, so the two have to grow
    // together.
    const auto id = static_cast<std::uint32_t>(FWords.size());
    FIds.emplace(word, id);
    FWords.emplace_back(word);
    FPostings.emplace_back();
    return id;
}

// Uses nothing of the writer's own state; its result is handed to AddPage later. The title has to
// be the beginning of `text`, as the title's words are told by where they end.
SearchIndex::TPageWords TIndexWriter::Split(const std::string& title, std::string_view text)
{
    SearchIndex::TPageWords page;
    std::uint32_t position = 0;
    Words::ForEachWord(text, [&](std::size_t, std::size_t end, std::string_view normal) {
        // For the title "Anchor links", 12 bytes long, the words ending at 6 and 12 count as title
        // words, and one ending at 17 does not.
        if (end <= title.size())
            ++page.TitleWords;
        if (!normal.empty()) {
            // Each form is stored as a length byte and then its bytes, with one entry in Positions
            // for each. AddPage walks the two side by side.
            page.Forms.push_back(static_cast<char>(normal.size()));
            page.Forms += normal;
            page.Positions.push_back(position);
        }
        ++position;
    });
    page.Words = position;
    return page;
}

void TIndexWriter::AddPage(const std::string& address, const std::string& title, const SearchIndex::TPageWords& words)
{
    static_assert(Words::MaxWordBytes < 256, "a normal form's length takes a byte");
    std::vector<TOccurrence> occurrences;
    occurrences.reserve(words.Positions.size());
    std::string_view forms = words.Forms;
    for (const std::uint32_t position : words.Positions) {
        const auto length = static_cast<unsigned char>(forms.front());
        occurrences.emplace_back(Intern(forms.substr(1, length)), position);
        forms.remove_prefix(1 + length);
    }
    AddPage(TPage{address, title, words.Words, words.TitleWords}, occurrences);
}

namespace {

// A word's first chunk, its largest, and the blocks they are cut from.
constexpr std::uint32_t FirstChunk = 16, LargestChunk = 4096;
// Blocks of this size (and the sections' blocks) are larger than any the C
// library takes from its heap: it maps each apart, a page costing nothing
// until it is written, and hands it back to the system once freed, where
// the heap would keep it, and a large file's builder would then take twice
// its size as the index is written.
constexpr std::size_t LargeBlock = std::size_t{64} << 20;

}  // namespace

void TIndexWriter::TBlocks::Append(std::string_view bytes)
{
    // Blocks that never grow: a section of a hundred megabytes in one string
    // doubled as it grew would take up to twice that.
    if (FBlocks.empty() || FBlocks.back().capacity() - FBlocks.back().size() < bytes.size()) {
        FBlocks.emplace_back();
        FBlocks.back().reserve(std::max(LargeBlock, bytes.size()));
    }
    FBlocks.back() += bytes;
    FSize += bytes.size();
}

void TIndexWriter::TBlocks::MoveInto(std::string& out)
{
    for (std::string& block : FBlocks) {
        out += block;
        // Frees each block as soon as it is copied, so that the section does not stand in memory
        // twice. Clearing the string would keep its storage.
        std::string().swap(block);
    }
    FBlocks.clear();
    FSize = 0;
}

// Hands out pieces of a large block one after another. They are never freed singly, only with the
// whole, and `size` must not exceed LargeBlock.
char* TIndexWriter::TChunks::Take(std::size_t size)
{
    if (size > FFree) {
        FBlocks.emplace_back(new char[LargeBlock]);  // not written before it is used
        FFree = LargeBlock;
    }
    FFree -= size;
    // FFree is already reduced, so this is where the piece begins: after a first piece of 24
    // bytes, one of 40 leaves 64 in use and begins at 64 - 40 = 24.
    return FBlocks.back().get() + (LargeBlock - FFree - size);
}

void TIndexWriter::TChunks::Append(TWord& word, std::string_view bytes)
{
    while (!bytes.empty()) {
        if (word.Filled == word.Room) {
            // Rooms go 16, 32, 64 and so on up to 4096, so a rare word costs little and a common
            // one has few links. Of 40 bytes, 16 fill the first chunk and 24 go into the second.
            // Joined works out the same series instead of storing it, so the two have to change
            // together.
            const std::uint32_t room = word.Last ? std::min(2 * word.Room, LargestChunk) : FirstChunk;
            char* chunk = Take(sizeof(char*) + room);
            const char* const none = nullptr;
            // A chunk begins with the pointer to the next one, null until there is one; Joined
            // stops at the null.
            std::memcpy(chunk, &none, sizeof none);
            if (word.Last)
                std::memcpy(word.Last, &chunk, sizeof(char*));
            else
                word.First = chunk;
            word.Last = chunk;
            word.Filled = 0;
            word.Room = room;
        }
        const std::size_t part = std::min<std::size_t>(bytes.size(), word.Room - word.Filled);
        std::memcpy(word.Last + sizeof(char*) + word.Filled, bytes.data(), part);
        word.Filled += static_cast<std::uint32_t>(part);
        bytes.remove_prefix(part);
    }
}

std::string TIndexWriter::TChunks::Joined(const TWord& word)
{
    // Every chunk but the last is full, each twice the one before up to the largest.
    std::string bytes;
    std::uint32_t room = FirstChunk;
    for (const char* chunk = word.First; chunk; room = std::min(2 * room, LargestChunk)) {
        bytes.append(chunk + sizeof(char*), chunk == word.Last ? word.Filled : room);
        std::memcpy(&chunk, chunk, sizeof(char*));
    }
    return bytes;
}

// Adds to each word's list one record for this page: the gap from the word's last page, the number
// of occurrences, how many are in the title, and the gaps between positions. Encode reads them
// back in this order.
void TIndexWriter::AddPage(TPage page, std::vector<TOccurrence>& occurrences)
{
    const auto number = static_cast<std::uint32_t>(FPages.size());
    // Sorted by word and then by position, so a word's occurrences lie together and the gaps
    // between its positions are not negative.
    std::sort(occurrences.begin(), occurrences.end());
    std::string places;
    for (std::size_t i = 0; i < occurrences.size();) {
        TWord& word = FPostings[occurrences[i].first];
        std::size_t j = i;
        std::uint32_t inTitle = 0;
        for (; j < occurrences.size() && occurrences[j].first == occurrences[i].first; ++j)
            inTitle += occurrences[j].second < page.TitleWords;
        places.clear();
        // A word on pages 3 and 7 gets 3 and then 4. Any tells a first page from a later one, as
        // LastPage could not do for page 0.
        PutVarint(places, word.Any ? number - word.LastPage : number);
        PutVarint(places, j - i);
        PutVarint(places, inTitle);
        // Positions 2, 5 and 9 are written as 2, 3, 4, starting afresh on each page.
        for (std::size_t k = i; k < j; ++k)
            PutVarint(places, occurrences[k].second - (k == i ? 0 : occurrences[k - 1].second));
        FChunks.Append(word, places);
        word.LastPage = number;
        word.Any = true;
        i = j;
    }
    FPages.push_back(std::move(page));
}

// Turns a word's collected list into its final postings and positions, appends them to the two
// sections, sets `pages` to how many pages hold the word and returns the highest bound of its
// score. FPages must be complete, as the page lengths enter both the scores and the coding of
// positions.
std::uint32_t TIndexWriter::Encode(const TWord& collected, double average, TBlocks& postings, TBlocks& positions,
                                   std::uint32_t& pages) const
{
    struct {
        std::vector<std::uint32_t> Pages, Occurrences, InTitle, Positions;
    } word;
    const std::string joined = TChunks::Joined(collected);
    for (std::string_view in = joined; !in.empty();) {
        const auto next = [&] { return static_cast<std::uint32_t>(BitCoding::GetVarint(in)); };
        word.Pages.push_back((word.Pages.empty() ? 0 : word.Pages.back()) + next());
        word.Occurrences.push_back(next());
        word.InTitle.push_back(next());
        for (std::uint32_t i = 0, at = 0; i < word.Occurrences.back(); ++i)
            word.Positions.push_back(at += next());
    }
    const auto count = pages = static_cast<std::uint32_t>(word.Pages.size());
    // Rounded up, so the last block may be short.
    const std::uint32_t blocks = (count + BlockSize - 1) / BlockSize;
    std::string skips, bodies, places;
    std::uint32_t best = 0, previousLast = 0;
    std::size_t position = 0;
    for (std::uint32_t b = 0; b < blocks; ++b) {
        const std::uint32_t first = b * BlockSize, end = std::min(count, first + BlockSize);
        // The lowest page this block can begin with: 0, or the one after the last page of the
        // block before. A block is thus coded from that page alone.
        const std::uint32_t base = b == 0 ? 0 : word.Pages[first - 1] + 1;
        // For a first block of pages 3, 4 and 9 this is (9 - 0 + 1) / 3, about 3.3. Only the size
        // of the code depends on it, since the parameter chosen is stored with the block.
        const double meanGap = double(word.Pages[end - 1] - base + 1) / (end - first);
        const int k = BitCoding::RiceParameter(meanGap);
        const bool titled = std::any_of(word.InTitle.begin() + first, word.InTitle.begin() + end,
                                        [](std::uint32_t n) { return n > 0; });
        // The first byte holds the Rice parameter and, in bit 0x20, whether title counts follow.
        // The parameter has to stay below 32 to leave that bit free.
        std::string body(1, static_cast<char>(k | (titled ? 0x20 : 0)));
        std::uint32_t blockBest = 0;
        {
            BitCoding::TBitWriter bits(body);
            // What is written is how many pages are skipped, not the full gap: 3, 4 and 9 become
            // 3, 0 and 4.
            for (std::uint32_t i = first, next = base; i < end; next = word.Pages[i] + 1, ++i)
                bits.Rice(word.Pages[i] - next, k);
            for (std::uint32_t i = first; i < end; ++i)
                bits.Gamma(word.Occurrences[i]);
            if (titled)
                for (std::uint32_t i = first; i < end; ++i)
                    bits.Gamma(word.InTitle[i] + 1);
        }
        const std::size_t placesBefore = places.size();
        {
            BitCoding::TBitWriter bits(places);
            for (std::uint32_t i = first; i < end; ++i) {
                const TPage& page = FPages[word.Pages[i]];
                // `position` runs on through all blocks, as the positions of all pages lie in one
                // array. The page's word count is the upper limit of the code, and every position
                // is below it.
                bits.EliasFano(word.Positions.data() + position, word.Occurrences[i], page.Words);
                position += word.Occurrences[i];
                const double score = Ranking::TermScore(
                    Ranking::WeightedFrequency(word.Occurrences[i], word.InTitle[i]), page.Words, average);
                blockBest = std::max(blockBest, Ranking::TScoreBound::Above(score).Steps());
            }
        }
        best = std::max(best, blockBest);
        // With several blocks, each gets a skip entry: the step to its last page, the sizes of its
        // body and positions, and its bound. A single block needs none, because its sizes and
        // bound are those in the dictionary entry.
        if (blocks > 1) {
            PutVarint(skips, word.Pages[end - 1] - previousLast);
            PutVarint(skips, body.size());
            PutVarint(skips, places.size() - placesBefore);
            PutVarint(skips, blockBest);
            previousLast = word.Pages[end - 1];
        }
        bodies += body;
    }
    postings.Append(skips);
    postings.Append(bodies);
    positions.Append(places);
    return best;
}

std::string TIndexWriter::Build()
{
    const auto fail = [](std::uint64_t total) {
        throw SearchIndex::ESearchIndexError("The search index would take " + std::to_string(total) +
                                             " bytes, more than the " + std::to_string(SearchIndex::MaxIndexSize) +
                                             " it may have");
    };
    // `order` gives for each rank the collecting number of its word. From here on the index names
    // words by rank.
    std::vector<std::uint32_t> order(FWords.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return FWords[a] < FWords[b]; });

    double allWords = 0;
    for (const TPage& page : FPages)
        allWords += page.Words;
    // The reader works out the same average from the page table, so the bounds stored here hold
    // for the scores it reaches.
    const double average = Ranking::AverageLength(allWords, static_cast<std::uint32_t>(FPages.size()));

    // The language goes in front of all other strings, where the reader takes it by the length in
    // the header.
    std::string strings = FLanguage, pages;
    const auto addString = [&](const std::string& text) {
        // The offset is taken before the text is added. The order of these numbers and of the
        // calls below is the layout of a page record.
        PutU32(pages, static_cast<std::uint32_t>(strings.size()));
        PutU32(pages, static_cast<std::uint32_t>(text.size()));
        strings += text;
    };
    for (const TPage& page : FPages) {
        addString(page.Address);
        addString(page.Title);
        PutU32(pages, page.Words);
        PutU32(pages, page.TitleWords);
    }

    // The words, with where their postings and positions lie.
    TBlocks postings, positions;
    SortedTable::TWriter dictionary(2);
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        const std::uint32_t id = order[rank];
        const std::size_t postingsAt = postings.Size(), positionsAt = positions.Size();
        // The dictionary keeps these offsets in 32 bits, so a larger one ends the build before it
        // could be cut short.
        if (postingsAt > UINT32_MAX || positionsAt > UINT32_MAX)
            fail(postingsAt + positionsAt);
        std::uint32_t pagesOfWord = 0;
        const std::uint32_t best = Encode(FPostings[id], average, postings, positions, pagesOfWord);
        std::string entry;
        PutVarint(entry, pagesOfWord);
        PutVarint(entry, postings.Size() - postingsAt);
        PutVarint(entry, positions.Size() - positionsAt);
        PutVarint(entry, best);
        dictionary.Add(FWords[id], entry,
                       {static_cast<std::uint32_t>(postingsAt), static_cast<std::uint32_t>(positionsAt)});
    }

    // Given up whole, in the blocks the chunks were cut from.
    FChunks = TChunks();
    // The words' entries point into the chunks just freed, so they go as well; the postings cannot
    // be encoded a second time.
    std::vector<TWord>().swap(FPostings);

    // Stems shared by other words than the stem itself, with the words.
    SortedTable::TWriter stems(0);
    std::uint32_t stemCount = 0;
    if (!FLanguage.empty()) {
        const Words::TStemmer stemmer(FLanguage);
        std::map<std::string, std::vector<std::uint32_t>> groups;
        // Going through the ranks upwards leaves each group in rising order, so the steps written
        // below are never 0, which the reader would refuse.
        for (std::size_t rank = 0; rank < order.size(); ++rank)
            groups[stemmer.Stem(FWords[order[rank]])].push_back(static_cast<std::uint32_t>(rank));
        for (const auto& [stem, ranks] : groups) {
            if (ranks.size() == 1 && FWords[order[ranks[0]]] == stem)
                continue;
            // If "anchor" and "anchors" have ranks 4 and 5, the entry for "anchor" is 2, 4, 1: the
            // count, the first rank and a step.
            std::string entry;
            PutVarint(entry, ranks.size());
            for (std::size_t i = 0; i < ranks.size(); ++i)
                PutVarint(entry, i == 0 ? ranks[0] : ranks[i] - ranks[i - 1]);
            stems.Add(stem, entry);
            ++stemCount;
        }
    }

    std::vector<std::pair<std::string, std::uint32_t>> titleKeys;
    for (std::size_t p = 0; p < FPages.size(); ++p)
        titleKeys.emplace_back(TitleKey(FPages[p].Title), static_cast<std::uint32_t>(p));
    // Pages with equal keys stay in the order of their numbers.
    std::sort(titleKeys.begin(), titleKeys.end());
    SortedTable::TWriter titles(0);
    for (const auto& [key, page] : titleKeys) {
        std::string entry;
        PutVarint(entry, page);
        titles.Add(key, entry);
    }

    // Moved, and each given up once written: the postings and positions are most of the index.
    std::string sections[SectionCount - 2] = {std::move(strings), std::move(pages), dictionary.Finish(), stems.Finish(),
                                              titles.Finish()};
    TBlocks* const blocks[2] = {&postings, &positions};
    // Added up before anything is written, so an index over the limit fails without the large
    // output being allocated.
    std::uint64_t total = HeaderSize + postings.Size() + positions.Size();
    for (const std::string& section : sections)
        total += section.size();
    if (total > SearchIndex::MaxIndexSize || FPages.size() > UINT32_MAX)
        fail(total);

    std::string out(Magic, sizeof Magic);
    // Zeroes fill the whole header, including the reserved bytes, which the reader requires to be
    // zero.
    out.resize(HeaderSize, '\0');
    PutU32At(out, AtVersion, SearchIndex::LayoutVersion);
    PutU32At(out, AtPages, static_cast<std::uint32_t>(FPages.size()));
    PutU32At(out, AtWords, static_cast<std::uint32_t>(FWords.size()));
    PutU32At(out, AtStems, stemCount);
    PutU32At(out, AtSize, static_cast<std::uint32_t>(total));
    PutU32At(out, AtLanguage, static_cast<std::uint32_t>(FLanguage.size()));
    out.reserve(static_cast<std::size_t>(total));
    // The arrays follow the order of the section constants, with postings and positions last. Each
    // start is noted just before the section is added, so an empty section begins where the next
    // one does.
    for (std::size_t s = 0; s < SectionCount; ++s) {
        PutU32At(out, AtSections + 4 * s, static_cast<std::uint32_t>(out.size()));
        if (s < SectionCount - 2) {
            out += sections[s];
            std::string().swap(sections[s]);
        } else {
            blocks[s - (SectionCount - 2)]->MoveInto(out);
        }
    }
    return out;
}

}  // namespace Varnel::IndexWriter
