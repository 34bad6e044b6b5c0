// Reading a folder of sources or a built file into checkable entries, and
// writing a help file: reproducibly (fixed entry order, times and attributes)
// and atomically (a temporary file renamed over the target only when whole).
#pragma once

#include "Varnel.Checks.hpp"
#include "Varnel.HelpFile.hpp"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Varnel::Pack {

class EPackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reports how far a long step has come: `done` of `total` items.
using TProgress = std::function<void(const char* step, std::size_t done, std::size_t total)>;

// Every file below `folder`, named by its path relative to it with "/".
// Symbolic links, special files and files over the entry size limit become
// entries with a fault (reported by the checks), never followed or read.
// Raises EPackError when the folder itself cannot be read. With
// `pagesLater`, the pages are listed but not read: TFolderPages reads them.
std::vector<Checks::TEntry> ReadFolder(const std::string& folder, const TProgress& progress = {},
                                       bool pagesLater = false);

// The pages of a folder read one at a time, to be checked, indexed and
// counted for the list of words, and read once more to be packed: a large
// help file's pages are not all held at once. A page that is not what it
// was when it was checked is refused then.
class TFolderPages {
public:
    // `language` is the manifest's, for the stems of the search index.
    TFolderPages(const std::string& folder, std::string_view language);
    ~TFolderPages();

    // For Checks::Check.
    Checks::TPageStream Stream();
    // Once the pages are checked; the pages are not indexed again.
    std::string BuildSearchIndex();
    // A page checked before, read again; raises EPackError when it changed since.
    std::string ReadAgain(std::string_view name) const;

    // What WriteHelpFile groups the pages with.
    struct TState;
    const TState& State() const { return *FState; }

private:
    std::unique_ptr<TState> FState;
};

// Every entry of a built file; one that cannot be read carries its fault.
// With `pagesLater`, the pages are listed but not read: ArchivePages reads them.
std::vector<Checks::TEntry> ReadArchive(const HelpFile::TArchive& archive, const TProgress& progress = {},
                                        bool pagesLater = false);
// The pages of a built file read as they are checked (Checks::Check), a few
// at a time, for an archive that outlives the check.
Checks::TPageStream ArchivePages(const HelpFile::TArchive& archive);

// How the pages go into the archive: each page an entry of its own (every
// version), in groups (version 4; Varnel.PageGroups), or in groups coded word
// by word (version 5 on; Varnel.PageWords).
enum class TPageStorage { OneByOne, InGroups, InWordCodedGroups };
// How varnel pack stores the pages of a help file of manifest version `version`.
TPageStorage PageStorageOf(int version);

// The pages that go into one group, before it is compressed. Larger groups
// compress a little better, but a page is read by decompressing its whole
// group, and a search quotes fifteen pages from as many groups at each key.
// Above 256 KiB, where the compressor's settings for small inputs would make
// its level four times as slow for 0.5% less.
constexpr std::uint64_t PageGroupSize = std::uint64_t{384} << 10;

// Writes the entries and the search index to `path`: the manifest first, the
// others by name (with groups: the page table, the list of words, the groups), the search
// index last and stored uncompressed (so that the viewer loads it without
// inflating it). Raises EPackError; `path` is then as it was.
// With `folder`, the pages that the entries do not hold are read from it.
void WriteHelpFile(const std::string& path, const std::vector<Checks::TEntry>& entries, const std::string& searchIndex,
                   TPageStorage pages = TPageStorage::OneByOne, const TProgress& progress = {},
                   const TFolderPages* folder = nullptr);

}  // namespace Varnel::Pack
