// Where the search index keeps what, layout 2 (format/FORMAT.md, "Layout"):
// the header's fields, the sections in their order, a page's record, the
// sizes of the blocks, and the bytes' own reading and writing. The one place
// that knows these numbers, for the writer, the reader and the checks.
#pragma once

#include "Varnel.BitCoding.hpp"
#include "Varnel.SearchIndex.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace Varnel::SearchLayout {

constexpr char Magic[8] = {'V', 'A', 'R', 'N', 'E', 'L', 'S', 'I'};
constexpr std::size_t HeaderSize = 64;

// Where the header keeps what, in bytes from the start of the index.
enum THeaderField : std::size_t {
    AtVersion = 8,
    AtPages = 12,
    AtWords = 16,
    AtStems = 20,
    AtSize = 24,
    AtLanguage = 28,
    // Where each section begins, from the start of the index, in the order of TSection.
    AtSections = 32,
    AtReserved = 60,
};

// The sections, in the order they follow the header.
enum TSection : std::size_t {
    StringsSection,
    PagesSection,
    WordsSection,
    StemsSection,
    TitlesSection,
    PostingsSection,
    PositionsSection,
    SectionCount,
};
static_assert(AtSections + 4 * SectionCount == AtReserved);

// A page's record in the pages section: where its address and its title lie
// in the strings (an offset, then a length), and its counts of words.
enum TPageField : std::size_t {
    AtAddress = 0,
    AtTitle = 8,
    AtPageWords = 16,
    AtTitleWords = 20,
    PageRecordSize = 24,
};

// Postings are packed in blocks of this many, each with the best score a
// page in it reaches, so that a query passes over blocks that cannot make its
// best pages.
constexpr std::uint32_t BlockSize = 128;
// The keys of the sorted tables (words, stems, titles) are front coded in
// blocks of this many; a lookup searches the blocks' first keys, then reads one.
constexpr std::uint32_t KeysPerBlock = 16;
// No key of a sorted table is longer: a title's key keeps its first words.
constexpr std::size_t MaxKeyBytes = 1024;

// No page: the end of a list of pages.
constexpr std::uint32_t End = std::numeric_limits<std::uint32_t>::max();

[[noreturn]] inline void Damaged(const std::string& why)
{
    throw SearchIndex::ESearchIndexError("The search index is damaged: " + why);
}

inline void PutU32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

inline void PutU32At(std::string& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::uint32_t GetU32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// A LEB128 count at the front of `in`, taken from it; the index is damaged
// where it is above `limit`.
inline std::uint32_t Count(std::string_view& in, std::uint64_t limit, const char* what)
{
    const std::uint64_t value = BitCoding::GetVarint(in);
    if (value > limit)
        Damaged(std::string(what) + " is out of range");
    return static_cast<std::uint32_t>(value);
}

bool IsUtf8(std::string_view text);

// The normal forms of a text's words, one blank between them, at most
// MaxKeyBytes: a title's key in the titles table, and how what is typed is
// compared with it.
std::string TitleKey(std::string_view text);

}  // namespace Varnel::SearchLayout
