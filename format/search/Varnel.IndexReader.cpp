/*
 * Opens a search index from its bytes and answers lookups of words, prefixes, related forms and
 * titles. Opening brings an older layout to the current one, then checks the header, cuts the
 * bytes into sections and loads the page counts and the sorted tables. Each lookup picks the block
 * where its key could be and reads on from there, checking numbers as it decodes them. What it
 * keeps are views into the bytes, so these have to live as long as the reader. Lookups change
 * nothing but the stemmer, which has a lock.
 */
#include "Varnel.IndexReader.hpp"

#include "Varnel.SearchLayout1.hpp"

#include <algorithm>
#include <cstring>

namespace Varnel::IndexReader {

using namespace SearchLayout;
using SortedTable::BlockFor;
using SortedTable::TBlockReader;

namespace {

// The layout version a header gives, or 0 where the bytes do not begin as an index.
std::uint32_t LayoutOf(std::string_view bytes)
{
    // The size is tested first, so that short input is never read past its end. The 0 leads to the
    // default case below, where LoadCurrent names the fault.
    return bytes.size() >= AtVersion + 4 && std::memcmp(bytes.data(), Magic, sizeof Magic) == 0
               ? GetU32(bytes, AtVersion)
               : 0;
}

}  // namespace

TIndexReader::TIndexReader(std::shared_ptr<const void> keeper, std::string_view bytes)
{
    try {
        switch (LayoutOf(bytes)) {
        case 1:
            // Read whole and written anew: a query reads layout 2 alone.
            Owned = SearchLayout1::ToCurrentLayout(bytes);
            // The view is of the member, not of the bytes passed in, so the keeper is not needed
            // here and is left empty.
            Bytes = Owned;
            Layout = 1;
            break;
        default:
            // Layout 2, or bytes it refuses.
            Keeper = std::move(keeper);
            Bytes = bytes;
            break;
        }
        // A converted index goes through the same checks as one that was written in layout 2.
        LoadCurrent();
    } catch (const BitCoding::EBitCodingError& e) {
        Damaged(e.what());
    }
}

void TIndexReader::LoadCurrent()
{
    const std::string_view bytes = Bytes;
    if (bytes.size() > SearchIndex::MaxIndexSize)
        Damaged("it is larger than " + std::to_string(SearchIndex::MaxIndexSize) + " bytes");
    if (bytes.size() < HeaderSize || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0)
        Damaged("it does not begin with the search index header");
    if (GetU32(bytes, AtVersion) != SearchIndex::LayoutVersion)
        Damaged("its layout version is " + std::to_string(GetU32(bytes, AtVersion)) + ", not " +
                std::to_string(SearchIndex::LayoutVersion));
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
        const std::size_t begin = GetU32(bytes, AtSections + 4 * s);
        // A section ends where the next begins, and the last at the end of the bytes. With the
        // first fixed at the header's end, the sections cover everything after the header without
        // gap or overlap.
        const std::size_t end = s + 1 < SectionCount ? GetU32(bytes, AtSections + 4 * (s + 1)) : bytes.size();
        if ((s == 0 && begin != HeaderSize) || begin > end || end > bytes.size())
            Damaged("its sections are out of order");
        sections[s] = bytes.substr(begin, end - begin);
    }
    Strings = sections[StringsSection];
    PageTable = sections[PagesSection];
    Postings = sections[PostingsSection];
    Positions = sections[PositionsSection];
    const std::uint32_t languageLength = GetU32(bytes, AtLanguage);
    // A length of 0 is allowed and means that words have no stems; the letters themselves are the
    // first bytes of the string table.
    if (languageLength > 3 || languageLength > Strings.size())
        Damaged("its language is not a language");
    Language = Strings.substr(0, languageLength);
    if (!std::all_of(Language.begin(), Language.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        Damaged("its language is not a language");
    // Multiplied in 64 bits, so a large page count cannot wrap round to a size that fits. It also
    // comes before the reserve below, which then asks for no more pages than the bytes really
    // hold.
    if (PageTable.size() != std::uint64_t{Pages} * PageRecordSize)
        Damaged("its page table does not hold " + std::to_string(Pages) + " pages");
    // The counts alone, which every query needs for the average length; a
    // page's address and title are checked when it is read.
    double allWords = 0;
    WordsOn.reserve(Pages);
    for (std::uint32_t p = 0; p < Pages; ++p) {
        const std::size_t record = std::size_t{p} * PageRecordSize;
        WordsOn.push_back({GetU32(PageTable, record + AtPageWords), GetU32(PageTable, record + AtTitleWords)});
        if (TitleWords(p) > PageWords(p))
            Damaged("page " + std::to_string(p) + " has more title words than words");
        allWords += PageWords(p);
    }
    Average = Ranking::AverageLength(allWords, Pages);
    Dictionary.Load(sections[WordsSection], WordCount, 2, "words");
    Stems.Load(sections[StemsSection], StemCount, 0, "stems");
    Titles.Load(sections[TitlesSection], Pages, 0, "titles");
    // Without a language the stemmer stays null and OtherForms finds nothing.
    if (!Language.empty())
        Stemmer = std::make_unique<Words::TStemmer>(Language);
}

std::string_view TIndexReader::PageString(std::uint32_t page, TPageField field) const
{
    const std::size_t record = std::size_t{page} * PageRecordSize;
    // A record holds the offset of a string and, 4 bytes on, its length. Both are widened to 64
    // bits so that their sum cannot wrap and pass the test below.
    const std::uint64_t offset = GetU32(PageTable, record + field), length = GetU32(PageTable, record + field + 4);
    if (offset + length > Strings.size())
        Damaged("the address or title of page " + std::to_string(page) + " lies outside its string table");
    const std::string_view text = Strings.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
    if (!IsUtf8(text))
        Damaged("the address or title of page " + std::to_string(page) + " is not UTF-8");
    return text;
}

std::optional<TWordInfo> TIndexReader::Find(std::string_view word) const
{
    if (word.empty() || WordCount == 0)
        return std::nullopt;
    std::optional<TWordInfo> found;
    ScanWords(BlockFor(Dictionary, word), [&](const TWordInfo& info, const std::string& key) {
        if (key == word)
            found = info;
        // Words are in order, so the scan ends at the first one not below `word`, whether it
        // matches or not.
        return key < word;
    });
    return found;
}

TWordInfo TIndexReader::WordAt(std::uint32_t id) const
{
    TWordInfo found;
    // A word's id is its place in the sorted table, so the block follows by division: with 16 keys
    // to a block, word 35 would be the fourth of block 2. Should the block end before the id, the
    // last word visited is returned, which is why OtherForms compares the id it gets.
    ScanWords(id / KeysPerBlock, [&](const TWordInfo& info, const std::string&) {
        found = info;
        return info.Id < id;
    });
    return found;
}

std::vector<std::pair<TWordInfo, std::string>> TIndexReader::WithPrefix(std::string_view prefix,
                                                                        std::size_t limit) const
{
    std::vector<std::pair<TWordInfo, std::string>> found;
    if (prefix.empty() || WordCount == 0)
        return found;
    // Under this order the front of the heap is the word on the fewest pages, the one to drop when
    // there are too many. With a limit of 2 and words on 5, 9 and 7 pages, the 5 goes, and
    // sort_heap leaves 9, 7.
    const auto busier = [](const auto& a, const auto& b) { return a.first.Pages > b.first.Pages; };
    bool past = false;
    // Words with the same prefix lie together but may run on into later blocks. The first block
    // can also begin with words below the prefix, which are passed over.
    for (std::uint32_t block = BlockFor(Dictionary, prefix); block < Dictionary.Blocks && !past; ++block)
        ScanWords(block, [&](const TWordInfo& info, const std::string& key) {
            // Tested before the comparison below, because a longer word with this prefix is also
            // greater than the prefix.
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

std::vector<TWordInfo> TIndexReader::OtherForms(std::string_view word, std::uint32_t except) const
{
    std::vector<TWordInfo> forms;
    if (!Stemmer || StemCount == 0)
        return forms;
    std::string stem;
    {
        // The stemmer is not for several threads at once, while this method is const and may be
        // called from several.
        const std::lock_guard lock(StemmerLock);
        stem = Stemmer->Stem(word);
    }
    // One block is enough, as the writer gives each stem a single entry.
    TBlockReader keys(Stems, BlockFor(Stems, stem));
    while (keys.Next()) {
        // The group is decoded even for a stem that is passed over, since the next key begins
        // where its numbers end.
        const std::uint32_t count = Count(keys.In, WordCount, "the size of a stem's group");
        std::uint64_t id = 0;
        std::vector<std::uint32_t> ids;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t step = BitCoding::GetVarint(keys.In);
            // The first number is the id itself and the others are steps from the one before: 4,
            // 1, 3 stands for the words 4, 5 and 8. A step of 0 would repeat a word.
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
    if (forms.size() > SearchIndex::MaxExpansion)
        forms.resize(SearchIndex::MaxExpansion);
    return forms;
}

std::vector<std::uint32_t> TIndexReader::TitlesStartingWith(const std::string& key, std::size_t limit) const
{
    std::vector<std::uint32_t> pages;
    if (key.empty() || limit == 0 || Pages == 0)
        return pages;
    bool past = false;
    for (std::uint32_t block = BlockFor(Titles, key); block < Titles.Blocks && !past; ++block) {
        TBlockReader titles(Titles, block, true);
        while (!past && titles.Next()) {
            const std::uint32_t page = Count(titles.In, Pages - 1, "the page of a title");
            if (titles.Key.starts_with(key)) {
                pages.push_back(page);
                // Equality is enough because a limit of 0 has returned above and pages are added
                // one at a time.
                past = pages.size() == limit;
            } else {
                past = titles.Key > key;
            }
        }
    }
    return pages;
}

}  // namespace Varnel::IndexReader
