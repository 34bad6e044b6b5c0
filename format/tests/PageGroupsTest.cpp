// The page table and the groups of a file of version 4 on: what is grouped
// reads back page by page, in either coding, and a table that would send a
// reader past its bounds or to the wrong bytes is refused with the reason.
#include "PageTableBytes.hpp"
#include "Varnel.PageGroups.hpp"
#include "Varnel.PageWords.hpp"

#include <optional>

#include <gtest/gtest.h>

namespace Varnel::PageGroups {
namespace {

// 1 MiB, far above the pages built here, so the bounds stay out of the way except in the cases
// that go past them on purpose.
constexpr std::uint64_t Large = std::uint64_t{1} << 20;

using Testing::PageTableBytes;

// Groups are asked to hold 100 bytes. Sorted by name, a.html (4 bytes) opens group 0, b.html (300)
// does not fit and takes group 1 alone, and c.html, d.html and e.html (5 + 2 + 0 bytes) share
// group 2. The same layout is expected of both codings.
TEST(PageGroups, PagesReadBackFromTheirGroups)
{
    // Out of order, with an empty page and one larger than a group.
    const std::string big(300, 'b');
    for (const TCoding coding : {TCoding::Bytes, TCoding::Words}) {
        SCOPED_TRACE(coding == TCoding::Bytes ? "bytes" : "words");
        const TGrouped grouped = Group(
            {{"c.html", "ccc c"}, {"a.html", "aaaa"}, {"e.html", ""}, {"b.html", big}, {"d.html", "dd"}}, 100, coding);
        const TPageTable table(grouped.Table, Large, Large);
        ASSERT_EQ(table.Coding(), coding);
        ASSERT_EQ(table.Groups(), grouped.Groups.size());
        ASSERT_EQ(grouped.Words.empty(), coding == TCoding::Bytes);
        // Only groups coded word by word need the list of words; for plain bytes it stays empty
        // and Decompress gets a null pointer. The list is itself compressed, and its size comes
        // from the table.
        std::optional<PageWords::TWords> words;
        if (coding == TCoding::Words)
            words.emplace(Decompress(grouped.Words, table.WordsSize()));
        std::vector<std::string> names, texts;
        // A page is cut out of its decompressed group by the offset and size in the table, so a
        // wrong offset shows up as a neighbour's text. In group 2, d.html starts at 5, after the
        // text of c.html.
        for (const TGroupedPage& page : table.Pages()) {
            names.emplace_back(page.Name);
            texts.push_back(
                Decompress(grouped.Groups[page.Group], table.GroupSize(page.Group), words ? &*words : nullptr)
                    .substr(page.Offset, page.Size));
        }
        // The table lists pages in ascending order of name, not in the order they were given to
        // Group.
        EXPECT_EQ(names, (std::vector<std::string>{"a.html", "b.html", "c.html", "d.html", "e.html"}));
        EXPECT_EQ(texts, (std::vector<std::string>{"aaaa", big, "ccc c", "dd", ""}));
        // The large page closes the group before it and has its own.
        EXPECT_EQ(table.Find("a.html")->Group, 0u);
        EXPECT_EQ(table.Find("b.html")->Group, 1u);
        EXPECT_EQ(table.Find("c.html")->Group, 2u);
        EXPECT_EQ(table.Find("e.html")->Group, 2u);
        // Two ways to miss: a name that is only the beginning of one in the table, and one that
        // sorts after the last. Both give null, not the nearest page.
        EXPECT_EQ(table.Find("e.htm"), nullptr);
        EXPECT_EQ(table.Find("f.html"), nullptr);
    }
}

TEST(PageGroups, ADamagedTableIsRefused)
{
    // Each table breaks one rule, so that the message tells which check refused it. The empty name
    // is followed by "xyz" to leave bytes after it. Groups must start at 0 and either stay or go
    // up by one from page to page: 0 then 2 passes one over, 0, 1, 0 goes back.
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Refusal;
    } cases[] = {
        {"another kind of entry", "VARNELSI", "the page table does not begin as one"},
        {"cut in its header", std::string(TableMagic), "the page table ends before its last page"},
        {"cut in a record", PageTableBytes(1, 2, {{"a.html", 0, 1}}).substr(0, 20),
         "the page table ends before its last page"},
        {"more pages than it could hold", PageTableBytes(1, 1000, {{"a.html", 0, 1}}),
         "the page table counts more pages or groups than it can hold"},
        {"more groups than pages", PageTableBytes(3, 2, {{"a.html", 0, 1}, {"b.html", 1, 1}}),
         "the page table counts more pages or groups than it can hold"},
        {"names out of order", PageTableBytes(1, 2, {{"b.html", 0, 1}, {"a.html", 0, 1}}),
         "the names in the page table are not in ascending order, or repeat"},
        {"a name twice", PageTableBytes(1, 2, {{"a.html", 0, 1}, {"a.html", 0, 1}}),
         "the names in the page table are not in ascending order, or repeat"},
        {"an empty name", PageTableBytes(1, 1, {{"", 0, 1}}) + "xyz",
         "a name in the page table is empty or runs past its end"},
        {"a group passed over", PageTableBytes(2, 2, {{"a.html", 0, 1}, {"b.html", 2, 1}}),
         "the groups of the page table are not in order"},
        {"a group gone back to", PageTableBytes(2, 3, {{"a.html", 0, 1}, {"b.html", 1, 1}, {"c.html", 0, 1}}),
         "the groups of the page table are not in order"},
        {"another number of groups", PageTableBytes(2, 2, {{"a.html", 0, 1}, {"b.html", 0, 1}}),
         "the page table holds another number of groups than it says"},
        {"a page beyond the bound", PageTableBytes(1, 1, {{"a.html", 0, Large + 1}}),
         "a page in the page table is larger than a page may be"},
        {"a group beyond the bound", PageTableBytes(1, 2, {{"a.html", 0, Large}, {"b.html", 0, Large}}),
         "a group of pages is larger than a group may be"},
        {"bytes left over", PageTableBytes(1, 1, {{"a.html", 0, 1}}) + "x",
         "the page table holds bytes after its last page"},
        {"words beyond the bound", PageTableBytes(1, 1, {{"a.html", 0, 1}}, Large * 2),
         "the words of the pages are larger than a group may be"},
        {"words cut", PageTableBytes(0, 0, {}, 1).substr(0, 10), "the page table ends before its last page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            // The group bound is half as large again as the page bound, which keeps the two apart:
            // one page of Large + 1 bytes breaks only the page bound, while two pages of Large
            // bytes are each allowed but together break the group bound. The list of words, at
            // twice Large, is held to the group bound.
            const TPageTable table(c.Bytes, Large, Large + Large / 2);
            ADD_FAILURE() << "read";
        } catch (const EPageGroupError& e) {
            // The whole message is compared, so changing a refusal's wording means changing it
            // here. An exception of another type is not caught and fails the test.
            EXPECT_STREQ(e.what(), c.Refusal);
        }
    }
}

// A group decompresses to exactly the size the table gives. Coded word by
// word, its frame holds the codes, whose size only the frame gives: never
// more than the text's size allows.
TEST(PageGroups, AGroupMustHoldWhatTheTableSays)
{
    const std::string group = Group({{"a.html", "0123456789"}}, Large).Groups.at(0);
    EXPECT_EQ(Decompress(group, 10), "0123456789");
    const TGrouped coded = Group({{"a.html", "one two one two"}}, Large, TCoding::Words);
    // Decoding needs the list the pages were coded against, decompressed to the size that the
    // table from the same Group call gives.
    const PageWords::TWords words(Decompress(coded.Words, TPageTable(coded.Table, Large, Large).WordsSize()));
    const std::string codes = coded.Groups.at(0);
    EXPECT_EQ(Decompress(codes, 15, &words), "one two one two");
    // Plain bytes whose frame holds 100 of them. Offered below as the codes of a 10-byte text,
    // that is more than such a text could need, and the frame is refused for its size.
    const std::string spaces = Group({{"a.html", std::string(100, ' ')}}, Large).Groups.at(0);
    // The true sizes are 10 bytes for the plain group and 15 for the coded one, so 9 and 11, 14
    // and 16 miss by one on either side. Endings such as "Src size is incorrect" are the Zstandard
    // library's own error texts and depend on its wording.
    const struct {
        const char* Name;
        std::string Group;
        std::uint64_t Size;
        bool Coded;
        const char* Refusal;
    } cases[] = {
        {"less", group, 11, false, "a group of pages holds less than the page table says"},
        {"more", group, 9, false, "a group of pages is damaged: Destination buffer is too small"},
        {"not compressed", "0123456789", 10, false, "a group of pages is damaged: Unknown frame descriptor"},
        {"cut", group.substr(0, group.size() - 1), 10, false, "a group of pages is damaged: Src size is incorrect"},
        {"coded, less", codes, 16, true, "a group of pages holds less than the page table says"},
        {"coded, more", codes, 14, true, "a group of pages holds more than the page table says"},
        {"codes longer than the text allows", spaces, 10, true,
         "a group of pages is damaged: its frame does not give a size it may have"},
        {"coded, not compressed", "one two", 7, true,
         "a group of pages is damaged: its frame does not give a size it may have"},
        {"coded, cut", codes.substr(0, codes.size() - 1), 15, true,
         "a group of pages is damaged: Src size is incorrect"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            // The pointer to the words chooses how the group is read: null takes the frame's
            // content as the text, a list takes it as codes to be decoded.
            Decompress(c.Group, c.Size, c.Coded ? &words : nullptr);
            ADD_FAILURE() << "decompressed";
        } catch (const EPageGroupError& e) {
            EXPECT_STREQ(e.what(), c.Refusal);
        }
    }
}

}  // namespace
}  // namespace Varnel::PageGroups
