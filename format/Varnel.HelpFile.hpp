// A built Varnel help file opened for reading, without Qt: its entries, its
// manifest (version 1 or 2) and its search index. What the viewer's contents,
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
//       TSnippet s = MakeSnippet(Page::Scan(help.Archive().Read(std::string(page.Address))).Text, r);
//   }
#pragma once

#include "Varnel.Manifest.hpp"
#include "Varnel.SearchIndex.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct zip;

namespace Varnel::HelpFile {

// No page, style sheet or picture comes near this; a larger entry is a damaged
// or hostile file, and reading it would only exhaust memory. (The search
// index, built by the tool, has a limit of its own.)
constexpr std::uint64_t MaxEntrySize = std::uint64_t{16} << 20;

// A file that cannot be read: missing, not an archive, an entry that is
// damaged or too large, or (from THelpFile) a manifest that cannot be used.
class EHelpFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The archive library's words for one of its error codes, for every message
// about a help file it could not open or write.
std::string ZipErrorText(int code);

// The archive alone, nothing interpreted.
class TArchive {
public:
    // `path` in the system's bytes. Raises EHelpFileError when it cannot be
    // read, or when two entries have one name: a reader would see only one of
    // them, while another reader might take the other.
    explicit TArchive(const std::string& path);
    ~TArchive();
    TArchive(const TArchive&) = delete;
    TArchive& operator=(const TArchive&) = delete;

    const std::string& Path() const { return FPath; }
    // Entry names in archive order, directories included as stored.
    std::vector<std::string> Entries() const;
    bool Contains(std::string_view entry) const;
    std::uint64_t SizeOf(std::string_view entry) const;
    // The whole entry; raises EHelpFileError when it is missing, larger than
    // `limit`, or its data is damaged.
    std::string Read(std::string_view entry, std::uint64_t limit = MaxEntrySize) const;

private:
    // The entry of that name, or -1.
    std::int64_t IndexOf(std::string_view entry) const;

    std::string FPath;
    std::unique_ptr<zip, void (*)(zip*)> FZip;
    std::unordered_map<std::string, std::uint64_t> FIndex;  // entry names, as every lookup spells them
};

// How much of the manifest opening a help file reads.
enum class TOpen {
    // All of it: any fault in it refuses the file (the authoring tool).
    Whole,
    // What showing pages needs (Manifest::ParseEssentials), the rest on first
    // use: a viewer shows the pages of a file whose contents or index it
    // refuses, and shows them sooner.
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
    // The page address of a context number, if the manifest binds it.
    std::optional<std::string> AddressOf(std::int32_t context) const;

    // The whole manifest, version-2 contents and keyword index included. Opened
    // for its essentials, the file reads the rest now, and raises
    // EHelpFileError, every time, when it refuses it.
    const Manifest::TManifest& Manifest() const;

    // The search index, or nothing when the file has none. Raises
    // SearchIndex::ESearchIndexError when it is there but damaged: the caller
    // goes on without search.
    std::optional<SearchIndex::TSearchIndex> LoadSearchIndex() const;

private:
    const Manifest::TManifest& Essentials() const { return FManifest ? *FManifest : FEssentials; }

    TArchive FArchive;
    Manifest::TManifest FEssentials;    // opened for its essentials: what they read
    mutable std::string FManifestText;  // until the rest is read
    mutable std::optional<Manifest::TManifest> FManifest;
    mutable std::string FManifestFault;  // why the rest was refused
};

}  // namespace Varnel::HelpFile
