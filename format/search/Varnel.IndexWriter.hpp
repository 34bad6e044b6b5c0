// What the authoring tool's index builder collects, and how it writes it:
// pages, the words on them with their positions, and then the index's bytes
// in layout 2. A layout-1 index is read into one too.
#pragma once

#include "Varnel.SearchIndex.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Varnel::IndexWriter {

class TIndexWriter {
public:
    struct TPage {
        std::string Address, Title;
        std::uint32_t Words = 0, TitleWords = 0;
    };
    // A word and where it stands on the page, in words from its start.
    using TOccurrence = std::pair<std::uint32_t, std::uint32_t>;

    // `language`: a BCP 47 tag; its words get their stems where the stemmer knows it.
    explicit TIndexWriter(std::string_view language);

    // `text` begins with `title`; from any thread.
    static SearchIndex::TPageWords Split(const std::string& title, std::string_view text);
    void AddPage(const std::string& address, const std::string& title, const SearchIndex::TPageWords& words);
    // A page whose words are numbered already (Intern): `occurrences` in any order.
    void AddPage(TPage page, std::vector<TOccurrence>& occurrences);
    // The number of a word, given it the first time.
    std::uint32_t Intern(std::string_view word);

    // Raises ESearchIndexError if the index would outgrow its 32-bit offsets.
    // The writer holds no pages afterwards: what it collected is given up as
    // the index is written, so that both are not held at once.
    std::string Build();

private:
    // What a word's pages say of it, each page after the one before: the
    // distance from it, the occurrences, those in the title, then the
    // positions, each the distance from the one before (LEB128). A large
    // file's words stand at a hundred million places: as numbers of four
    // bytes, they took several times what the index takes, and in a string
    // a word, a third more again as the strings grew and what the heap made
    // of them. They go into chunks of a few large blocks instead: a word's
    // chunks grow with it, each beginning with where the next is.
    struct TWord {
        char* First = nullptr;
        char* Last = nullptr;                // the chunk being filled
        std::uint32_t Filled = 0, Room = 0;  // of the last chunk, after its link
        std::uint32_t LastPage = 0;
        bool Any = false;
    };
    class TChunks {
    public:
        void Append(TWord& word, std::string_view bytes);
        // A word's bytes, one after the other.
        static std::string Joined(const TWord& word);

    private:
        char* Take(std::size_t size);
        std::vector<std::unique_ptr<char[]>> FBlocks;
        std::size_t FFree = 0;  // left in the last block
    };
    // A section of the index written a piece at a time.
    class TBlocks {
    public:
        void Append(std::string_view bytes);
        std::size_t Size() const { return FSize; }
        // Appends it to `out`, each block given up once written.
        void MoveInto(std::string& out);

    private:
        std::vector<std::string> FBlocks;
        std::size_t FSize = 0;
    };
    // The word's postings and positions, its number of pages, and the best score it reaches.
    std::uint32_t Encode(const TWord& word, double average, TBlocks& postings, TBlocks& positions,
                         std::uint32_t& pages) const;

    std::string FLanguage;  // the stemmer's, or empty
    std::vector<TPage> FPages;
    struct TWordHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view word) const { return std::hash<std::string_view>()(word); }
    };
    std::unordered_map<std::string, std::uint32_t, TWordHash, std::equal_to<>> FIds;
    std::vector<std::string> FWords;
    std::vector<TWord> FPostings;
    TChunks FChunks;
};

}  // namespace Varnel::IndexWriter
