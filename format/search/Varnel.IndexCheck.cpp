/*
 * Reads an opened search index from end to end and stops with an error at the first thing that
 * does not hold. It goes over the pages' strings, then each word with its postings and positions,
 * then the stems and titles, through the same readers a query uses, so that their own checks also
 * run on data few queries reach. To these it adds what takes a full pass to see: that keys stay in
 * order from block to block and that the sections are filled without gaps.
 */
#include "Varnel.IndexCheck.hpp"

#include "Varnel.Postings.hpp"
#include "Varnel.Ranking.hpp"

namespace Varnel::IndexCheck {

using namespace SearchLayout;

void CheckAll(const IndexReader::TIndexReader& index)
{
    try {
        for (std::uint32_t page = 0; page < index.Pages; ++page)
            for (const TPageField field : {AtAddress, AtTitle})
                index.PageString(page, field);
        // Every word, in order, with its postings and positions filling their sections.
        std::string previous;
        std::uint32_t words = 0;
        // Where the bytes of the words read so far end. Both are carried from block to block, and
        // after the last word they must equal the sizes of the two sections.
        std::size_t postingsEnd = 0, positionsEnd = 0;
        for (std::uint32_t block = 0; block < index.Dictionary.Blocks; ++block) {
            // ScanWords starts a block at the offsets the table gives, not where the block before
            // ended. If the first block's words take 300 bytes of postings, the second has to
            // start at 300.
            if (index.Dictionary.Extra(block, 0) != postingsEnd || index.Dictionary.Extra(block, 1) != positionsEnd)
                Damaged("the postings of the words do not follow each other");
            index.ScanWords(block, [&](const IndexReader::TWordInfo& info, const std::string& key) {
                // A repeated word fails too: Find stops at the first match.
                if ((words > 0 && !(previous < key)) || !IsUtf8(key))
                    Damaged("the word " + std::to_string(words) + " is out of order or not UTF-8");
                previous = key;
                ++words;
                postingsEnd = info.PostingsAt + info.PostingsLength;
                positionsEnd = info.PositionsAt + info.PositionsLength;
                Postings::TCursor cursor(index, info, false);
                std::uint32_t pages = 0;
                for (; cursor.Doc() != End; cursor.NextAtLeast(cursor.Doc() + 1), ++pages) {
                    auto positions = cursor.Positions();
                    while (!positions.Done())
                        positions.Next();
                    const double score = Ranking::TermScore(
                        Ranking::WeightedFrequency(cursor.Occurrences(), cursor.InTitle()),
                        index.PageWords(cursor.Doc()), index.Average);
                    // Rounded up to steps just as the writer does it, so the page that set the
                    // bound compares equal and not above.
                    if (Ranking::TScoreBound::Above(score).Steps() > cursor.BlockBest())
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
        for (const SortedTable::TTable* table : {&index.Stems, &index.Titles}) {
            const bool titles = table == &index.Titles;
            std::string last;
            std::uint32_t keys = 0;
            for (std::uint32_t block = 0; block < table->Blocks; ++block) {
                SortedTable::TBlockReader entries(*table, block, titles);
                while (entries.Next()) {
                    // Equal keys pass, as two pages can have the same title.
                    if ((keys++ > 0 && entries.Key < last) || !IsUtf8(entries.Key))
                        Damaged(std::string("its ") + table->Name + " are out of order or not UTF-8");
                    last = entries.Key;
                    // A title's entry is one page with no count before it; a stem's begins with
                    // its count.
                    const std::uint32_t count = titles ? 1 : Count(entries.In, index.WordCount, "a stem's group");
                    for (std::uint32_t i = 0; i < count; ++i)
                        Count(entries.In, titles ? index.Pages - 1 : index.WordCount - 1,
                              "a word or page of a stem or title");
                }
                if (!entries.In.empty())
                    Damaged(std::string("a block of its ") + table->Name + " holds bytes that belong to no key");
            }
        }
    } catch (const BitCoding::EBitCodingError& e) {
        Damaged(e.what());
    }
}

}  // namespace Varnel::IndexCheck
