// The manifest of a Varnel help file, `varnel.json` (see format/FORMAT.md):
// title, start page and context numbers (version 1), and with version 2 the
// contents tree and the keyword index. Page addresses are kept as written;
// whether they lead anywhere is for the checks to say.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Varnel::Manifest {

constexpr std::string_view ManifestEntry = "varnel.json";
// From version 3, the contents tree and the keyword index may each stand in
// an entry of their own, a JSON list as the manifest's key would hold, so
// that opening a help file reads only the small manifest.
constexpr std::string_view ContentsEntry = "varnel-contents.json";
constexpr std::string_view IndexEntry = "varnel-index.json";
// The newest manifest version this reader knows; a file that claims a newer one
// may hold data it would misread.
constexpr int NewestVersion = 6;
// No contents tree is deeper than this; a deeper one is a damaged or hostile file.
constexpr int MaxContentsDepth = 32;

// A manifest that cannot be used. `Line()` is where in the manifest the fault
// is, when a parser can tell (0 otherwise); `Entry()` the entry it is in.
class EManifestError : public std::runtime_error {
public:
    EManifestError(const std::string& message, int line = 0, std::string_view entry = ManifestEntry)
        : std::runtime_error(message), FLine(line), FEntry(entry)
    {
    }
    int Line() const { return FLine; }
    const std::string& Entry() const { return FEntry; }

private:
    int FLine;
    std::string FEntry;
};

struct TContentsEntry {
    std::string Title;
    std::string Address;  // empty for a heading that only groups its children
    std::vector<TContentsEntry> Children;
};

struct TIndexEntry {
    std::string Keyword;
    std::vector<std::string> Addresses;    // several: the user chooses one
    std::vector<TIndexEntry> SubKeywords;  // one level deep; never nested further
};

struct TManifest {
    int Version = 1;
    std::string Title;
    std::string Start;
    std::map<std::int32_t, std::string> Contexts;
    std::vector<TContentsEntry> Contents;  // empty in version 1
    std::vector<TIndexEntry> Index;        // empty in version 1
    std::string Language;                  // a BCP 47 tag, from version 3; empty: not said
    // From version 6: the help files that links leaving this one lead into,
    // by the folder they lead to from the top of this file ("../qtcore") to
    // the help file beside this one that holds it ("qtcore.varnel").
    std::map<std::string, std::string> Links;
};

// The help file a link leaving this one leads into, and the address there:
// "../qtcore/qobject.html#x" with "../qtcore" declared gives
// {"qtcore.varnel", "qobject.html#x"}. `outside` is the link resolved from the
// top of this file. Nothing when no declared folder holds it.
struct TLinkedAddress {
    std::string HelpFile;
    std::string Address;
};
std::optional<TLinkedAddress> LinkedAddress(const TManifest& manifest, std::string_view outside);

// Reads the manifest's bytes. Raises EManifestError naming what is wrong, with
// the JSON path of the value at fault ("contents[2].children[0].page") and
// its line.
// Version 1 manifests may carry any other keys, which are ignored, as they
// always were. Of two context keys that name one number ("5", "05"), the last
// in byte order binds it.
TManifest Parse(std::string_view json);

// What a help file needs to be shown at all: its title, start page and
// contexts, read as Parse reads them, the rest left unread (Version 1,
// Contents and Index empty). A context bound to an empty address is kept: it
// leads nowhere, and the viewer says so when it is asked for. Raises
// EManifestError when the file cannot be shown: the manifest does not parse,
// or its title, start or contexts are unusable.
TManifest ParseEssentials(std::string_view json);

// ParseEssentials but for the contexts, where they stand in the root object's
// one member "contexts": their text is left in `contexts`, a part of `json`,
// for ParseContexts (empty where the essentials hold them already). A large
// help file binds tens of thousands of contexts, and showing a page needs
// none of them. Raises as ParseEssentials does for any fault outside them.
TManifest ParseEssentials(std::string_view json, std::string_view& contexts);
// The contexts that ParseEssentials left in `contexts`, read as it reads
// them; raises EManifestError as it does, with the line in `json`.
std::map<std::int32_t, std::string> ParseContexts(std::string_view json, std::string_view contexts);

// A version-3 manifest's contents tree and keyword index from their entries
// of their own, where the file has them: `read` gives an entry's text, or
// nothing for an entry the file does not have. Raises EManifestError naming
// the entry, with the JSON path from the list ("[2].children[0].page") and
// its line, or when the manifest holds the same part as well.
void ReadParts(TManifest& manifest, const std::function<std::optional<std::string>(std::string_view entry)>& read);

// The line in a manifest that parses where the value at `path` (as the
// messages spell it, "contents[2].children[0].page") begins; for a value that
// is not there, the line of the nearest value that holds it.
int LineOf(std::string_view json, std::string_view path);

// LineOf for many paths in one manifest, in time linear in its size however
// many are asked. Keeps `json` in view.
class TLineFinder {
public:
    explicit TLineFinder(std::string_view json);
    ~TLineFinder();
    TLineFinder(const TLineFinder&) = delete;
    TLineFinder& operator=(const TLineFinder&) = delete;

    int LineOf(std::string_view path);

private:
    class TWalk;
    std::unique_ptr<TWalk> FWalk;
};

// A page address split into its parts: `frame?page#place`, each but `Page`
// optional.
struct TAddress {
    std::string Frame;
    std::string Page;
    std::string Place;
};
TAddress SplitAddress(std::string_view address);

}  // namespace Varnel::Manifest
