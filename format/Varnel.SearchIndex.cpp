#include "Varnel.SearchIndex.hpp"

#include "Varnel.BitCoding.hpp"
#include "Varnel.SearchQuery.hpp"
#include "Varnel.Words.hpp"

#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <numeric>
#include <optional>
#include <unordered_map>

namespace Varnel::SearchIndex {

namespace {

using BitCoding::EBitCodingError;
using BitCoding::GetVarint;
using BitCoding::PutVarint;

constexpr char Magic[8] = {'V', 'A', 'R', 'N', 'E', 'L', 'S', 'I'};
constexpr std::size_t HeaderSize = 64;
constexpr std::size_t PageRecordSize = 24;
// Postings are packed in blocks of this many, each with the best score a
// page in it reaches, so that a query passes over blocks that cannot make its
// best pages.
constexpr std::uint32_t BlockSize = 128;
// The keys of the sorted tables (words, stems, titles) are front coded in
// blocks of this many; a lookup searches the blocks' first keys, then reads one.
constexpr std::uint32_t KeysPerBlock = 16;
constexpr std::size_t MatchesKept = 8;
// Ranking: BM25 with its usual constants; a match in the title counts double,
// another form of a word's stem half.
constexpr double K1 = 1.2;
constexpr double B = 0.75;
constexpr double TitleWeight = 2.0;
constexpr double OtherFormWeight = 0.5;
// A word's part of a page's score stays below K1 + 1; the index keeps upper
// bounds of it in this many steps.
constexpr double MaxTermScore = K1 + 1;
constexpr std::uint32_t ScoreSteps = 65535;
constexpr std::uint32_t End = std::numeric_limits<std::uint32_t>::max();

// Where the header keeps what, in bytes from the start of the index.
enum THeaderField : std::size_t {
    AtVersion = 8,
    AtPages = 12,
    AtWords = 16,
    AtStems = 20,
    AtSize = 24,
    AtLanguage = 28,
    // The sections, each at an offset from the start of the index, in this order.
    AtStrings = 32,
    AtPageTable = 36,
    AtDictionary = 40,
    AtStemTable = 44,
    AtTitleTable = 48,
    AtPostings = 52,
    AtPositions = 56,
    AtReserved = 60,
};
constexpr std::size_t SectionCount = 7;

[[noreturn]] void Damaged(const std::string& why) { throw ESearchIndexError("The search index is damaged: " + why); }

void PutU32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutU32At(std::string& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t GetU32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

bool IsUtf8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

double TermScore(double weighted, double length, double average)
{
    return weighted * (K1 + 1) / (weighted + K1 * (1 - B + B * length / average));
}

double WeightedFrequency(std::uint32_t occurrences, std::uint32_t inTitle)
{
    return occurrences + (TitleWeight - 1) * inTitle;
}

// Rounded up, and a step more, so that a score computed again never exceeds it.
std::uint32_t ScoreBound(double score)
{
    return std::min<std::uint32_t>(ScoreSteps,
                                   static_cast<std::uint32_t>(std::ceil(score / MaxTermScore * ScoreSteps)) + 1);
}

double BoundScore(std::uint32_t bound) { return bound * MaxTermScore / ScoreSteps; }

double Idf(double pages, double holding) { return std::log(1.0 + (pages - holding + 0.5) / (holding + 0.5)); }

double AverageLength(double words, std::uint32_t pages) { return pages == 0 ? 1.0 : std::max(1.0, words / pages); }

// No key of a sorted table is longer: a title's key keeps its first words.
constexpr std::size_t MaxKeyBytes = 1024;

// The normal forms of a text's words, one blank between them: how titles are
// compared with what is typed.
std::string TitleKey(std::string_view text)
{
    std::string key;
    bool full = false;
    Words::ForEachWord(text, [&](std::size_t, std::size_t, std::string_view normal) {
        full = full || key.size() + 1 + normal.size() > MaxKeyBytes;
        if (normal.empty() || full)
            return;
        if (!key.empty())
            key.push_back(' ');
        key += normal;
    });
    return key;
}

// ---- sorted tables ------------------------------------------------------------
//
// A table: its block count, then for each block its offset in the data and
// `Extras` numbers of its own, all 32-bit, then the data. A key: the length
// it shares with the key before it in the block (0 for a block's first), the
// length of the rest, the rest, then what the table keeps with it.

class TTableWriter {
public:
    TTableWriter(std::size_t extras) : FExtras(extras) {}

    // `extras` for a key that begins a block.
    void Add(std::string_view key, std::string_view payload, const std::vector<std::uint32_t>& extras = {})
    {
        std::size_t shared = 0;
        if (FCount % KeysPerBlock == 0) {
            FBlocks.push_back(static_cast<std::uint32_t>(FData.size()));
            for (std::size_t e = 0; e < FExtras; ++e)
                FBlocks.push_back(extras.at(e));
        } else {
            while (shared < key.size() && shared < FPrevious.size() && key[shared] == FPrevious[shared])
                ++shared;
        }
        PutVarint(FData, shared);
        PutVarint(FData, key.size() - shared);
        FData.append(key.substr(shared));
        FData.append(payload);
        FPrevious.assign(key);
        ++FCount;
    }

    std::string Finish() const
    {
        std::string out;
        PutU32(out, static_cast<std::uint32_t>(FBlocks.size() / (1 + FExtras)));
        for (const std::uint32_t value : FBlocks)
            PutU32(out, value);
        return out + FData;
    }

private:
    std::size_t FExtras;
    std::vector<std::uint32_t> FBlocks;
    std::string FData, FPrevious;
    std::size_t FCount = 0;
};

struct TTable {
    std::string_view Index;  // the blocks' offsets and extras
    std::string_view Data;
    std::uint32_t Blocks = 0, Keys = 0;
    std::size_t Extras = 0;
    const char* Name = "";

    void Load(std::string_view section, std::uint32_t keys, std::size_t extras, const char* name)
    {
        Name = name;
        Keys = keys;
        Extras = extras;
        if (section.size() < 4)
            Damaged(std::string("its ") + name + " have no block table");
        Blocks = GetU32(section, 0);
        const std::uint64_t indexSize = std::uint64_t{Blocks} * 4 * (1 + extras);
        if (Blocks != (keys + KeysPerBlock - 1) / KeysPerBlock || 4 + indexSize > section.size())
            Damaged(std::string("its ") + name + " have " + std::to_string(Blocks) + " blocks for " +
                    std::to_string(keys) + " keys");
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
    std::uint32_t Offset(std::uint32_t block) const { return GetU32(Index, std::size_t{block} * 4 * (1 + Extras)); }
    std::uint32_t Extra(std::uint32_t block, std::size_t e) const
    {
        return GetU32(Index, (std::size_t{block} * (1 + Extras) + 1 + e) * 4);
    }
};

// Reads the keys of one block in order; after each key, `In` holds what the
// table keeps with it, which the caller reads.
class TTableBlock {
public:
    TTableBlock(const TTable& table, std::uint32_t block, bool equalKeys = false)
        : FEqualKeys(equalKeys), FName(table.Name)
    {
        const std::size_t begin = table.Offset(block);
        const std::size_t end = block + 1 < table.Blocks ? table.Offset(block + 1) : table.Data.size();
        In = table.Data.substr(begin, end - begin);
        FLeft = std::min(KeysPerBlock, table.Keys - block * KeysPerBlock);
    }

    bool Next()
    {
        if (FLeft == 0)
            return false;
        --FLeft;
        const std::uint64_t shared = GetVarint(In), rest = GetVarint(In);
        if (FFirst ? shared != 0 : shared > Key.size())
            Damaged(std::string("a key of its ") + FName + " shares more than the key before it has");
        if (rest > In.size() || shared + rest > MaxKeyBytes)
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
std::uint32_t BlockFor(const TTable& table, std::string_view key)
{
    std::uint32_t low = 0, high = table.Blocks;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        TTableBlock block(table, middle);
        block.Next();
        if (block.Key <= key)
            low = middle + 1;
        else
            high = middle;
    }
    return low == 0 ? 0 : low - 1;
}

std::uint32_t Count(std::string_view& in, std::uint64_t limit, const char* what)
{
    const std::uint64_t value = GetVarint(in);
    if (value > limit)
        Damaged(std::string(what) + " is out of range");
    return static_cast<std::uint32_t>(value);
}

}  // namespace

// ---- building ---------------------------------------------------------------

struct TSearchIndexBuilder::TData {
    struct TPage {
        std::string Address, Title;
        std::uint32_t Words = 0, TitleWords = 0;
    };
    struct TWord {
        std::vector<std::uint32_t> Pages, Occurrences, InTitle, Positions;
    };
    std::string Language;  // the stemmer's, or empty
    std::vector<TPage> Pages;
    std::unordered_map<std::string, std::uint32_t> Ids;
    std::vector<std::string> Words;
    std::vector<TWord> Postings;

    std::uint32_t Intern(std::string_view word)
    {
        auto [found, added] = Ids.try_emplace(std::string(word), static_cast<std::uint32_t>(Words.size()));
        if (added) {
            Words.emplace_back(word);
            Postings.emplace_back();
        }
        return found->second;
    }

    // `occurrences`: word and position, in any order.
    void Add(TPage page, std::vector<std::pair<std::uint32_t, std::uint32_t>>& occurrences)
    {
        const auto number = static_cast<std::uint32_t>(Pages.size());
        std::sort(occurrences.begin(), occurrences.end());
        for (std::size_t i = 0; i < occurrences.size();) {
            TWord& word = Postings[occurrences[i].first];
            std::size_t j = i;
            std::uint32_t inTitle = 0;
            for (; j < occurrences.size() && occurrences[j].first == occurrences[i].first; ++j) {
                word.Positions.push_back(occurrences[j].second);
                inTitle += occurrences[j].second < page.TitleWords;
            }
            word.Pages.push_back(number);
            word.Occurrences.push_back(static_cast<std::uint32_t>(j - i));
            word.InTitle.push_back(inTitle);
            i = j;
        }
        Pages.push_back(std::move(page));
    }

    // The word's postings and positions, and the best score it reaches.
    std::uint32_t Encode(const TWord& word, double average, std::string& postings, std::string& positions) const
    {
        const auto count = static_cast<std::uint32_t>(word.Pages.size());
        const std::uint32_t blocks = (count + BlockSize - 1) / BlockSize;
        std::string skips, bodies, places;
        std::uint32_t best = 0, previousLast = 0;
        std::size_t position = 0;
        for (std::uint32_t b = 0; b < blocks; ++b) {
            const std::uint32_t first = b * BlockSize, end = std::min(count, first + BlockSize);
            const std::uint32_t base = b == 0 ? 0 : word.Pages[first - 1] + 1;
            const double meanGap = double(word.Pages[end - 1] - base + 1) / (end - first);
            const int k = BitCoding::RiceParameter(meanGap);
            const bool titled = std::any_of(word.InTitle.begin() + first, word.InTitle.begin() + end,
                                            [](std::uint32_t n) { return n > 0; });
            std::string body(1, static_cast<char>(k | (titled ? 0x20 : 0)));
            std::uint32_t blockBest = 0;
            {
                BitCoding::TBitWriter bits(body);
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
                    const TPage& page = Pages[word.Pages[i]];
                    bits.EliasFano(word.Positions.data() + position, word.Occurrences[i], page.Words);
                    position += word.Occurrences[i];
                    blockBest = std::max(blockBest,
                                         ScoreBound(TermScore(WeightedFrequency(word.Occurrences[i], word.InTitle[i]),
                                                              page.Words, average)));
                }
            }
            best = std::max(best, blockBest);
            if (blocks > 1) {
                PutVarint(skips, word.Pages[end - 1] - previousLast);
                PutVarint(skips, body.size());
                PutVarint(skips, places.size() - placesBefore);
                PutVarint(skips, blockBest);
                previousLast = word.Pages[end - 1];
            }
            bodies += body;
        }
        postings += skips;
        postings += bodies;
        positions += places;
        return best;
    }
};

TSearchIndexBuilder::TSearchIndexBuilder(std::string_view language) : FData(std::make_unique<TData>())
{
    FData->Language = Words::TStemmer::StemmingLanguage(language);
}

TSearchIndexBuilder::~TSearchIndexBuilder() = default;

void TSearchIndexBuilder::AddPage(const std::string& address, const std::string& title, std::string_view text)
{
    TData& d = *FData;
    TData::TPage page{address, title, 0, 0};
    std::vector<std::pair<std::uint32_t, std::uint32_t>> occurrences;  // word, position
    std::uint32_t position = 0;
    Words::ForEachWord(text, [&](std::size_t, std::size_t end, std::string_view normal) {
        if (end <= title.size())
            ++page.TitleWords;
        if (!normal.empty())
            occurrences.emplace_back(d.Intern(normal), position);
        ++position;
    });
    page.Words = position;
    d.Add(std::move(page), occurrences);
}

std::string TSearchIndexBuilder::Build() const
{
    const TData& d = *FData;
    const auto fail = [](std::uint64_t total) {
        throw ESearchIndexError("The search index would take " + std::to_string(total) + " bytes, more than the " +
                                std::to_string(MaxIndexSize) + " it may have");
    };
    std::vector<std::uint32_t> order(d.Words.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return d.Words[a] < d.Words[b]; });

    double allWords = 0;
    for (const TData::TPage& page : d.Pages)
        allWords += page.Words;
    const double average = AverageLength(allWords, static_cast<std::uint32_t>(d.Pages.size()));

    std::string strings = d.Language, pages;
    const auto addString = [&](const std::string& text) {
        PutU32(pages, static_cast<std::uint32_t>(strings.size()));
        PutU32(pages, static_cast<std::uint32_t>(text.size()));
        strings += text;
    };
    for (const TData::TPage& page : d.Pages) {
        addString(page.Address);
        addString(page.Title);
        PutU32(pages, page.Words);
        PutU32(pages, page.TitleWords);
    }

    // The words, with where their postings and positions lie.
    std::string postings, positions;
    TTableWriter dictionary(2);
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        const std::uint32_t id = order[rank];
        const std::size_t postingsAt = postings.size(), positionsAt = positions.size();
        if (postingsAt > UINT32_MAX || positionsAt > UINT32_MAX)
            fail(postingsAt + positionsAt);
        const std::uint32_t best = d.Encode(d.Postings[id], average, postings, positions);
        std::string entry;
        PutVarint(entry, d.Postings[id].Pages.size());
        PutVarint(entry, postings.size() - postingsAt);
        PutVarint(entry, positions.size() - positionsAt);
        PutVarint(entry, best);
        dictionary.Add(d.Words[id], entry,
                       {static_cast<std::uint32_t>(postingsAt), static_cast<std::uint32_t>(positionsAt)});
    }

    // Stems shared by other words than the stem itself, with the words.
    TTableWriter stems(0);
    std::uint32_t stemCount = 0;
    if (!d.Language.empty()) {
        const Words::TStemmer stemmer(d.Language);
        std::map<std::string, std::vector<std::uint32_t>> groups;
        for (std::size_t rank = 0; rank < order.size(); ++rank)
            groups[stemmer.Stem(d.Words[order[rank]])].push_back(static_cast<std::uint32_t>(rank));
        for (const auto& [stem, ranks] : groups) {
            if (ranks.size() == 1 && d.Words[order[ranks[0]]] == stem)
                continue;
            std::string entry;
            PutVarint(entry, ranks.size());
            for (std::size_t i = 0; i < ranks.size(); ++i)
                PutVarint(entry, i == 0 ? ranks[0] : ranks[i] - ranks[i - 1]);
            stems.Add(stem, entry);
            ++stemCount;
        }
    }

    std::vector<std::pair<std::string, std::uint32_t>> titleKeys;
    for (std::size_t p = 0; p < d.Pages.size(); ++p)
        titleKeys.emplace_back(TitleKey(d.Pages[p].Title), static_cast<std::uint32_t>(p));
    std::sort(titleKeys.begin(), titleKeys.end());
    TTableWriter titles(0);
    for (const auto& [key, page] : titleKeys) {
        std::string entry;
        PutVarint(entry, page);
        titles.Add(key, entry);
    }

    const std::string sections[SectionCount] = {
        strings, pages, dictionary.Finish(), stems.Finish(), titles.Finish(), postings, positions};
    std::uint64_t total = HeaderSize;
    for (const std::string& section : sections)
        total += section.size();
    if (total > MaxIndexSize || d.Pages.size() > UINT32_MAX)
        fail(total);

    std::string out(Magic, sizeof Magic);
    out.resize(HeaderSize, '\0');
    PutU32At(out, AtVersion, LayoutVersion);
    PutU32At(out, AtPages, static_cast<std::uint32_t>(d.Pages.size()));
    PutU32At(out, AtWords, static_cast<std::uint32_t>(d.Words.size()));
    PutU32At(out, AtStems, stemCount);
    PutU32At(out, AtSize, static_cast<std::uint32_t>(total));
    PutU32At(out, AtLanguage, static_cast<std::uint32_t>(d.Language.size()));
    out.reserve(static_cast<std::size_t>(total));
    for (std::size_t s = 0; s < SectionCount; ++s) {
        PutU32At(out, AtStrings + 4 * s, static_cast<std::uint32_t>(out.size()));
        out += sections[s];
    }
    return out;
}

// ---- reading ----------------------------------------------------------------

namespace {

// What the dictionary says of a word.
struct TWordInfo {
    std::uint32_t Id = 0;
    std::uint32_t Pages = 0;  // how many hold it
    std::size_t PostingsAt = 0, PostingsLength = 0, PositionsAt = 0, PositionsLength = 0;
    std::uint32_t Best = 0;  // the bound of its score
};

}  // namespace

struct TSearchIndex::TImpl {
    std::shared_ptr<const void> Keeper;
    std::string Owned;
    std::string_view Bytes;
    std::uint32_t Layout = LayoutVersion;
    std::uint32_t Pages = 0, WordCount = 0, StemCount = 0;
    std::string_view Language, Strings, PageTable, Postings, Positions;
    TTable Dictionary, Stems, Titles;
    double Average = 1;
    mutable std::mutex StemmerLock;
    std::unique_ptr<Words::TStemmer> Stemmer;

    // The pages' word counts, from the page table: a query reads them for
    // every page of a block it decodes, and close together they stay in the cache.
    std::vector<std::uint32_t> WordsOn, TitleWordsOn;

    void Load();
    std::uint32_t PageWords(std::uint32_t page) const { return WordsOn[page]; }
    std::uint32_t TitleWords(std::uint32_t page) const { return TitleWordsOn[page]; }
    std::string_view String(std::size_t record) const
    {
        return Strings.substr(GetU32(PageTable, record), GetU32(PageTable, record + 4));
    }

    // Calls `visit(info, word)` for each word of a dictionary block from the
    // first, until it returns false.
    template <class TVisit>
    void ScanWords(std::uint32_t block, TVisit&& visit) const
    {
        TTableBlock keys(Dictionary, block);
        std::size_t postingsAt = Dictionary.Extra(block, 0), positionsAt = Dictionary.Extra(block, 1);
        for (std::uint32_t id = block * KeysPerBlock; keys.Next(); ++id) {
            TWordInfo info;
            info.Id = id;
            info.Pages = Count(keys.In, Pages, "the page count of a word");
            info.PostingsLength = Count(keys.In, Postings.size(), "the postings of a word");
            info.PositionsLength = Count(keys.In, Positions.size(), "the positions of a word");
            info.Best = Count(keys.In, ScoreSteps, "the best score of a word");
            info.PostingsAt = postingsAt;
            info.PositionsAt = positionsAt;
            if (info.Pages == 0 || keys.Key.empty() || keys.Key.size() > Words::MaxWordBytes ||
                postingsAt + info.PostingsLength > Postings.size() ||
                positionsAt + info.PositionsLength > Positions.size())
                Damaged("the word " + std::to_string(id) + " is empty, too long or has postings out of range");
            if (!visit(info, keys.Key))
                return;
            postingsAt += info.PostingsLength;
            positionsAt += info.PositionsLength;
        }
        if (!keys.In.empty())
            Damaged("a block of its words holds bytes that belong to no word");
    }

    std::optional<TWordInfo> Find(std::string_view word) const
    {
        if (word.empty() || WordCount == 0)
            return std::nullopt;
        std::optional<TWordInfo> found;
        ScanWords(BlockFor(Dictionary, word), [&](const TWordInfo& info, const std::string& key) {
            if (key == word)
                found = info;
            return key < word;
        });
        return found;
    }

    TWordInfo WordAt(std::uint32_t id) const
    {
        TWordInfo found;
        ScanWords(id / KeysPerBlock, [&](const TWordInfo& info, const std::string&) {
            found = info;
            return info.Id < id;
        });
        return found;
    }

    // The words beginning with `prefix`, those on the most pages first; at most `limit`.
    std::vector<std::pair<TWordInfo, std::string>> WithPrefix(std::string_view prefix, std::size_t limit) const
    {
        std::vector<std::pair<TWordInfo, std::string>> found;
        if (prefix.empty() || WordCount == 0)
            return found;
        const auto busier = [](const auto& a, const auto& b) { return a.first.Pages > b.first.Pages; };
        bool past = false;
        for (std::uint32_t block = BlockFor(Dictionary, prefix); block < Dictionary.Blocks && !past; ++block)
            ScanWords(block, [&](const TWordInfo& info, const std::string& key) {
                if (key.starts_with(prefix)) {
                    found.emplace_back(info, key);
                    std::push_heap(found.begin(), found.end(), busier);
                    if (found.size() > limit) {
                        std::pop_heap(found.begin(), found.end(), busier);
                        found.pop_back();
                    }
                } else if (key > prefix) {
                    past = true;
                }
                return !past;
            });
        std::sort_heap(found.begin(), found.end(), busier);
        return found;
    }

    // The words sharing `word`'s stem but the word `except`; those on the most pages first.
    std::vector<TWordInfo> OtherForms(std::string_view word, std::uint32_t except) const
    {
        std::vector<TWordInfo> forms;
        if (!Stemmer || StemCount == 0)
            return forms;
        std::string stem;
        {
            const std::lock_guard lock(StemmerLock);
            stem = Stemmer->Stem(word);
        }
        TTableBlock keys(Stems, BlockFor(Stems, stem));
        while (keys.Next()) {
            const std::uint32_t count = Count(keys.In, WordCount, "the size of a stem's group");
            std::uint64_t id = 0;
            std::vector<std::uint32_t> ids;
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint64_t step = GetVarint(keys.In);
                id = i == 0 ? step : id + step;
                if ((i > 0 && step == 0) || id >= WordCount)
                    Damaged("a stem's group names a word out of order or out of range");
                ids.push_back(static_cast<std::uint32_t>(id));
            }
            if (keys.Key < stem)
                continue;
            if (keys.Key == stem)
                for (const std::uint32_t other : ids)
                    if (other != except)
                        if (const TWordInfo info = WordAt(other); info.Id == other)
                            forms.push_back(info);
            break;
        }
        std::sort(forms.begin(), forms.end(), [](const TWordInfo& a, const TWordInfo& b) { return a.Pages > b.Pages; });
        if (forms.size() > MaxExpansion)
            forms.resize(MaxExpansion);
        return forms;
    }
};

void TSearchIndex::TImpl::Load()
{
    const std::string_view bytes = Bytes;
    if (bytes.size() > MaxIndexSize)
        Damaged("it is larger than " + std::to_string(MaxIndexSize) + " bytes");
    if (bytes.size() < HeaderSize || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0)
        Damaged("it does not begin with the search index header");
    if (GetU32(bytes, AtVersion) != LayoutVersion)
        Damaged("its layout version is " + std::to_string(GetU32(bytes, AtVersion)) + ", not " +
                std::to_string(LayoutVersion));
    if (GetU32(bytes, AtReserved) != 0)
        Damaged("its header has reserved bytes that are not zero");
    Pages = GetU32(bytes, AtPages);
    WordCount = GetU32(bytes, AtWords);
    StemCount = GetU32(bytes, AtStems);
    if (GetU32(bytes, AtSize) != bytes.size())
        Damaged("its header says it has " + std::to_string(GetU32(bytes, AtSize)) + " bytes, but it has " +
                std::to_string(bytes.size()));
    std::string_view sections[SectionCount];
    for (std::size_t s = 0; s < SectionCount; ++s) {
        const std::size_t begin = GetU32(bytes, AtStrings + 4 * s);
        const std::size_t end = s + 1 < SectionCount ? GetU32(bytes, AtStrings + 4 * (s + 1)) : bytes.size();
        if ((s == 0 && begin != HeaderSize) || begin > end || end > bytes.size())
            Damaged("its sections are out of order");
        sections[s] = bytes.substr(begin, end - begin);
    }
    Strings = sections[0];
    PageTable = sections[1];
    Postings = sections[5];
    Positions = sections[6];
    const std::uint32_t languageLength = GetU32(bytes, AtLanguage);
    if (languageLength > 3 || languageLength > Strings.size())
        Damaged("its language is not a language");
    Language = Strings.substr(0, languageLength);
    if (!std::all_of(Language.begin(), Language.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        Damaged("its language is not a language");
    if (PageTable.size() != std::uint64_t{Pages} * PageRecordSize)
        Damaged("its page table does not hold " + std::to_string(Pages) + " pages");
    double allWords = 0;
    WordsOn.resize(Pages);
    TitleWordsOn.resize(Pages);
    for (std::uint32_t p = 0; p < Pages; ++p) {
        const std::size_t record = std::size_t{p} * PageRecordSize;
        for (const std::size_t field : {record, record + 8}) {
            const std::uint64_t offset = GetU32(PageTable, field), length = GetU32(PageTable, field + 4);
            if (offset + length > Strings.size() || !IsUtf8(String(field)))
                Damaged("the address or title of page " + std::to_string(p) + " lies outside its string table");
        }
        WordsOn[p] = GetU32(PageTable, record + 16);
        TitleWordsOn[p] = GetU32(PageTable, record + 20);
        if (TitleWords(p) > PageWords(p))
            Damaged("page " + std::to_string(p) + " has more title words than words");
        allWords += PageWords(p);
    }
    Average = AverageLength(allWords, Pages);
    Dictionary.Load(sections[2], WordCount, 2, "words");
    Stems.Load(sections[3], StemCount, 0, "stems");
    Titles.Load(sections[4], Pages, 0, "titles");
    if (!Language.empty())
        Stemmer = std::make_unique<Words::TStemmer>(Language);
}

namespace {

// The postings of one word, page by page, read a block at a time: its pages
// when the query comes to it, their counts, counts in titles and where their
// positions lie when a page of it needs them.
class TCursor {
public:
    TCursor(const TSearchIndex::TImpl& index, const TWordInfo& word, bool titleOnly)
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
                const std::uint64_t step = GetVarint(postings);
                last = b == 0 ? step : last + step;
                if ((b > 0 && step == 0) || last >= index.Pages)
                    Damaged("the blocks of a word's postings are out of order");
                const std::uint64_t body = GetVarint(postings), place = GetVarint(postings);
                const std::uint32_t best = Count(postings, word.Best, "the best score of a block");
                // The sizes for now; where the block lies once they are all known.
                FBlocks.push_back({static_cast<std::uint32_t>(last), {}, {}, best, body, place});
                bodies += body;
                places += place;
            }
            if (bodies != postings.size() || places != word.PositionsLength)
                Damaged("the blocks of a word's postings do not fill them");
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
    std::uint32_t ShallowBest(std::uint32_t target, std::uint32_t& last)
    {
        if (FDoc != End && FStarted && FDoc >= target) {
            last = BlockLast();
            return BlockBest();
        }
        // A look-ahead of its own: the cursor stays where it is, whole, until
        // NextAtLeast moves it.
        FShallow = std::max(FShallow, FBlock);
        while (FShallow < FBlocks.size() && FBlocks[FShallow].Last != End && FBlocks[FShallow].Last < target)
            ++FShallow;
        if (FShallow == FBlocks.size()) {
            last = End;
            return 0;
        }
        // A word whose postings are one block: its bound holds for every page
        // left, however far the query has come.
        last = FBlocks[FShallow].Last;
        return FBlocks[FShallow].Best;
    }

    void NextAtLeast(std::uint32_t target)
    {
        if (FDoc != End && FStarted && FDoc >= target)
            return;
        FStarted = true;
        while (FBlock < FBlocks.size()) {
            if (FBlocks[FBlock].Last != End && FBlocks[FBlock].Last < target) {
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
            Damaged("the positions of a word do not fill their block");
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
            Damaged("a block of a word's postings is empty");
        const auto head = static_cast<unsigned char>(block.Body[0]);
        if (head & 0xC0)
            Damaged("a block of a word's postings has an unknown kind");
        FBits = BitCoding::TBitReader(block.Body.substr(1));
        FBits.Rice(FDocs, FCount, head & 0x1F);
        std::uint64_t next = FBlock == 0 ? 0 : std::uint64_t{FBlocks[FBlock - 1].Last} + 1;
        for (std::uint32_t i = 0; i < FCount; ++i) {
            next += FDocs[i];
            FDocs[i] = static_cast<std::uint32_t>(next++);
        }
        // In ascending order: none is out of range if the last is not.
        if (next - 1 >= FIndex->Pages)
            Damaged("the postings of a word name a page out of range");
        if (block.Last != End && FDocs[FCount - 1] != block.Last)
            Damaged("a block of a word's postings does not end where its word says");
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
        Damaged("a block of a word's postings does not end where its word says");
    }
    // The block decoded, and the cursor at its page in it, once more than its pages are asked for.
    void Decoded()
    {
        if (!FOnBits)
            return;
        Decode();
        FAt = static_cast<std::uint32_t>(std::lower_bound(FDocs, FDocs + FCount, FDoc) - FDocs);
        if (FAt == FCount || FDocs[FAt] != FDoc)
            Damaged("a block of a word's postings does not hold the pages its bits say");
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
                Damaged("a word occurs on a page more often than the page has words");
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
                Damaged("a word occurs in a title more often than the title has words");
        }
        if (FTitleCounted == FCount)
            AtBlockEnd();
    }
    bool Titled() const { return static_cast<unsigned char>(FBlocks[FBlock].Body[0]) & 0x20; }
    void AtBlockEnd() const
    {
        if ((FBits.Position() + 7) / 8 + 1 != FBlocks[FBlock].Body.size())
            Damaged("a block of a word's postings holds bytes that belong to no page");
    }

    const TSearchIndex::TImpl* FIndex;
    TWordInfo FWord;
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

// One way for a group of the query to match: a word in one of its forms (the
// best first), or a phrase, word after word.
struct TWay {
    bool Phrase = false;
    bool TitleOnly = false;
    std::vector<std::pair<TWordInfo, double>> Forms;  // with their weights
};

class TAlternative {
public:
    TAlternative(const TSearchIndex::TImpl& index, const TWay& way)
        : FIndex(index), FPhrase(way.Phrase), FTitleOnly(way.TitleOnly)
    {
        FCursors.reserve(way.Forms.size());
        for (const auto& [word, weight] : way.Forms) {
            FCursors.emplace_back(index, word, way.TitleOnly && !way.Phrase);
            FWeights.push_back(weight * Idf(index.Pages, word.Pages));
        }
        // A phrase's pages are found by its rarest word first.
        FRarest.resize(FCursors.size());
        std::iota(FRarest.begin(), FRarest.end(), std::size_t{0});
        std::stable_sort(FRarest.begin(), FRarest.end(),
                         [&](std::size_t a, std::size_t b) { return FCursors[a].Pages() < FCursors[b].Pages(); });
        NextAtLeast(0);
    }

    std::uint32_t Doc() const { return FDoc; }
    // How many pages it may match at most.
    std::uint64_t Pages() const
    {
        std::uint64_t pages = 0;
        for (const TCursor& cursor : FCursors)
            pages += cursor.Pages();
        return FPhrase && !FCursors.empty() ? FCursors[FRarest.front()].Pages() : pages;
    }

    void NextAtLeast(std::uint32_t target)
    {
        if (FStarted && (FDoc == End || FDoc >= target))
            return;
        FStarted = true;
        if (!FPhrase) {
            FDoc = End;
            for (TCursor& cursor : FCursors) {
                cursor.NextAtLeast(target);
                FDoc = std::min(FDoc, cursor.Doc());
            }
            return;
        }
        // Pages that hold every word of the phrase.
        std::uint32_t doc = target;
        for (bool agreed = false; !agreed;) {
            agreed = true;
            for (const std::size_t k : FRarest) {
                TCursor& cursor = FCursors[k];
                cursor.NextAtLeast(doc);
                if (cursor.Doc() == End) {
                    FDoc = End;
                    return;
                }
                if (cursor.Doc() != doc) {
                    doc = cursor.Doc();
                    agreed = false;
                }
            }
        }
        FDoc = doc;
    }

    // What the pages from `target` on may score, and the last page for which
    // that holds, from the blocks' entries alone.
    double ShallowBound(std::uint32_t target, std::uint32_t& last)
    {
        double bound = 0;
        for (std::size_t i = 0; i < FCursors.size(); ++i) {
            std::uint32_t blockLast = End;
            bound += FWeights[i] * BoundScore(FCursors[i].ShallowBest(target, blockLast));
            last = std::min(last, blockLast);
        }
        return bound;
    }

    // The score at `doc`, the page the alternative is at, or a negative one
    // where the phrase is not on it after all.
    double Score(std::uint32_t doc)
    {
        const double length = FIndex.PageWords(doc);
        if (!FPhrase) {
            double score = 0;
            for (std::size_t i = 0; i < FCursors.size(); ++i) {
                TCursor& cursor = FCursors[i];
                if (cursor.Doc() == doc)
                    score += FWeights[i] * TermScore(WeightedFrequency(cursor.Occurrences(), cursor.InTitle()), length,
                                                     FIndex.Average);
            }
            return score;
        }
        const double found = PhraseOccurrences(FIndex.TitleWords(doc), nullptr);
        if (found == 0)
            return -1;
        double score = 0;
        for (std::size_t i = 0; i < FCursors.size(); ++i)
            score += FWeights[i] * TermScore(found, length, FIndex.Average);
        return score;
    }
    // Whether `doc`, the page it is at, holds the phrase after all; without its score.
    bool Holds(std::uint32_t doc)
    {
        return FDoc == doc && (!FPhrase || PhraseOccurrences(FIndex.TitleWords(doc), nullptr) > 0);
    }
    // Its first matches on `doc`, the page it is at, for the snippet: the
    // positions alone, none of the counts a score needs.
    void Matches(std::uint32_t doc, std::vector<TMatch>& matches)
    {
        const std::uint32_t titleWords = FIndex.TitleWords(doc);
        if (FPhrase) {
            PhraseOccurrences(titleWords, &matches);
            return;
        }
        for (TCursor& cursor : FCursors) {
            if (cursor.Doc() != doc)
                continue;
            auto positions = cursor.Positions();
            for (std::size_t kept = 0; kept < MatchesKept && !positions.Done(); ++kept) {
                const std::uint32_t position = positions.Next();
                if (FTitleOnly && position >= titleWords)
                    break;
                matches.push_back({position, 1});
            }
        }
    }

private:
    // Where the phrase's words follow each other: its weighted count. The
    // word on the fewest pages leads, and the others are looked for in that
    // order too: the commonest, whose positions take the most reading, is
    // read only where the rarer ones already stand in the phrase. Positions
    // are passed over up to where the phrase would need them.
    double PhraseOccurrences(std::uint32_t titleWords, std::vector<TMatch>* matches)
    {
        const std::size_t words = FCursors.size();
        auto& readers = FReaders;
        std::array<std::int64_t, SearchQuery::MaxPhraseWords> at;
        std::array<bool, SearchQuery::MaxPhraseWords> read{};
        const std::size_t lead = FRarest.front();
        readers[lead] = FCursors[lead].Positions();
        constexpr std::int64_t None = std::numeric_limits<std::int64_t>::max();
        double found = 0;
        std::size_t kept = 0;
        while (!readers[lead].Done()) {
            const std::int64_t position = readers[lead].Next();
            if (position < static_cast<std::int64_t>(lead))
                continue;
            const std::int64_t start = position - static_cast<std::int64_t>(lead);
            bool whole = true;
            for (std::size_t i = 1; i < words && whole; ++i) {
                const std::size_t k = FRarest[i];
                if (!read[k]) {
                    readers[k] = FCursors[k].Positions();
                    at[k] = -1;
                    read[k] = true;
                }
                const std::int64_t wanted = start + static_cast<std::int64_t>(k);
                if (at[k] < wanted) {
                    const auto next = readers[k].NextAtLeast(static_cast<std::uint32_t>(wanted));
                    at[k] = next ? *next : None;
                }
                if (at[k] == None)
                    return found;  // a word has no more positions: no more matches
                whole = at[k] == wanted;
            }
            if (!whole)
                continue;
            const bool inTitle = start + static_cast<std::int64_t>(words) <= titleWords;
            if (FTitleOnly && !inTitle)
                break;
            found += inTitle ? TitleWeight : 1.0;
            if (matches && kept++ < MatchesKept)
                matches->push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(words)});
        }
        return found;
    }

    const TSearchIndex::TImpl& FIndex;
    bool FPhrase, FTitleOnly;
    std::vector<TCursor> FCursors;
    std::vector<double> FWeights;
    std::vector<std::size_t> FRarest;  // the cursors, those on the fewest pages first
    std::uint32_t FDoc = End;
    bool FStarted = false;
    // A phrase's readers of positions, kept so that a page does not clear all of them.
    std::array<BitCoding::TEliasFanoReader, SearchQuery::MaxPhraseWords> FReaders;
};

// A group of the query: its alternatives joined by OR.
class TGroup {
public:
    TGroup(const TSearchIndex::TImpl& index, const std::vector<TWay>& ways)
    {
        FAlternatives.reserve(ways.size());
        for (const TWay& way : ways)
            FAlternatives.emplace_back(index, way);
    }

    std::uint32_t Doc() const
    {
        std::uint32_t doc = End;
        for (const TAlternative& alternative : FAlternatives)
            doc = std::min(doc, alternative.Doc());
        return doc;
    }
    std::uint64_t Pages() const
    {
        std::uint64_t pages = 0;
        for (const TAlternative& alternative : FAlternatives)
            pages += alternative.Pages();
        return pages;
    }
    void NextAtLeast(std::uint32_t target)
    {
        for (TAlternative& alternative : FAlternatives)
            alternative.NextAtLeast(target);
    }
    double ShallowBound(std::uint32_t target, std::uint32_t& last)
    {
        double bound = 0;
        for (TAlternative& alternative : FAlternatives)
            bound += alternative.ShallowBound(target, last);
        return bound;
    }
    // Negative where no alternative matches `doc` after all.
    double Score(std::uint32_t doc)
    {
        double score = -1;
        for (TAlternative& alternative : FAlternatives)
            if (alternative.Doc() == doc)
                if (const double part = alternative.Score(doc); part >= 0)
                    score = std::max(score, 0.0) + part;
        return score;
    }
    void Matches(std::uint32_t doc, std::vector<TMatch>& matches)
    {
        for (TAlternative& alternative : FAlternatives)
            if (alternative.Doc() == doc)
                alternative.Matches(doc, matches);
    }

private:
    std::vector<TAlternative> FAlternatives;
};

struct TPlan {
    std::vector<std::vector<TWay>> Required;
    std::vector<TWay> Excluded;
    bool Empty = false;  // a group nothing matches: no page matches
};

}  // namespace

namespace {

TWay WayOf(const TSearchIndex::TImpl& index, const SearchQuery::TTerm& term)
{
    TWay way;
    way.Phrase = term.Phrase;
    way.TitleOnly = term.TitleOnly;
    if (term.Phrase) {
        for (const std::string& word : term.Words) {
            const auto found = index.Find(word);
            if (!found)
                return {};
            way.Forms.emplace_back(*found, 1.0);
        }
        return way;
    }
    const std::string& word = term.Words.front();
    if (term.Prefix) {
        for (const auto& [info, key] : index.WithPrefix(word, MaxExpansion))
            way.Forms.emplace_back(info, key == word ? 1.0 : OtherFormWeight);
        return way;
    }
    const auto found = index.Find(word);
    if (found)
        way.Forms.emplace_back(*found, 1.0);
    if (!word.empty())
        for (const TWordInfo& form : index.OtherForms(word, found ? found->Id : End))
            way.Forms.emplace_back(form, OtherFormWeight);
    return way;
}

TPlan PlanOf(const TSearchIndex::TImpl& index, const SearchQuery::TQuery& query)
{
    TPlan plan;
    for (const auto& group : query.Required) {
        std::vector<TWay> ways;
        for (const SearchQuery::TTerm& term : group)
            if (TWay way = WayOf(index, term); !way.Forms.empty())
                ways.push_back(std::move(way));
        plan.Empty = plan.Empty || ways.empty();
        plan.Required.push_back(std::move(ways));
    }
    for (const SearchQuery::TTerm& term : query.Excluded)
        if (TWay way = WayOf(index, term); !way.Forms.empty())
            plan.Excluded.push_back(std::move(way));
    plan.Empty = plan.Empty || plan.Required.empty();
    return plan;
}

// Better first: the higher score, then the earlier page.
template <class TRanked>
bool Better(const TRanked& a, const TRanked& b)
{
    return a.Score != b.Score ? a.Score > b.Score : a.Page < b.Page;
}

struct TFound {
    std::uint32_t Page;
    double Score;
};

// The best `limit` pages that every group matches and no excluded
// alternative does, in no order. A page goes through its positions (phrases)
// and its score only while the blocks its words are in could make it one of
// the best found so far; the group on the fewest pages leads, and the others
// move to a page only once its part could not leave it out.
std::vector<TFound> BestPages(std::vector<TGroup>& groups, std::vector<TAlternative>& excluded, std::size_t limit)
{
    std::vector<TFound> best;  // the worst on top
    const auto worseFirst = [](const TFound& a, const TFound& b) { return Better(a, b); };
    const std::size_t count = groups.size();
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return groups[a].Pages() < groups[b].Pages(); });
    TGroup& lead = groups[order.front()];
    // Once there are `limit`: the bound of each group's part, from the blocks'
    // entries alone, for the pages from `windowFrom` to `windowLast`; a page
    // whose parts, those scored and the bounds of the others, add up to no
    // more than the worst of the best is passed over. Summed in the groups'
    // order, like a score, so that the bound of a page is never below its score.
    std::vector<double> bounds(count), parts(count);
    std::vector<char> scored(count);
    std::uint32_t windowFrom = 1, windowLast = 0;
    double windowBound = 0;
    const auto cannotMakeIt = [&] {
        double bound = 0;
        for (std::size_t g = 0; g < count; ++g)
            bound += scored[g] ? parts[g] : bounds[g];
        return bound <= best.front().Score;
    };
    for (std::uint32_t doc = 0;;) {
        const bool full = best.size() == limit;
        if (full && (doc < windowFrom || doc > windowLast)) {
            windowFrom = doc;
            windowLast = End;
            windowBound = 0;
            for (std::size_t g = 0; g < count; ++g) {
                bounds[g] = groups[g].ShallowBound(doc, windowLast);
                windowBound += bounds[g];
            }
        }
        if (full && windowBound <= best.front().Score) {
            if (windowLast >= End - 1)
                break;
            doc = windowLast + 1;
            continue;
        }
        lead.NextAtLeast(doc);
        if (lead.Doc() == End)
            break;
        if (lead.Doc() != doc) {
            doc = lead.Doc();
            continue;
        }
        // Every group to the page, and its part, the lead's first; where a
        // group is on a later page only, the search goes on from there.
        std::fill(scored.begin(), scored.end(), 0);
        std::uint32_t next = doc;
        bool out = false;
        for (std::size_t step = 1; step < count && !full && next == doc; ++step) {
            groups[order[step]].NextAtLeast(doc);
            next = groups[order[step]].Doc();
        }
        for (std::size_t step = 0; step < count && next == doc && !out; ++step) {
            const std::size_t g = order[step];
            if (full && step > 0) {
                if (cannotMakeIt()) {
                    out = true;
                    break;
                }
                groups[g].NextAtLeast(doc);
                if ((next = groups[g].Doc()) != doc)
                    break;
            }
            parts[g] = groups[g].Score(doc);
            scored[g] = 1;
            out = parts[g] < 0;
        }
        if (next != doc) {
            if (next == End)
                break;
            doc = next;
            continue;
        }
        for (TAlternative& alternative : excluded) {
            if (out)
                break;
            alternative.NextAtLeast(doc);
            out = alternative.Holds(doc);
        }
        if (!out) {
            double score = 0;
            for (const double part : parts)
                score += part;
            const TFound found{doc, score};
            if (best.size() < limit) {
                best.push_back(found);
                std::push_heap(best.begin(), best.end(), worseFirst);
            } else if (Better(found, best.front())) {
                std::pop_heap(best.begin(), best.end(), worseFirst);
                best.back() = found;
                std::push_heap(best.begin(), best.end(), worseFirst);
            }
        }
        if (doc >= End - 1)
            break;
        ++doc;
    }
    return best;
}

}  // namespace

TSearchIndex::TSearchIndex(std::string bytes) : FImpl(std::make_unique<TImpl>())
{
    try {
        if (bytes.size() >= 12 && std::memcmp(bytes.data(), Magic, sizeof Magic) == 0 &&
            GetU32(bytes, AtVersion) == 1) {
            FImpl->Owned = FromLayout1(bytes);
            FImpl->Layout = 1;
        } else {
            FImpl->Owned = std::move(bytes);
        }
        FImpl->Bytes = FImpl->Owned;
        FImpl->Load();
    } catch (const EBitCodingError& e) {
        Damaged(e.what());
    }
}

TSearchIndex::TSearchIndex(std::shared_ptr<const void> keeper, std::string_view bytes)
    : FImpl(std::make_unique<TImpl>())
{
    try {
        if (bytes.size() >= 12 && std::memcmp(bytes.data(), Magic, sizeof Magic) == 0 &&
            GetU32(bytes, AtVersion) == 1) {
            FImpl->Owned = FromLayout1(bytes);
            FImpl->Bytes = FImpl->Owned;
            FImpl->Layout = 1;
        } else {
            FImpl->Keeper = std::move(keeper);
            FImpl->Bytes = bytes;
        }
        FImpl->Load();
    } catch (const EBitCodingError& e) {
        Damaged(e.what());
    }
}

TSearchIndex::TSearchIndex(TSearchIndex&&) noexcept = default;
TSearchIndex& TSearchIndex::operator=(TSearchIndex&&) noexcept = default;
TSearchIndex::~TSearchIndex() = default;

std::uint32_t TSearchIndex::PageCount() const { return FImpl->Pages; }
std::uint32_t TSearchIndex::WordCount() const { return FImpl->WordCount; }
std::string_view TSearchIndex::Language() const { return FImpl->Language; }
std::uint32_t TSearchIndex::Layout() const { return FImpl->Layout; }

TPageInfo TSearchIndex::Page(std::uint32_t page) const
{
    if (page >= FImpl->Pages)
        throw std::out_of_range("No page " + std::to_string(page) + " in the search index");
    const std::size_t record = std::size_t{page} * PageRecordSize;
    return {FImpl->String(record), FImpl->String(record + 8)};
}

void TSearchIndex::CheckAll() const
{
    const TImpl& index = *FImpl;
    try {
        // Every word, in order, with its postings and positions filling their sections.
        std::string previous;
        std::uint32_t words = 0;
        std::size_t postingsEnd = 0, positionsEnd = 0;
        for (std::uint32_t block = 0; block < index.Dictionary.Blocks; ++block) {
            if (index.Dictionary.Extra(block, 0) != postingsEnd || index.Dictionary.Extra(block, 1) != positionsEnd)
                Damaged("the postings of the words do not follow each other");
            index.ScanWords(block, [&](const TWordInfo& info, const std::string& key) {
                if ((words > 0 && !(previous < key)) || !IsUtf8(key))
                    Damaged("the word " + std::to_string(words) + " is out of order or not UTF-8");
                previous = key;
                ++words;
                postingsEnd = info.PostingsAt + info.PostingsLength;
                positionsEnd = info.PositionsAt + info.PositionsLength;
                TCursor cursor(index, info, false);
                std::uint32_t pages = 0;
                for (; cursor.Doc() != End; cursor.NextAtLeast(cursor.Doc() + 1), ++pages) {
                    auto positions = cursor.Positions();
                    while (!positions.Done())
                        positions.Next();
                    if (ScoreBound(TermScore(WeightedFrequency(cursor.Occurrences(), cursor.InTitle()),
                                             index.PageWords(cursor.Doc()), index.Average)) > cursor.BlockBest())
                        Damaged("a word's best score is below a score it reaches");
                }
                if (pages != info.Pages)
                    Damaged("the word " + std::to_string(info.Id) + " has postings for other than its pages");
                return true;
            });
        }
        if (words != index.WordCount || postingsEnd != index.Postings.size() || positionsEnd != index.Positions.size())
            Damaged("its postings hold bytes that belong to no word");
        // The stems and the titles, in order, naming words and pages it has.
        for (const TTable* table : {&index.Stems, &index.Titles}) {
            const bool titles = table == &index.Titles;
            std::string last;
            std::uint32_t keys = 0;
            for (std::uint32_t block = 0; block < table->Blocks; ++block) {
                TTableBlock entries(*table, block, titles);
                while (entries.Next()) {
                    if ((keys++ > 0 && entries.Key < last) || !IsUtf8(entries.Key))
                        Damaged(std::string("its ") + table->Name + " are out of order or not UTF-8");
                    last = entries.Key;
                    const std::uint32_t count = titles ? 1 : Count(entries.In, index.WordCount, "a stem's group");
                    for (std::uint32_t i = 0; i < count; ++i)
                        Count(entries.In, titles ? index.Pages - 1 : index.WordCount - 1,
                              "a word or page of a stem or title");
                }
                if (!entries.In.empty())
                    Damaged(std::string("a block of its ") + table->Name + " holds bytes that belong to no key");
            }
        }
    } catch (const EBitCodingError& e) {
        Damaged(e.what());
    }
}

std::vector<TResult> TSearchIndex::Search(std::string_view text, std::size_t limit, const TSearchOptions& options) const
{
    const SearchQuery::TQuery query = SearchQuery::Parse(text, options.LastWordIsPrefix);
    if (limit == 0)
        return {};
    const TImpl& index = *FImpl;
    try {
        const TPlan plan = PlanOf(index, query);
        if (plan.Empty)
            return {};
        std::vector<TGroup> groups;
        for (const auto& ways : plan.Required)
            groups.emplace_back(index, ways);
        std::vector<TAlternative> excluded;
        for (const TWay& way : plan.Excluded)
            excluded.emplace_back(index, way);

        std::vector<TResult> best;
        for (const TFound& found : BestPages(groups, excluded, limit))
            best.push_back({found.Page, found.Score, {}});
        // Where the words are on the pages found, for their snippets: a
        // second walk, to those pages alone.
        std::sort(best.begin(), best.end(), [](const TResult& a, const TResult& b) { return a.Page < b.Page; });
        std::vector<TGroup> again;
        for (const auto& ways : plan.Required)
            again.emplace_back(index, ways);
        for (TResult& result : best) {
            for (TGroup& group : again) {
                group.NextAtLeast(result.Page);
                group.Matches(result.Page, result.Matches);
            }
            std::sort(result.Matches.begin(), result.Matches.end(),
                      [](const TMatch& a, const TMatch& b) { return a.Position < b.Position; });
            if (result.Matches.size() > MatchesKept)
                result.Matches.resize(MatchesKept);
        }
        std::sort(best.begin(), best.end(), Better<TResult>);
        return best;
    } catch (const EBitCodingError& e) {
        Damaged(e.what());
    }
}

std::vector<std::uint32_t> TSearchIndex::TitlesStartingWith(std::string_view typed, std::size_t limit) const
{
    const TImpl& index = *FImpl;
    std::vector<std::uint32_t> pages;
    if (typed.size() > SearchQuery::MaxQueryBytes)
        return pages;
    const std::string key = TitleKey(typed);
    if (key.empty() || limit == 0 || index.Pages == 0)
        return pages;
    try {
        bool past = false;
        for (std::uint32_t block = BlockFor(index.Titles, key); block < index.Titles.Blocks && !past; ++block) {
            TTableBlock titles(index.Titles, block, true);
            while (!past && titles.Next()) {
                const std::uint32_t page = Count(titles.In, index.Pages - 1, "the page of a title");
                if (titles.Key.starts_with(key)) {
                    pages.push_back(page);
                    past = pages.size() == limit;
                } else {
                    past = titles.Key > key;
                }
            }
        }
    } catch (const EBitCodingError& e) {
        Damaged(e.what());
    }
    return pages;
}

// ---- layout 1 -------------------------------------------------------------------

// A layout-1 index (help files up to version 2), checked whole and read into
// the builder; what it holds is searched as a layout-2 index would be.
std::string TSearchIndex::FromLayout1(std::string_view bytes)
{
    constexpr std::size_t OldHeader = 48, OldPage = 24, OldWord = 16;
    if (bytes.size() < OldHeader)
        Damaged("it does not begin with the search index header");
    for (std::size_t at = 32; at < OldHeader; ++at)
        if (bytes[at] != '\0')
            Damaged("its header has reserved bytes that are not zero");
    const std::uint64_t pages = GetU32(bytes, 12), words = GetU32(bytes, 16), strings = GetU32(bytes, 20),
                        postingsSize = GetU32(bytes, 24), total = GetU32(bytes, 28);
    const std::uint64_t pagesAt = OldHeader + strings, wordsAt = pagesAt + pages * OldPage,
                        postingsAt = wordsAt + words * OldWord, end = postingsAt + postingsSize;
    if (total != bytes.size() || end != bytes.size())
        Damaged("its sections take " + std::to_string(end) + " bytes and its header says " + std::to_string(total) +
                ", but it has " + std::to_string(bytes.size()));
    const auto string = [&](std::size_t record, const char* what, std::uint64_t i) {
        const std::uint64_t offset = GetU32(bytes, record), length = GetU32(bytes, record + 4);
        if (offset + length > strings)
            Damaged(std::string("the ") + what + " " + std::to_string(i) + " lies outside its string table");
        const std::string_view text = bytes.substr(OldHeader + offset, length);
        if (!IsUtf8(text))
            Damaged(std::string("the ") + what + " " + std::to_string(i) + " is not UTF-8");
        return text;
    };

    TSearchIndexBuilder builder;
    TSearchIndexBuilder::TData& d = *builder.FData;
    std::vector<TSearchIndexBuilder::TData::TPage> pageInfo;
    for (std::uint64_t p = 0; p < pages; ++p) {
        const std::size_t record = pagesAt + p * OldPage;
        TSearchIndexBuilder::TData::TPage page{std::string(string(record, "address of page", p)),
                                               std::string(string(record + 8, "title of page", p)),
                                               GetU32(bytes, record + 16), GetU32(bytes, record + 20)};
        if (page.TitleWords > page.Words)
            Damaged("page " + std::to_string(p) + " has more title words than words");
        pageInfo.push_back(std::move(page));
    }
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> occurrences(pages);
    std::string_view previous;
    std::uint64_t previousOffset = 0;
    for (std::uint64_t w = 0; w < words; ++w) {
        const std::size_t record = wordsAt + w * OldWord;
        const std::string_view word = string(record, "word", w);
        if (word.empty() || word.size() > Words::MaxWordBytes || (w > 0 && !(previous < word)))
            Damaged("the word " + std::to_string(w) + " is empty, too long or out of order");
        previous = word;
        const std::uint64_t offset = GetU32(bytes, record + 8);
        const std::uint64_t next = w + 1 < words ? GetU32(bytes, record + OldWord + 8) : postingsSize;
        if ((w == 0 && offset != 0) || offset < previousOffset || next < offset || next > postingsSize)
            Damaged("the postings of word " + std::to_string(w) + " do not follow those before them");
        previousOffset = offset;
        const std::uint32_t holding = GetU32(bytes, record + 12);
        if (holding == 0 || holding > pages)
            Damaged("word " + std::to_string(w) + " claims " + std::to_string(holding) + " pages");
        const std::uint32_t id = d.Intern(word);
        std::string_view in = bytes.substr(postingsAt + offset, next - offset);
        std::uint64_t page = 0;
        for (std::uint32_t i = 0; i < holding; ++i) {
            const std::uint64_t delta = GetVarint(in), count = GetVarint(in), length = GetVarint(in);
            page = i == 0 ? delta : page + delta;
            if ((i > 0 && delta == 0) || page >= pages || length > in.size() || count == 0)
                Damaged("the postings of word " + std::to_string(w) + " name a page out of order or out of range");
            std::string_view positions = in.substr(0, length);
            in.remove_prefix(length);
            std::uint64_t position = 0;
            for (std::uint64_t k = 0; k < count; ++k) {
                const std::uint64_t step = GetVarint(positions);
                position = k == 0 ? step : position + step;
                if ((k > 0 && step == 0) || position >= pageInfo[page].Words)
                    Damaged("the positions of word " + std::to_string(w) + " are out of order or out of range");
                occurrences[page].emplace_back(id, static_cast<std::uint32_t>(position));
            }
            if (!positions.empty())
                Damaged("the positions of word " + std::to_string(w) + " do not match their count");
        }
        if (!in.empty())
            Damaged("the postings of word " + std::to_string(w) + " hold bytes that belong to no page");
    }
    for (std::uint64_t p = 0; p < pages; ++p)
        d.Add(std::move(pageInfo[p]), occurrences[p]);
    return builder.Build();
}

TSnippet MakeSnippet(std::string_view text, const TResult& result, std::size_t wordsAround)
{
    std::vector<std::pair<std::size_t, std::size_t>> words;
    Words::ForEachWord(text,
                       [&](std::size_t begin, std::size_t end, std::string_view) { words.emplace_back(begin, end); });
    TSnippet snippet;
    if (words.empty())
        return snippet;
    // The title is shown beside the snippet: quote the body, unless only the
    // title matches.
    const std::size_t titleEnd = text.find('\n');
    std::size_t first = words.size();
    for (const TMatch& match : result.Matches)
        if (match.Position < words.size() && (first == words.size() || words[first].first < titleEnd)) {
            if (first == words.size() || words[match.Position].first > titleEnd)
                first = match.Position;
        }
    if (first == words.size())
        first = 0;
    std::size_t bodyStart = 0;
    while (bodyStart < words.size() && words[bodyStart].first < titleEnd)
        ++bodyStart;
    std::size_t from = first > wordsAround / 2 ? first - wordsAround / 2 : 0;
    if (first >= bodyStart)
        from = std::max(from, bodyStart);
    const std::size_t to = std::min(words.size(), from + 2 * wordsAround) - 1;
    const std::size_t begin = words[from].first, end = words[to].second;
    if (from > 0 && from != bodyStart)
        snippet.Text = "… ";
    const std::size_t shift = snippet.Text.size();
    for (char c : text.substr(begin, end - begin))
        snippet.Text.push_back(c == '\n' ? ' ' : c);
    if (to + 1 < words.size())
        snippet.Text += " …";
    for (const TMatch& match : result.Matches) {
        if (match.Position < from || match.Position > to || match.Words == 0)
            continue;
        const std::size_t last = std::min<std::size_t>(match.Position + match.Words - 1, to);
        snippet.Highlights.emplace_back(words[match.Position].first - begin + shift,
                                        words[last].second - begin + shift);
    }
    return snippet;
}

}  // namespace Varnel::SearchIndex
