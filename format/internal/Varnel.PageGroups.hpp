// The pages of a help file of version 4 on, kept in groups: the pages' text
// is alike from page to page, so that a group of them, compressed together,
// takes far less room than each page compressed alone, and the archive's
// directory lists a few groups instead of thousands of pages. The page table
// says which group holds which page, where in it and how long.
//
//   varnel-pages.idx     the page table (below)
//   varnel-pages/0 ...   the groups: each one Zstandard frame, stored in the
//                        archive as it is
//   varnel-pages/words   version 5: the list of words the groups are coded
//                        against (Varnel.PageWords), one Zstandard frame
//
// The table: "VARNELPG" (version 4: a group's frame holds its pages' text)
// or "VARNELPW" (version 5: it holds their text coded word by word), then the
// number of groups and of pages, for "VARNELPW" the size of the list of words
// once decompressed, then a record for each page in ascending byte order of
// its name: the name's length, the name, its group, its size; all LEB128. A
// group holds its pages one after the other, in the table's order; groups
// come in order, none empty.
#pragma once

#include "Varnel.PageWords.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Varnel::PageGroups {

constexpr std::string_view TableEntry = "varnel-pages.idx";
constexpr std::string_view GroupPrefix = "varnel-pages/";
constexpr std::string_view WordsEntry = "varnel-pages/words";
constexpr std::string_view TableMagic = "VARNELPG";
constexpr std::string_view WordsTableMagic = "VARNELPW";

// How the text of a group is kept in its frame.
enum class TCoding { Bytes, Words };

// The archive entry of group `group`.
std::string GroupEntry(std::uint32_t group);
// Whether `bytes` begin as a page table of either coding.
bool IsTable(std::string_view bytes);
// Whether the archive keeps `name` for the table, a group or the list of
// words: no page, picture or style sheet of a help file may have it.
bool IsReserved(std::string_view name);

// A page table that cannot be used, or a group that does not hold what the
// table says: the reason, without the file's name.
class EPageGroupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TGroupedPage {
    std::string_view Name;  // into the table's bytes
    std::uint32_t Group;
    std::uint64_t Offset;  // in the group, once decompressed
    std::uint64_t Size;
};

class TPageTable {
public:
    // Raises EPageGroupError for a table out of order or out of bounds: no
    // page larger than `maxPage` bytes, no group larger than `maxGroup`.
    TPageTable(std::string bytes, std::uint64_t maxPage, std::uint64_t maxGroup);
    TPageTable(TPageTable&&) noexcept;
    TPageTable& operator=(TPageTable&&) noexcept;
    TPageTable(const TPageTable&) = delete;
    TPageTable& operator=(const TPageTable&) = delete;

    // In the table's order, which is the order of names.
    const std::vector<TGroupedPage>& Pages() const { return FPages; }
    const TGroupedPage* Find(std::string_view name) const;
    std::uint32_t Groups() const { return static_cast<std::uint32_t>(FGroupSizes.size()); }
    std::uint64_t GroupSize(std::uint32_t group) const { return FGroupSizes[group]; }
    TCoding Coding() const { return FCoding; }
    // The list of words' size once decompressed; 0 for groups of bytes.
    std::uint64_t WordsSize() const { return FWordsSize; }

private:
    std::string FBytes;
    std::vector<TGroupedPage> FPages;
    std::vector<std::uint64_t> FGroupSizes;
    TCoding FCoding = TCoding::Bytes;
    std::uint64_t FWordsSize = 0;
};

// The most a group of `size` bytes takes compressed, in either coding: more
// is a damaged file.
std::uint64_t CompressedBound(std::uint64_t size);

// A group's pages (or the list of words), decompressed and, with `words`,
// decoded: exactly `size` bytes, or EPageGroupError.
std::string Decompress(std::string_view group, std::uint64_t size, const PageWords::TWords* words = nullptr);

// The same, a group coded word by word decoded only as far as its pages are
// read (PageWords::TDecoding); decompressed when made, where a damaged frame
// is refused. Of no more use once it has raised EPageGroupError.
class TGroupText {
public:
    TGroupText(std::string_view group, std::uint64_t size, const PageWords::TWords* words);
    TGroupText(TGroupText&&) noexcept;
    TGroupText& operator=(TGroupText&&) noexcept;
    ~TGroupText();

    // The text at least up to `end`, at most its size.
    std::string_view Through(std::uint64_t end);
    // What it takes of memory.
    std::uint64_t Held() const;
    // The whole text.
    std::string Whole() &&;

private:
    std::string FText;  // coded byte by byte
    std::unique_ptr<PageWords::TDecoding> FDecoding;
};

struct TGrouped {
    std::string Table;
    std::vector<std::string> Groups;  // compressed, group 0 first
    std::string Words;                // compressed; empty for groups of bytes
};

// The table and the groups of pages, the groups made as they are asked for,
// in order, each on one of the processors, a few for each ahead of the one
// asked for: what a large file's groups take together is never held at
// once. The bytes are those of Group.
class TGroupStream {
public:
    // `pages` names each page with its size, in any order; `read` gives its
    // text as the group that holds it is made (from several threads at once;
    // a text of another size is refused); with `runs`, the runs of all their
    // text, the groups are coded word by word. `runs` must outlive it.
    TGroupStream(std::vector<std::pair<std::string_view, std::uint64_t>> pages,
                 std::function<std::string(std::string_view name)> read, std::uint64_t target,
                 const PageWords::TRunCounts* runs);
    ~TGroupStream();

    const std::string& Table() const;
    // The list of words, compressed; empty for groups of bytes.
    std::string Words() const;
    std::size_t Groups() const;
    // The next group, compressed, group 0 first; raises EPageGroupError, or
    // what `read` raised, for the group it could not make.
    std::string Next();

private:
    struct TState;
    std::unique_ptr<TState> FState;
};

// How often each run occurs in `pages` (name and text), counted on every processor.
PageWords::TRunCounts RunsOf(const std::vector<std::pair<std::string_view, std::string_view>>& pages);

// The table and the groups of `pages` (name and text, in any order), each
// group about `target` bytes before compression; a larger page is a group of
// its own. Groups are coded and compressed on every processor at once; the
// result is the same bytes whatever their number.
TGrouped Group(std::vector<std::pair<std::string_view, std::string_view>> pages, std::uint64_t target,
               TCoding coding = TCoding::Bytes);

// The same bytes from pages not held at once: `pages` names each with its
// size, `read` gives its text as the group that holds it is coded (from
// several threads at once; a text of another size is refused), and `runs`
// counts the runs of all of them, for the words.
TGrouped Group(std::vector<std::pair<std::string_view, std::uint64_t>> pages,
               const std::function<std::string(std::string_view name)>& read, std::uint64_t target, TCoding coding,
               const PageWords::TSharedRunCounts& runs);

}  // namespace Varnel::PageGroups
