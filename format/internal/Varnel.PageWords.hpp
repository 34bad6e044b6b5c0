// The text of a version-5 file's groups of pages, coded word by word before
// it is compressed. Help text says the same few thousand words again and
// again, mostly in no order a compressor that sees bytes can foresee: coded
// as their places in a list of the file's words, the most frequent first,
// they take about half the room once compressed.
//
// Each page's text is cut into runs: a word is a run of ASCII letters and digits and
// of bytes from 0x80 (so that UTF-8 stays whole), anything else a run of
// separators. The runs found at least twice in the file's pages are its
// words; every other run is written as it is. A single space between two
// words of the list is left out: a reader puts one between any two.
//
// The words: their number, then each one's length and its bytes (LEB128).
// Whether a run of the list is a word is told by its first byte.
// The coded text: codewords of one to three bytes, dense codes: a byte below
// 0x80 goes on, a byte from 0x80 ends the codeword, so that 128 numbers take
// one byte, 16,384 more two and 2,097,152 more three. Number 0 is a run
// written as it is, its length (LEB128) and its bytes after it: an empty one
// where a page that begins with a word follows one that ends with a word.
// Number n is the n-th word of the list.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Varnel::PageWords {

// A list of words that is not one, or text that does not decode against it:
// the reason, without the file's name.
class EPageWordsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most words a list may have: the numbers three bytes can code, but 0.
constexpr std::uint64_t MaxWords = 128 + 16384 + 2097152 - 1;

// The most bytes `size` bytes of text take coded: a run of one byte written
// as it is takes three.
constexpr std::uint64_t CodedBound(std::uint64_t size) { return 3 * size; }

// How often each run occurs, the runs pointing into the pages counted.
using TRunCounts = std::unordered_map<std::string_view, std::uint64_t>;
void CountRuns(std::string_view page, TRunCounts& counts);

// The same, the runs kept, for pages that are not all held at once, counted
// on several threads at once: each page's runs counted apart, then added to
// shards of the whole, each under a lock of its own, so that the threads
// seldom wait for each other.
class TSharedRunCounts {
public:
    // May be called from several threads at once.
    void Count(std::string_view page);
    // Every run with its count, the runs pointing into these counts.
    TRunCounts Views() const;

private:
    struct TRunHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view run) const { return std::hash<std::string_view>()(run); }
    };
    using TKept = std::unordered_map<std::string, std::uint64_t, TRunHash, std::equal_to<>>;
    struct TShard {
        std::mutex Lock;
        TKept Counts;
    };
    static constexpr std::size_t Shards = 64;
    std::array<TShard, Shards> FShards;
};

// The list of words made from the runs of all a file's pages, and the coding
// of their text. The runs must outlive it.
class TCoder {
public:
    explicit TCoder(const TRunCounts& counts);

    // The list, as the file keeps it.
    const std::string& Words() const { return FWords; }
    // The pages' text one after the other, as one group holds it.
    std::string Code(const std::vector<std::string_view>& pages) const;

private:
    std::unordered_map<std::string_view, std::uint32_t> FNumbers;  // from 1
    std::string FWords;
};

// The list of words a reader decodes the groups with. Raises
// EPageWordsError for a list that is not one.
class TWords {
public:
    explicit TWords(std::string bytes);

    // The text coded in `coded`: exactly `size` bytes, or EPageWordsError.
    std::string Decode(std::string_view coded, std::uint64_t size) const;

private:
    friend class TDecoding;
    struct TRun {
        std::uint32_t Begin;  // in FBytes
        std::uint32_t Size : 31;
        std::uint32_t Word : 1;  // letters, not separators
    };
    std::string FBytes;  // the list as the file keeps it
    std::vector<TRun> FRuns;
};

// A group's text decoded only as far as it is read: a search's snippets
// want a page or two from each of many groups, mostly not the last ones.
// The words must outlive it.
class TDecoding {
public:
    // `coded`, the group's codes, make `size` bytes of text.
    TDecoding(const TWords& words, std::string coded, std::uint64_t size);

    // The text decoded at least up to `end` (and at most to its size).
    // Raises EPageWordsError where the codes before `end` are damaged, or,
    // once all are decoded, do not make exactly the size given.
    std::string_view Through(std::uint64_t end);
    // What it takes of memory: the codes, until all are decoded, and the
    // text's room.
    std::uint64_t Held() const { return FCoded.size() + FText.size(); }
    // The whole text, decoded to its end.
    std::string Whole() &&;

private:
    // Room in the text for `length` bytes more, within its size.
    void Room(std::size_t length);
    static constexpr std::size_t MinRoom = 64 << 10;

    const TWords& FWords;
    std::string FCoded;     // what is left to decode: none once all is
    std::size_t FUsed = 0;  // of FCoded
    std::size_t FSize;
    std::string FText;    // decoded up to FAt, and room after it
    std::size_t FAt = 0;  // of FText, decoded
    bool FAfterWord = false;
};

}  // namespace Varnel::PageWords
