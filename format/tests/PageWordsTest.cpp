// Pages coded word by word: any bytes come back as they were, spaces left out
// between words included, and a list or a coded text that would make a reader
// write past its bounds or guess is refused with the reason.
#include "Varnel.BitCoding.hpp"
#include "Varnel.PageGroups.hpp"
#include "Varnel.PageWords.hpp"

#include <gtest/gtest.h>

namespace Varnel::PageWords {
namespace {

using PageWords::EPageWordsError;

// The pages coded against the words of their own runs, and decoded.
std::string RoundTrip(const std::vector<std::string_view>& pages)
{
    TRunCounts counts;
    std::string whole;
    for (std::string_view page : pages) {
        CountRuns(page, counts);
        whole += page;
    }
    const TCoder coder(counts);
    const std::string coded = coder.Code(pages);
    EXPECT_LE(coded.size(), CodedBound(whole.size()));
    const TWords words(coder.Words());
    // Decoded a little further at each step, as pages are read: each step's
    // text begins as the whole does.
    TDecoding steps(words, coded, whole.size());
    std::size_t checked = 0;
    for (std::size_t end = 0; end <= whole.size(); ++end) {
        const std::string_view text = steps.Through(end);
        EXPECT_GE(text.size(), end);
        EXPECT_EQ(text.substr(checked), std::string_view(whole).substr(checked, text.size() - checked)) << end;
        checked = text.size();
    }
    EXPECT_EQ(steps.Through(whole.size()), whole);
    return words.Decode(coded, whole.size());
}

TEST(PageWords, AnyTextComesBackAsItWas)
{
    using namespace std::string_view_literals;
    // The expected text is the pages joined with nothing between them. For "alpha" followed by
    // "beta alpha beta" that is "alphabeta alpha beta": the space left out between two words must
    // not appear where one page meets the next. The texts with NUL bytes need the sv suffix, as a
    // plain literal would end at the first NUL.
    const struct {
        const char* Name;
        std::vector<std::string_view> Pages;
    } cases[] = {
        {"words and single spaces", {"alpha beta alpha beta", "beta alpha"}},
        {"a page ending in a word before one beginning with a word", {"alpha", "beta alpha beta", "alpha"}},
        {"spaces at the ends and doubled", {" alpha  beta ", " beta alpha ", "  "}},
        {"a single space before a word seen once", {"alpha zeta alpha", "alpha eta"}},
        {"runs seen once only", {"zeta eta", "theta."}},
        {"markup", {"<p>alpha</p>\n<p>alpha <a href=\"x.html\">beta</a></p>\n", "<p>beta</p>\n"}},
        {"UTF-8 and stray bytes", {"Straße café Straße \xff\xfe café", "\xff\xfe \xc3"}},
        {"NUL bytes", {"a\0b a\0b"sv, "\0"sv}},
        {"empty pages", {"", "alpha alpha", "", ""}},
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string whole;
        for (std::string_view page : c.Pages)
            whole += page;
        EXPECT_EQ(RoundTrip(c.Pages), whole);
    }
}

// More words than two-byte codewords can number: every length of codeword.
TEST(PageWords, EveryLengthOfCodewordDecodes)
{
    // A codeword carries 7 bits in a byte, so one and two bytes give at most 128 + 16384 = 16512
    // numbers. 20000 different words go past that into three bytes. The text is doubled so that
    // each word occurs twice, as runs seen once may be treated differently.
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "w" + std::to_string(i) + " ";
    const std::string twice = text + text;
    EXPECT_EQ(RoundTrip({twice}), twice);
}

// The count is given apart from the words so that a list can claim more than it holds.
std::string List(const std::vector<std::string>& words, std::uint64_t count)
{
    std::string bytes;
    BitCoding::PutVarint(bytes, count);
    for (const std::string& word : words) {
        BitCoding::PutVarint(bytes, word.size());
        bytes += word;
    }
    return bytes;
}

TEST(PageWords, ADamagedListIsRefused)
{
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Refusal;
    } cases[] = {
        {"nothing", "", "the words of the pages end before their last one"},
        {"more words than bytes", List({"ab"}, 5), "the words of the pages count more than they can hold"},
        {"cut", List({"ab", "cd"}, 2).substr(0, 5), "a word of the pages is empty or runs past the list's end"},
        {"an empty word", List({"ab", ""}, 2) + "x", "a word of the pages is empty or runs past the list's end"},
        {"bytes left over", List({"ab"}, 1) + "x", "the words of the pages hold bytes after their last one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            const TWords words(c.Bytes);
            ADD_FAILURE() << "read";
        } catch (const EPageWordsError& e) {
            EXPECT_STREQ(e.what(), c.Refusal);
        }
    }
}

TEST(PageWords, ADamagedCodingIsRefused)
{
    // Words 1 to 3: "ab", "<", "cd".
    const TWords words(List({"ab", "<", "cd"}, 3));
    EXPECT_EQ(words.Decode("\x81\x83\x82\x81\x80\x02<<", 10), "ab cd<ab<<");
    const struct {
        const char* Name;
        std::string Coded;
        std::uint64_t Size;
        const char* Refusal;
    } cases[] = {
        {"a codeword of four bytes", std::string("\x00\x00\x00\x81", 4), 2,
         "a group of pages holds a codeword longer than three bytes"},
        {"a codeword cut", std::string("\x81\x00", 2), 2, "a group of pages ends inside a codeword"},
        {"a run's length cut", std::string("\x80", 1), 2, "a group of pages ends inside a codeword"},
        {"a run past the end",
         std::string("\x80\x05"
                     "ab",
                     4),
         2, "a group of pages holds a run that runs past its end"},
        {"a word the list lacks", "\x84", 2, "a group of pages holds a codeword for a word the list lacks"},
        {"more than the table says", "\x81\x83", 4, "a group of pages holds more than the page table says"},
        {"less than the table says", "\x81", 3, "a group of pages holds less than the page table says"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            words.Decode(c.Coded, c.Size);
            ADD_FAILURE() << "decoded";
        } catch (const EPageWordsError& e) {
            EXPECT_STREQ(e.what(), c.Refusal);
        }
    }
    // Decoded only as far as a page needs, the damage past it is found by
    // the page that reaches it.
    TDecoding decoding(words, "\x81\x83\x84", 5);
    EXPECT_EQ(decoding.Through(2), "ab");
    EXPECT_THROW(decoding.Through(5), EPageWordsError);
}

}  // namespace
}  // namespace Varnel::PageWords
