// A built Varnel help file opened for reading, without Qt: its entries, its
// manifest (version 1 or 2) and its search index. What the viewer's contents,
// index and search panes, and the authoring tool's check, read.
//
// A viewer's use, in short:
//   THelpFile help(path);                       // EHelpFileError: not usable at all
//   help.Manifest().Contents / .Index            // empty for version 1: no pane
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

// The archive alone, nothing interpreted.
class TArchive {
public:
    // `path` in the system's bytes.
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
    std::string FPath;
    std::unique_ptr<zip, void (*)(zip*)> FZip;
};

class THelpFile {
public:
    // Opens the file and reads its manifest; raises EHelpFileError naming the
    // file and, for the manifest, the line where there is one.
    explicit THelpFile(const std::string& path);

    const TArchive& Archive() const { return FArchive; }
    const Manifest::TManifest& Manifest() const { return FManifest; }

    // The page address of a context number, if the manifest binds it.
    std::optional<std::string> AddressOf(std::int32_t context) const;

    // The search index, or nothing when the file has none. Raises
    // SearchIndex::ESearchIndexError when it is there but damaged: the caller
    // goes on without search.
    std::optional<SearchIndex::TSearchIndex> LoadSearchIndex() const;

private:
    TArchive FArchive;
    Manifest::TManifest FManifest;
};

}  // namespace Varnel::HelpFile
