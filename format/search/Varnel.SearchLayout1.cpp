/*
 * Decodes an index in the old layout and feeds it to the current writer, which builds the new one.
 * The header's sizes fix where each section lies and are checked against the real length before a
 * record is read. Pages come first, since postings and positions are checked against the number of
 * pages and each page's count of words. The old postings go word by word while the writer takes
 * page by page, so the occurrences are collected per page in between.
 */
#include "Varnel.SearchLayout1.hpp"

#include "Varnel.BitCoding.hpp"
#include "Varnel.IndexWriter.hpp"
#include "Varnel.SearchLayout.hpp"
#include "Varnel.Words.hpp"

namespace Varnel::SearchLayout1 {

namespace {

using BitCoding::GetVarint;
using SearchLayout::Damaged;
using SearchLayout::GetU32;

// Where the header keeps what, in bytes from the start of the index; then
// reserved zeros up to its end.
enum THeaderField : std::size_t {
    AtPages = 12,
    AtWords = 16,
    AtStringsSize = 20,
    AtPostingsSize = 24,
    AtSize = 28,
    AtReserved = 32,
    HeaderSize = 48,
};

// A word's record: where the word lies in the strings (offset, length),
// where its postings begin in theirs, and how many pages hold it.
enum TWordField : std::size_t {
    AtWord = 0,
    AtPostings = 8,
    AtHolding = 12,
    WordRecordSize = 16,
};

// A page's record is layout 2's.
using SearchLayout::AtAddress;
using SearchLayout::AtPageWords;
using SearchLayout::AtTitle;
using SearchLayout::AtTitleWords;
using SearchLayout::PageRecordSize;

}  // namespace

std::string ToCurrentLayout(std::string_view bytes)
{
    if (bytes.size() < HeaderSize)
        Damaged("it does not begin with the search index header");
    for (std::size_t at = AtReserved; at < HeaderSize; ++at)
        if (bytes[at] != '\0')
            Damaged("its header has reserved bytes that are not zero");
    // Held in 64 bits so that the sums and products below cannot wrap: a 32-bit count times a
    // record of 24 or 16 bytes can need more than 32.
    const std::uint64_t pages = GetU32(bytes, AtPages), words = GetU32(bytes, AtWords),
                        strings = GetU32(bytes, AtStringsSize), postingsSize = GetU32(bytes, AtPostingsSize),
                        total = GetU32(bytes, AtSize);
    // With 100 bytes of strings, 2 pages, 3 words and 50 bytes of postings, the pages begin at
    // 148, the words at 196, the postings at 244, and the end is 294.
    const std::uint64_t pagesAt = HeaderSize + strings, wordsAt = pagesAt + pages * PageRecordSize,
                        postingsAt = wordsAt + words * WordRecordSize, end = postingsAt + postingsSize;
    // Past this test every page and word record lies inside `bytes`, so reading their fields needs
    // no test of its own.
    if (total != bytes.size() || end != bytes.size())
        Damaged("its sections take " + std::to_string(end) + " bytes and its header says " + std::to_string(total) +
                ", but it has " + std::to_string(bytes.size()));
    // The view returned points into `bytes` and lasts only as long as they do; the pages copy
    // theirs into strings.
    const auto string = [&](std::size_t record, const char* what, std::uint64_t i) {
        const std::uint64_t offset = GetU32(bytes, record), length = GetU32(bytes, record + 4);
        if (offset + length > strings)
            Damaged(std::string("the ") + what + " " + std::to_string(i) + " lies outside its string table");
        const std::string_view text = bytes.substr(HeaderSize + offset, length);
        if (!SearchLayout::IsUtf8(text))
            Damaged(std::string("the ") + what + " " + std::to_string(i) + " is not UTF-8");
        return text;
    };

    IndexWriter::TIndexWriter writer({});
    std::vector<IndexWriter::TIndexWriter::TPage> pageInfo;
    for (std::uint64_t p = 0; p < pages; ++p) {
        const std::size_t record = pagesAt + p * PageRecordSize;
        IndexWriter::TIndexWriter::TPage page{std::string(string(record + AtAddress, "address of page", p)),
                                              std::string(string(record + AtTitle, "title of page", p)),
                                              GetU32(bytes, record + AtPageWords),
                                              GetU32(bytes, record + AtTitleWords)};
        if (page.TitleWords > page.Words)
            Damaged("page " + std::to_string(p) + " has more title words than words");
        pageInfo.push_back(std::move(page));
    }
    std::vector<std::vector<IndexWriter::TIndexWriter::TOccurrence>> occurrences(pages);
    std::string_view previous;
    std::uint64_t previousOffset = 0;
    for (std::uint64_t w = 0; w < words; ++w) {
        const std::size_t record = wordsAt + w * WordRecordSize;
        const std::string_view word = string(record + AtWord, "word", w);
        // Strictly ascending, so a word given twice is refused as well.
        if (word.empty() || word.size() > Words::MaxWordBytes || (w > 0 && !(previous < word)))
            Damaged("the word " + std::to_string(w) + " is empty, too long or out of order");
        previous = word;
        const std::uint64_t offset = GetU32(bytes, record + AtPostings);
        // A record keeps no length for its postings: they end where the next word's begin or, for
        // the last word, with the section.
        const std::uint64_t next = w + 1 < words ? GetU32(bytes, record + WordRecordSize + AtPostings) : postingsSize;
        if ((w == 0 && offset != 0) || offset < previousOffset || next < offset || next > postingsSize)
            Damaged("the postings of word " + std::to_string(w) + " do not follow those before them");
        previousOffset = offset;
        const std::uint32_t holding = GetU32(bytes, record + AtHolding);
        if (holding == 0 || holding > pages)
            Damaged("word " + std::to_string(w) + " claims " + std::to_string(holding) + " pages");
        const std::uint32_t id = writer.Intern(word);
        std::string_view in = bytes.substr(postingsAt + offset, next - offset);
        std::uint64_t page = 0;
        for (std::uint32_t i = 0; i < holding; ++i) {
            // Each call takes its number off the front of `in`, so the order of the three matters.
            const std::uint64_t delta = GetVarint(in), count = GetVarint(in), length = GetVarint(in);
            // The first number is the page itself, each later one the distance from the page
            // before: 3, 2, 5 stand for pages 3, 5 and 10. A distance of zero would name a page
            // twice.
            page = i == 0 ? delta : page + delta;
            if ((i > 0 && delta == 0) || page >= pages || length > in.size() || count == 0)
                Damaged("the postings of word " + std::to_string(w) + " name a page out of order or out of range");
            std::string_view positions = in.substr(0, length);
            in.remove_prefix(length);
            std::uint64_t position = 0;
            for (std::uint64_t k = 0; k < count; ++k) {
                const std::uint64_t step = GetVarint(positions);
                // Coded like the pages: 0, 4, 1 stand for positions 0, 4 and 5, which a page of 6
                // words allows and one of 5 does not.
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
    // Only now is a page's list complete, since even the last word may add to the first page.
    for (std::uint64_t p = 0; p < pages; ++p)
        writer.AddPage(std::move(pageInfo[p]), occurrences[p]);
    return writer.Build();
}

}  // namespace Varnel::SearchLayout1
