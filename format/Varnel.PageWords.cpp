/*
 * Shortens page text by replacing the runs that recur with codewords of one to three bytes. Text
 * is split into alternating runs of word bytes and separator bytes; CountRuns counts them over the
 * pages, TCoder numbers the most frequent and writes them out as a list, and Code turns pages into
 * codewords, spelling out runs that are not listed. TWords reads the list and Decode reverses
 * Code. Both sides leave out a single space between two listed words by the same rule, so a change
 * to one needs the same change in the other.
 */
#include "Varnel.PageWords.hpp"

#include "Varnel.BitCoding.hpp"
#include "Varnel.PageGroups.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace Varnel::PageWords {

namespace {

using PageGroups::EPageGroupError;

// Bytes from 0x80 up count as word bytes, so a UTF-8 character of several bytes is never split
// between two runs.
constexpr auto WordBytes = [] {
    std::array<bool, 256> word{};
    for (int c = 0; c < 256; ++c)
        word[c] = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
    return word;
}();

// The cast matters where char is signed: a byte from 0x80 up would be a negative index.
bool IsWordByte(char c) { return WordBytes[static_cast<unsigned char>(c)]; }

// The run `text` begins with, moving past it.
std::string_view NextRun(std::string_view& text)
{
    // `text` must not be empty. "Open file, now" gives "Open", " ", "file", ", " and "now" in
    // turn.
    const bool word = IsWordByte(text.front());
    std::size_t end = 1;
    while (end < text.size() && IsWordByte(text[end]) == word)
        ++end;
    const std::string_view run = text.substr(0, end);
    text.remove_prefix(end);
    return run;
}

// Seven bits a byte, highest first, with the top bit set on the last byte only. Taking one off for
// each earlier byte keeps the lengths from overlapping: 0 to 127 take one byte, and 128 is 00 80,
// the first of two. Three bytes reach 2,113,663, which MaxWords must not exceed.
void PutCodeword(std::string& out, std::uint32_t number)
{
    char bytes[3];
    int at = 2;
    bytes[at] = static_cast<char>(0x80 | (number & 0x7f));
    for (number >>= 7; number > 0; number >>= 7)
        bytes[--at] = static_cast<char>(--number & 0x7f);
    out.append(bytes + at, bytes + 3);
}

}  // namespace

void CountRuns(std::string_view page, TRunCounts& counts)
{
    while (!page.empty())
        ++counts[NextRun(page)];
}

// The most frequent runs get the lowest numbers and so the shortest codewords: 1 to 127 take one
// byte. A run seen once is left out, as listing it would cost its bytes and a codeword besides.
// Number 0 is kept for runs spelled out, and a run's place in the list is its number.
TCoder::TCoder(const TRunCounts& counts)
{
    std::vector<std::pair<std::uint64_t, std::string_view>> ranked;
    for (const auto& [run, count] : counts)
        if (count >= 2)
            ranked.emplace_back(count, run);
    // The same list whatever the order the counts were made in.
    std::sort(ranked.begin(), ranked.end(),
              [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    ranked.resize(std::min<std::size_t>(ranked.size(), MaxWords));
    BitCoding::PutVarint(FWords, ranked.size());
    FNumbers.reserve(ranked.size());
    for (const auto& [count, run] : ranked) {
        BitCoding::PutVarint(FWords, run.size());
        FWords += run;
        FNumbers.emplace(run, static_cast<std::uint32_t>(FNumbers.size() + 1));
    }
}

std::string TCoder::Code(const std::vector<std::string_view>& pages) const
{
    std::string out;
    bool afterWord = false;  // the last codeword a word of the list
    for (std::string_view text : pages) {
        out.reserve(out.size() + text.size() / 3);
        // A page that begins with a word after one that ends with a word: an
        // empty run keeps the reader from putting a space between them.
        if (afterWord && !text.empty() && IsWordByte(text.front())) {
            PutCodeword(out, 0);
            BitCoding::PutVarint(out, 0);
            afterWord = false;
        }
        while (!text.empty()) {
            const std::string_view run = NextRun(text);
            const auto found = FNumbers.find(run);
            // A run that is not listed is written as codeword 0, its length and its bytes. Decode
            // puts no space after one, even when it is a word, so `afterWord` is cleared.
            if (found == FNumbers.end()) {
                PutCodeword(out, 0);
                BitCoding::PutVarint(out, run.size());
                out += run;
                afterWord = false;
                continue;
            }
            // Runs alternate: what follows a separator is a word.
            if (afterWord && run == " " && !text.empty()) {
                std::string_view rest = text;
                // The space may be dropped only if the next word is listed, because Decode
                // restores it only between two listed words. The lookup moves a copy, and
                // `afterWord` stays set for that next word.
                if (FNumbers.contains(NextRun(rest)))
                    continue;
            }
            PutCodeword(out, found->second);
            afterWord = IsWordByte(run.front());
        }
    }
    return out;
}

TWords::TWords(std::string_view bytes)
{
    try {
        const std::uint64_t count = BitCoding::GetVarint(bytes);
        // Every word takes at least two bytes of the list.
        if (count > MaxWords || count > bytes.size() / 2)
            throw EPageGroupError("the words of the pages count more than they can hold");
        FEnds.reserve(count);
        FText.reserve(bytes.size());
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t length = BitCoding::GetVarint(bytes);
            if (length == 0 || length > bytes.size())
                throw EPageGroupError("a word of the pages is empty or runs past the list's end");
            const std::string_view word = bytes.substr(0, length);
            bytes.remove_prefix(length);
            // Whether a space goes between two words is told by their first
            // bytes: a word is all word or all separator.
            if (std::any_of(word.begin(), word.end(), [&](char c) { return IsWordByte(c) != IsWordByte(word[0]); }))
                throw EPageGroupError("a word of the pages mixes letters and separators");
            FText += word;
            // Only the ends are kept, each word beginning where the one before it ends: "the", " "
            // and "page" give 3, 4 and 8, so word 3 is bytes 4 to 8 of FText.
            FEnds.push_back(static_cast<std::uint32_t>(FText.size()));
        }
    } catch (const BitCoding::EBitCodingError&) {
        throw EPageGroupError("the words of the pages end before their last one");
    }
    if (!bytes.empty())
        throw EPageGroupError("the words of the pages hold bytes after their last one");
}

std::string TWords::Decode(std::string_view coded, std::uint64_t size) const
{
    std::string text(static_cast<std::size_t>(size), '\0');
    std::size_t at = 0;
    const auto put = [&](const char* bytes, std::size_t length) {
        // `at` never passes the text's size, so this subtraction cannot wrap, while `at + length`
        // might.
        if (length > text.size() - at)
            throw EPageGroupError("a group of pages holds more than the page table says");
        std::memcpy(text.data() + at, bytes, length);
        at += length;
    };
    bool afterWord = false;
    while (!coded.empty()) {
        std::uint32_t number = 0;
        int length = 0;
        for (;;) {
            if (length == 3)
                throw EPageGroupError("a group of pages holds a codeword longer than three bytes");
            if (coded.size() <= static_cast<std::size_t>(length))
                throw EPageGroupError("a group of pages ends inside a codeword");
            const auto byte = static_cast<unsigned char>(coded[length++]);
            if (byte >= 0x80) {
                number = number * 128 + (byte & 0x7f);
                break;
            }
            // The one added here is the one PutCodeword took off: bytes 01 AC give 1 + 1 = 2, then
            // 2 * 128 + 44 = 300.
            number = number * 128 + byte + 1;
        }
        coded.remove_prefix(length);
        if (number == 0) {
            try {
                const std::uint64_t runLength = BitCoding::GetVarint(coded);
                // Checked before the run is copied, as `put` guards only the room in the output,
                // not the bytes left in the input.
                if (runLength > coded.size())
                    throw EPageGroupError("a group of pages holds a run that runs past its end");
                put(coded.data(), static_cast<std::size_t>(runLength));
                coded.remove_prefix(static_cast<std::size_t>(runLength));
            } catch (const BitCoding::EBitCodingError&) {
                throw EPageGroupError("a group of pages ends inside a codeword");
            }
            afterWord = false;
            continue;
        }
        if (number > FEnds.size())
            throw EPageGroupError("a group of pages holds a codeword for a word the list lacks");
        const std::uint32_t begin = number == 1 ? 0 : FEnds[number - 2], end = FEnds[number - 1];
        const bool word = IsWordByte(FText[begin]);
        if (word && afterWord)
            put(" ", 1);
        put(FText.data() + begin, end - begin);
        afterWord = word;
    }
    if (at != text.size())
        throw EPageGroupError("a group of pages holds less than the page table says");
    return text;
}

}  // namespace Varnel::PageWords
