// A built Varnel help file opened for reading, without Qt: its entries, its
// manifest (versions 1 to 6, with a version-3 file's contents and index where
// they stand in entries of their own) and its search index. What the viewer's contents,
// index and search panes, and the authoring tool's check, read.
//
// A viewer's use, in short:
//   THelpFile help(path, TOpen::Essentials);     // EHelpFileError: not usable at all
//   help.Title(), help.Start(), help.AddressOf(context)
//   help.Manifest().Contents / .Index            // empty for version 1: no pane;
//                                                // EHelpFileError: the pages show without
//   std::optional<TSearchIndex> search;
//   try { search = help.LoadSearchIndex(); }     // nullopt: the file has none
//   catch (const ESearchIndexError& e) { ... }   // damaged: say so, no search
//   for (const TResult& r : search->Search(query)) {   // may raise ESearchIndexError too
//       TPageInfo page = search->Page(r.Page);        // address and title
//       auto snippet = Snippets::MakeSnippet(Page::Scan(help.Archive().Read(std::string(page.Address))).Text, r);
//   }
#pragma once

#include "Varnel.Manifest.hpp"
#include "Varnel.SearchIndex.hpp"

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct zip;

namespace Varnel::PageGroups {
class TPageTable;
struct TGroupedPage;
class TGroupText;
}  // namespace Varnel::PageGroups
namespace Varnel::PageWords {
class TWords;
}

namespace Varnel::HelpFile {

// No page, style sheet or picture comes near this; a larger entry is a damaged
// or hostile file, and reading it would only exhaust memory. (The search
// index, built by the tool, has a limit of its own.)
constexpr std::uint64_t MaxEntrySize = std::uint64_t{16} << 20;

// What a file's entries may unpack to in all, pages in their groups counted
// as the page table gives them: 256 times the file's own size (the pages of
// real help files take a fifth of that, or less), and 64 MiB whatever its
// size. Beyond it, a small file would make a reader of all its pages (the
// authoring tool's check) unpack gigabytes.
constexpr std::uint64_t UnpackedPerFileByte = 256;
constexpr std::uint64_t MinUnpackedLimit = std::uint64_t{64} << 20;
constexpr std::uint64_t UnpackedLimit(std::uint64_t fileSize)
{
    return fileSize > MinUnpackedLimit / UnpackedPerFileByte ? fileSize * UnpackedPerFileByte : MinUnpackedLimit;
}

// Marks a message pattern that the viewer shows in the reader's language: the
// pattern itself, found by the viewer's translation tool under `context`.
#define VARNEL_TRANSLATABLE(context, pattern) pattern

// A file that cannot be read: missing, not an archive, an entry that is
// damaged or too large, or (from THelpFile) a manifest that cannot be used.
// The message is a pattern with %1, %2... filled in, in English; the viewer
// fills the pattern in the reader's language.
class EHelpFileError : public std::runtime_error {
public:
    EHelpFileError(const char* pattern, std::vector<std::string> arguments);

    // A pattern marked with VARNEL_TRANSLATABLE("Varnel::HelpFile", ...).
    const char* Pattern() const { return FPattern; }
    const std::vector<std::string>& Arguments() const { return FArguments; }

private:
    const char* FPattern;
    std::vector<std::string> FArguments;
};

// The archive library's words for one of its error codes, for every message
// about a help file it could not open or write.
std::string ZipErrorText(int code);

// The archive's entries, wherever they are kept: on their own, or (pages of
// files of version 4 on) in groups, which the entries hide. Its reads may
// come from several threads at once.
class TArchive {
public:
    // `path` in the system's bytes. Raises EHelpFileError when it cannot be
    // read, or when two entries have one name: a reader would see only one of
    // them, while another reader might take the other. The page table of a
    // file of version 4 on is read when a page is first asked for (or by
    // ReadPages): a damaged one, one that names a group the archive lacks or
    // a page that is also an entry of its own, refuses the pages then.
    explicit TArchive(const std::string& path);
    ~TArchive();
    TArchive(const TArchive&) = delete;
    TArchive& operator=(const TArchive&) = delete;

    const std::string& Path() const { return FPath; }
    // Entry names in archive order, directories included as stored, then
    // the pages kept in groups; raises EHelpFileError for a page table refused.
    std::vector<std::string> Entries() const;
    // Neither raises: a page of a page table refused is not there.
    bool Contains(std::string_view entry) const;
    std::uint64_t SizeOf(std::string_view entry) const;
    // Whether the file keeps its pages in groups (version 4 on).
    bool InGroups() const { return FGrouped; }
    // Reads the page table now, if the file has one; raises EHelpFileError
    // when it is refused.
    void ReadPages() const;
    // The whole entry; raises EHelpFileError when it is missing, larger than
    // `limit`, or its data is damaged, or for a page, when the page table is
    // refused.
    std::string Read(std::string_view entry, std::uint64_t limit = MaxEntrySize) const;
    // A stored (uncompressed) entry's bytes where they lie in the file, mapped
    // and kept by the pointer returned with them; nothing when the entry is
    // compressed, or where the archive cannot say where its bytes lie, which
    // the caller then reads.
    std::optional<std::pair<std::shared_ptr<const void>, std::string_view>> Mapped(std::string_view entry,
                                                                                   std::uint64_t limit) const;

private:
    // The entry of that name, or -1.
    std::int64_t IndexOf(std::string_view entry) const;
    // The page table, read once on first need; raises EHelpFileError, every
    // time, for one refused. Never called with the lock held.
    const PageGroups::TPageTable& Pages() const;
    // The page of that name, or nothing (also for a page table refused).
    const PageGroups::TGroupedPage* FindPage(std::string_view entry) const;
    // The lock held.
    void ReadPageTable() const;
    // The page table, a group or the list of words, which the entries hide.
    bool Hidden(std::string_view entry) const;
    // The archive's own reading and mapping of an entry, groups left aside, or
    // of its `first` bytes; the lock held.
    std::string ReadStored(const std::string& name, std::uint64_t limit,
                           std::uint64_t first = std::numeric_limits<std::uint64_t>::max()) const;
    std::optional<std::pair<std::shared_ptr<const void>, std::string_view>> MappedStored(const std::string& name,
                                                                                         std::uint64_t limit) const;
    // A page kept in a group, from a group kept open or from its group
    // opened now; the lock held.
    std::string ReadGrouped(const PageGroups::TGroupedPage& page) const;
    // A group, or the list of words, decompressed to `size` bytes and
    // decoded with `words`; the lock held.
    std::string ReadFrame(const std::string& entry, std::uint64_t size, const PageWords::TWords* words) const;
    [[noreturn]] void RefuseRead(const std::string& name, const std::string& why) const;

    // Refuses a file whose entries would unpack to more than UnpackedLimit.
    void CheckUnpackedSize() const;

    std::string FPath;
    std::unique_ptr<zip, void (*)(zip*)> FZip;
    int FFile = -1;  // ours, beside the archive library's, for mappings
    std::uint64_t FFileSize = 0;
    mutable std::mutex FLock;                               // the archive library's state is not for two threads
    std::unordered_map<std::string, std::uint64_t> FIndex;  // entry names, as every lookup spells them
    bool FGrouped = false;                                  // a file's of version 4 on has a page table
    mutable std::once_flag FPagesRead;
    mutable std::unique_ptr<PageGroups::TPageTable> FPages;
    mutable std::optional<EHelpFileError> FPagesFault;
    mutable std::unique_ptr<PageWords::TWords> FWords;  // a version-5 file's, read with its first group
    // A page's neighbours are read soon after it (its links, the next page
    // in the contents), and a search reads the pages of its hits for their
    // snippets, and mostly the same pages again as the query grows: the
    // groups last opened are kept, the most recent first: sixteen of varnel
    // pack's size, fewer of a file's larger ones, so that a file cannot make
    // a reader hold more than the bytes given here (besides the group just
    // read).
    static constexpr std::size_t OpenGroupsKept = 16;
    static constexpr std::uint64_t OpenGroupsBytes = std::uint64_t{8} << 20;
    mutable std::vector<std::pair<std::uint32_t, PageGroups::TGroupText>> FOpenGroups;
};

// How much of the manifest opening a help file reads.
enum class TOpen {
    // All of it, and the page table: any fault in them refuses the file (the
    // authoring tool).
    Whole,
    // What showing pages needs (Manifest::ParseEssentials), the rest on first
    // use: a viewer shows the pages of a file whose contents or index it
    // refuses, and shows them sooner. A file of version 4 on reads its page
    // table, and finds its start page, when it first reads a page.
    Essentials,
};

class THelpFile {
public:
    // Opens the file and reads as much of its manifest as `open` says; raises
    // EHelpFileError naming the file and, for the manifest, the line where
    // there is one.
    explicit THelpFile(const std::string& path, TOpen open = TOpen::Whole);

    const TArchive& Archive() const { return FArchive; }
    const std::string& Title() const { return Essentials().Title; }
    const std::string& Start() const { return Essentials().Start; }
    // The page address of a context number, if the manifest binds it. Opened
    // for its essentials, the file reads its contexts when first asked, and
    // raises EHelpFileError, every time, when it refuses them.
    std::optional<std::string> AddressOf(std::int32_t context) const;

    // The whole manifest, version-2 contents and keyword index included. Opened
    // for its essentials, the file reads the rest now, and raises
    // EHelpFileError, every time, when it refuses it.
    const Manifest::TManifest& Manifest() const;

    // The search index, or nothing when the file has none; read in place
    // where the file stores it uncompressed, as varnel pack does. Raises
    // SearchIndex::ESearchIndexError when it is there but damaged: the caller
    // goes on without search.
    std::optional<SearchIndex::TSearchIndex> LoadSearchIndex() const;

private:
    const Manifest::TManifest& Essentials() const { return FManifest ? *FManifest : FEssentials; }
    // The contents tree and keyword index a version-3 file keeps in entries of their own.
    void ReadParts(Manifest::TManifest& manifest) const;

    TArchive FArchive;
    mutable Manifest::TManifest FEssentials;  // opened for its essentials: what they read
    mutable std::string FManifestText;        // until the rest and the contexts are read
    // Where the contexts stand in the text, until they are read.
    mutable std::optional<std::pair<std::size_t, std::size_t>> FContextsAt;
    mutable std::optional<EHelpFileError> FContextsFault;
    mutable std::optional<Manifest::TManifest> FManifest;
    mutable std::optional<EHelpFileError> FManifestFault;  // why the rest was refused
};

}  // namespace Varnel::HelpFile
