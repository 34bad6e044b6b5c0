/*
 * Checks the entries of a help file, either as sources or as a built file, and collects problems
 * with their severity, entry and line. Each Check call makes one TChecker, whose Run scans the
 * pages first, because the manifest's addresses and the pages' links are held against the anchors
 * found there. The manifest then gives the roots and the pages give the links from which
 * reachability is worked out; a built file's search index is compared last. Resolve turns a
 * written link into an entry name, and NameFault and IsPage decide which names are accepted and
 * which count as pages.
 */
#include "Varnel.Checks.hpp"

#include "Varnel.HelpFile.hpp"
#include "Varnel.Messages.hpp"
#include "Varnel.PageBounds.hpp"
#include "Varnel.PageGroups.hpp"
#include "Varnel.Parallel.hpp"
#include "Varnel.SearchIndex.hpp"

#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace Varnel::Checks {

namespace {

using Messages::Quoted;

// CheckCss looks a property up here after lowering its case, so names must be written in lower
// case. The search goes through the list one by one and does not depend on its order. A property
// not listed draws a warning, not an error.
constexpr auto RenderedCss = std::to_array<std::string_view>({"background",
                                                              "background-color",
                                                              "background-image",
                                                              "border",
                                                              "border-collapse",
                                                              "border-color",
                                                              "border-style",
                                                              "border-width",
                                                              "color",
                                                              "float",
                                                              "font",
                                                              "font-family",
                                                              "font-size",
                                                              "font-style",
                                                              "font-variant",
                                                              "font-weight",
                                                              "height",
                                                              "letter-spacing",
                                                              "line-height",
                                                              "list-style",
                                                              "list-style-type",
                                                              "margin",
                                                              "margin-bottom",
                                                              "margin-left",
                                                              "margin-right",
                                                              "margin-top",
                                                              "padding",
                                                              "padding-bottom",
                                                              "padding-left",
                                                              "padding-right",
                                                              "padding-top",
                                                              "page-break-after",
                                                              "page-break-before",
                                                              "text-align",
                                                              "text-decoration",
                                                              "text-indent",
                                                              "text-transform",
                                                              "vertical-align",
                                                              "white-space",
                                                              "width",
                                                              "word-spacing"});

// ASCII letters alone, whatever the locale, so the bytes of longer UTF-8 characters pass unchanged
// and a text keeps its length. CheckCssUrls relies on that length.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerCase(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

// The result is a view into the same characters: nothing is copied, and it must not outlive them.
std::string_view Trim(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

int LineAt(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// The line of the first byte that is not UTF-8, or 0.
int InvalidUtf8Line(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        // U8_NEXT moves i past what it reads, so the start of the sequence is kept for the line
        // number.
        const std::int32_t at = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return LineAt(text, static_cast<std::size_t>(at));
    }
    return 0;
}

std::string Directory(const std::string& entry)
{
    // The slash stays on, so that a relative path can be appended directly: "a/b/c.html" gives
    // "a/b/", and an entry at the top gives an empty string.
    const auto slash = entry.rfind('/');
    return slash == std::string::npos ? std::string() : entry.substr(0, slash + 1);
}

}  // namespace

// Works on text alone and does not ask whether the entry exists; callers do that with Find. From
// "guide/a.html", the link "../img/x%20y.png#top" gives the entry "img/x y.png" and the place
// "top". Callers must look at Fault, External and Outside before they use Entry, which stays empty
// on a fault and for an external link.
TTarget Resolve(const std::string& from, std::string_view written)
{
    TTarget target;
    const std::string_view link = Trim(written);
    // A colon after one of these belongs to the path, query or fragment: "a/b:c.html" has no
    // scheme. Without any of them stop is npos, and the first colon counts.
    const auto stop = link.find_first_of("/?#");
    if (const auto colon = link.find(':'); colon != std::string_view::npos && colon > 0 && colon < stop) {
        const std::string scheme = LowerCase(link.substr(0, colon));
        // A colon after other characters, such as a space, starts no scheme, and the link goes on
        // as a path. A drive letter does look like one: "C:" is reported as the unknown scheme
        // "c:".
        const bool isScheme = std::all_of(scheme.begin(), scheme.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        });
        if (isScheme && (scheme == "http" || scheme == "https" || scheme == "mailto")) {
            target.External = true;
            return target;
        }
        if (isScheme) {
            target.Fault = "uses " + Quoted(scheme + ":") +
                           ", which the viewer does not open (only http, https and mailto lead outside the help file)";
            target.UnknownScheme = true;
            return target;
        }
    }
    // Tested on the whole link, before anything is cut off or decoded, so a backslash in the
    // fragment is a fault too, while an escaped one is not seen here.
    if (link.find('\\') != std::string_view::npos) {
        target.Fault = "has a backslash; paths inside the help file use \"/\"";
        return target;
    }
    if (!link.empty() && link.front() == '/') {
        target.Fault = "is an absolute path; links inside the help file are relative";
        return target;
    }
    std::string_view path = link;
    // The fragment is cut before the query, so a "?" after the "#" stays part of the place. The
    // place is kept as written; escapes are decoded in the path alone.
    if (const auto hash = path.find('#'); hash != std::string_view::npos) {
        target.Place = std::string(path.substr(hash + 1));
        path = path.substr(0, hash);
    }
    if (const auto question = path.find('?'); question != std::string_view::npos)
        path = path.substr(0, question);
    // "#top", "?x" and an empty link all mean the page they stand on.
    if (path.empty()) {
        target.Entry = from;
        return target;
    }
    // Decoding comes before the split into parts, so an escaped slash separates parts and an
    // escaped ".." climbs like a plain one. Splitting first would let both through as ordinary
    // names.
    std::string decoded;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            decoded.push_back(path[i]);
            continue;
        }
        const auto hex = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : (Lower(c) >= 'a' && Lower(c) <= 'f' ? Lower(c) - 'a' + 10 : -1);
        };
        // Two hex digits must follow: "%41" is "A", while "50%" and "a%4" are faults. The length
        // is tested first, so that neither digit is read past the end.
        if (i + 2 >= path.size() + 0 || hex(path[i + 1]) < 0 || hex(path[i + 2]) < 0) {
            target.Fault = "has a \"%\" that starts no escape";
            return target;
        }
        decoded.push_back(static_cast<char>(hex(path[i + 1]) * 16 + hex(path[i + 2])));
        i += 2;
    }
    std::vector<std::string> parts;
    std::size_t ups = 0;  // ".." parts past the top
    const std::string joined = Directory(from) + decoded;
    std::size_t start = 0;
    // Runs one step past the last character, so that the last part is closed without a slash after
    // it. Empty and "." parts drop out, which makes "a//b" and "a/./b" the same entry as "a/b".
    for (std::size_t i = 0; i <= joined.size(); ++i) {
        if (i < joined.size() && joined[i] != '/')
            continue;
        const std::string part = joined.substr(start, i - start);
        start = i + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // With nothing left to take away, the step is counted instead of dropped; dropping it
            // would turn a link out of the file into one inside it.
            if (parts.empty())
                ++ups;
            else
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    // The steps past the top go back in front: from "a.html", "../../b.html" keeps that very form.
    // CheckReference hands it to Manifest::LinkedAddress to find a declared help file.
    target.Outside = ups > 0;
    for (std::size_t i = 0; i < ups; ++i)
        target.Entry += i == 0 ? ".." : "/..";
    for (const std::string& part : parts)
        target.Entry += (target.Entry.empty() ? "" : "/") + part;
    return target;
}

namespace {

// Holds the state of a single run. It points at the caller's entries instead of copying them, so
// they must outlive it, and Run moves the findings out, so it is called once.
class TChecker {
public:
    TChecker(const std::vector<TEntry>& entries, TMode mode, std::map<std::string, Page::TScan> scanned,
             const TPageStream* pages = nullptr)
        : FMode(mode), FStream(pages), FScanned(std::move(scanned))
    {
        // emplace leaves the name's first entry in place, so the later ones are known by name
        // alone and their contents are not checked.
        for (const TEntry& entry : entries)
            if (!FEntries.emplace(entry.Name, &entry).second)
                FRepeated.insert(entry.Name);
        // The index a built file holds is compared with the one its pages
        // make, built as they are scanned: their text is not kept for it.
        if (FMode == TMode::Built && Find(std::string(SearchIndex::SearchEntry)))
            FRebuild = true;
    }

    // The order of the steps matters. ScanPages fills the anchors that CheckManifest and CheckPage
    // look up; CheckManifest sets the manifest that CheckReservedNames and CheckReference ask;
    // CheckPage gathers the links that CheckReachable follows. CheckSearchIndex needs the index
    // that ScanPages fed.
    TFindings Run()
    {
        CheckEntries();
        ScanPages();
        CheckManifest();
        CheckReservedNames();
        for (const auto& [name, entry] : FEntries)
            if (IsPage(name))
                CheckPage(name);
        // An entry with a fault was reported by CheckEntries and is passed over. A sheet beyond
        // the limits still has its rules checked, so one run reports both.
        for (const auto& [name, entry] : FEntries)
            if (LowerCase(name).ends_with(".css") && entry->Fault.empty()) {
                if (const auto why = PageBounds::StyleSheetBeyondLimits(entry->Data))
                    Report(TSeverity::Error, name, 0, "the viewer does not use this style sheet: " + *why);
                CheckCss(name, entry->Data, 1, false);
            }
        CheckReachable();
        if (FMode == TMode::Built)
            CheckSearchIndex();
        return std::move(FFindings);
    }

private:
    void Report(TSeverity severity, const std::string& file, int line, const std::string& message,
                std::string kind = {})
    {
        FFindings.Problems.push_back({severity, file, line, message, std::move(kind)});
    }

    void CheckEntries()
    {
        // Repeated names come from their own set, since FEntries holds each name once. A name with
        // three entries is reported once.
        for (const std::string& name : FRepeated)
            Report(TSeverity::Error, name, 0, "more than one entry has this name; a reader sees only one of them");
        for (const auto& [name, entry] : FEntries) {
            // One report an entry from this chain, the name first, so an entry with a bad name is
            // not also called too large. The search index is exempt from the size limit.
            if (const std::string fault = NameFault(name); !fault.empty())
                Report(TSeverity::Error, name, 0, "the entry name leads outside the help file: " + fault);
            else if (!entry->Fault.empty())
                Report(TSeverity::Error, name, 0, entry->Fault);
            else if (entry->Data.size() > HelpFile::MaxEntrySize && name != SearchIndex::SearchEntry)
                Report(TSeverity::Error, name, 0,
                       "is larger than the " + std::to_string(HelpFile::MaxEntrySize) + " bytes an entry may have");
            // Stands apart from the chain above, so it is reported beside any fault found there.
            if (FMode == TMode::Sources && name == SearchIndex::SearchEntry)
                Report(TSeverity::Error, name, 0,
                       "is the name of the search index, which varnel pack builds; no source may have it");
        }
    }

    // The name as FEntries keeps it, of an entry there is.
    const std::string* Key(const std::string& name) const { return &FEntries.find(name)->first; }

    const TEntry* Find(const std::string& name) const
    {
        // An entry with a fault counts as missing, so callers may use Data of what they get. To
        // tell the two cases apart, ask FEntries itself, as CheckManifest does.
        const auto found = FEntries.find(name);
        return found == FEntries.end() || !found->second->Fault.empty() ? nullptr : found->second;
    }

    // Why a manifest address leads nowhere, or empty. Addresses in the
    // manifest are taken from the top of the archive.
    std::string AddressFault(const std::string& address)
    {
        // An address can name a page, a place in it, and a frame page. The frame goes to the front
        // of the list, so its fault is the one returned when both are wrong.
        const Manifest::TAddress parts = Manifest::SplitAddress(address);
        std::vector<std::string> pages{parts.Page};
        if (!parts.Frame.empty())
            pages.insert(pages.begin(), parts.Frame);
        for (const std::string& page : pages) {
            if (!Find(page))
                return "there is no page " + Quoted(page);
            if (!IsPage(page))
                return Quoted(page) + " is not a page";
        }
        if (!parts.Place.empty()) {
            // A page that could not be read or decoded has no scan, and that was reported already,
            // so its anchors are not held against the address.
            const auto scan = FFindings.Pages.find(parts.Page);
            if (scan != FFindings.Pages.end() && !scan->second.Anchors.contains(parts.Place))
                return Quoted(parts.Page) + " has no element with the id or name " + Quoted(parts.Place);
        }
        // An address that holds also makes its pages roots for CheckReachable. Key needs an entry
        // that exists, which the loop above has made sure of.
        FRoots.push_back(Key(parts.Page));
        if (!parts.Frame.empty())
            FRoots.push_back(Key(parts.Frame));
        return {};
    }

    // Where the manifest's addresses are written: varnel.json, or the entry
    // of its own that a version-3 file keeps a part in.
    struct TSource {
        // The name that problems are reported under.
        std::string Entry;
        // Borrowed from FManifestLines or FPartLines, which live as long as the checker.
        Manifest::TLineFinder* Lines;
    };

    void CheckAddress(const TSource& source, const std::string& where, const std::string& address)
    {
        // `where` is the path of the value, such as "contents[0].children[2].page". It serves both
        // to find the line and to tell the reader which value is meant.
        if (const std::string fault = AddressFault(address); !fault.empty())
            Report(TSeverity::Error, source.Entry, source.Lines->LineOf(where),
                   Quoted(where) + " leads to " + Quoted(address) + ", but " + fault);
    }

    void CheckContents(const TSource& source, const std::vector<Manifest::TContentsEntry>& entries,
                       const std::string& path)
    {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string at = path + "[" + std::to_string(i) + "]";
            // An entry may have no address; its children are still checked.
            if (!entries[i].Address.empty())
                CheckAddress(source, at + ".page", entries[i].Address);
            CheckContents(source, entries[i].Children, at + ".children");
        }
    }

    void CheckIndex(const TSource& source, const std::vector<Manifest::TIndexEntry>& entries, const std::string& path)
    {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string at = path + "[" + std::to_string(i) + "]";
            // A keyword can lead to several pages, and each address is reported by its own number,
            // as in "index[1].pages[0]". Keywords below it continue the path:
            // "index[1].sub[0].pages[0]".
            for (std::size_t p = 0; p < entries[i].Addresses.size(); ++p)
                CheckAddress(source, at + ".pages[" + std::to_string(p) + "]", entries[i].Addresses[p]);
            CheckIndex(source, entries[i].SubKeywords, at + ".sub");
        }
    }

    // The source of a part the manifest may hold or leave to an entry of its own.
    TSource PartSource(std::string_view entry)
    {
        // Before version 3, or when there is no usable entry of that name, the part is taken to be
        // in the manifest itself. Both the parsed manifest and FManifestLines must be set by now.
        const TEntry* own = FFindings.Manifest->Version >= 3 ? Find(std::string(entry)) : nullptr;
        if (!own)
            return {std::string(Manifest::ManifestEntry), &*FManifestLines};
        // try_emplace makes the line finder once for an entry and finds it again later. A std::map
        // does not move its elements, so the pointer stays good when another part is added.
        return {std::string(entry), &FPartLines.try_emplace(std::string(entry), own->Data).first->second};
    }

    // Before the manifest: its addresses need the pages' anchors. Streamed,
    // the pages are read and scanned on every processor at once, a bounded
    // number ahead, and taken up in the order of their names.
    void ScanPages()
    {
        // Leaves out entries with a fault or a bad name, which CheckEntries has reported. Taken
        // from a map, the list is in order of names.
        std::vector<std::pair<const std::string*, const TEntry*>> pages;
        for (const auto& [name, entry] : FEntries)
            if (IsPage(name) && entry->Fault.empty() && NameFault(name).empty())
                pages.emplace_back(&name, entry);
        // Must exist before the first page is made: make tests FRebuilt to decide whether to split
        // a page into words.
        if (FRebuild)
            FRebuilt.emplace(IndexLanguage());
        // What make hands to take for one page. Everything a worker finds travels in here, so that
        // the shared findings are changed in take alone.
        struct TMade {
            std::string Fault;  // unreadable, or not UTF-8 at FaultLine
            int FaultLine = 0;
            std::optional<PageBounds::TBeyond> Beyond;
            int BeyondLine = 0;
            std::optional<Page::TScan> Scan;
            std::optional<SearchIndex::TPageWords> Words;  // for the search index built again
            std::function<void()> Then;
        };
        // Can run for several pages at once, so it must not call Report or change FFindings. It
        // does move scans out of FScanned, but each page has a name of its own and so touches its
        // own element.
        const auto make = [&](std::size_t item) {
            const auto& [name, entry] = pages[item];
            TMade made;
            std::string streamed;
            std::string_view bytes = entry->Data;
            // Entries that come with their bytes are used as they are. Those read here live in
            // `streamed`, which ends with this call, so no view of them may be kept in `made`.
            if (FStream && bytes.empty()) {
                made.Fault = FStream->Read(*entry, streamed);
                if (!made.Fault.empty())
                    return made;
                bytes = streamed;
            }
            // Comes before the limits and the scan: a page that is not UTF-8 is not scanned at
            // all, and the early return leaves Scan empty.
            if (const int line = InvalidUtf8Line(bytes); line > 0) {
                made.Fault = "is not valid UTF-8";
                made.FaultLine = line;
                return made;
            }
            // The viewer's own rule: a page it would not show is no page to ship.
            if ((made.Beyond = PageBounds::PageBeyond(bytes)))
                made.BeyondLine = LineAt(bytes, made.Beyond->At);
            // A source read it already, and scanned it as it turned it into a page.
            if (auto known = FScanned.find(*name); known != FScanned.end())
                made.Scan = std::move(known->second);
            else
                made.Scan = Page::Scan(bytes);
            // Splitting is done here, beside the scan, so that take is left with adding the words.
            // It has to come before the text is dropped below.
            if (FRebuilt)
                made.Words = SearchIndex::TSearchIndexBuilder::Split(made.Scan->Title, made.Scan->Text);
            // Scanned gets the scan while its text is still there; what it returns is run later,
            // by take. Swapping with an empty object gives the memory back, where clear could keep
            // it.
            if (FStream) {
                if (FStream->Scanned)
                    made.Then = FStream->Scanned(*name, bytes, *made.Scan);
                // And where its main text lies in it: a large file's pages
                // hold blocks by the million.
                std::string().swap(made.Scan->Text);
                decltype(made.Scan->MainText)().swap(made.Scan->MainText);
            }
            return made;
        };
        // Gets the pages in the order of the list, so problems and index pages come out the same
        // on every run, whichever page was ready first.
        const auto take = [&](std::size_t item, TMade made) {
            const std::string& name = *pages[item].first;
            // A page with a fault gets no scan in FFindings.Pages, and later checks pass it over.
            // A page beyond the viewer's limits is reported too, but keeps its scan and is checked
            // like the others.
            if (!made.Fault.empty()) {
                Report(TSeverity::Error, name, made.FaultLine, made.Fault);
                return;
            }
            if (made.Beyond)
                Report(TSeverity::Error, name, made.BeyondLine,
                       "the viewer does not show this page: " + made.Beyond->Why);
            if (made.Words)
                FRebuilt->AddPage(name, made.Scan->Title, *made.Words);
            // The scan is moved away here, so AddPage above must have used its title first. The
            // follow-up of the stream runs last, once the scan is stored.
            FFindings.Pages.emplace(name, std::move(*made.Scan));
            if (made.Then)
                made.Then();
        };
        // The second argument bounds the work ahead: where Threads gives 8, that is 32 pages.
        // Without a stream it is 1.
        Parallel::InOrder<TMade>(pages.size(), FStream ? 4 * Parallel::Threads(pages.size()) : 1, make, take);
    }

    // The language the search index is built again in, before the manifest
    // is checked: the manifest's, or where it declares none (or does not
    // parse: the checks say why), the one the pages were given when packed
    // (guessed, or from their lang attributes), which the index records.
    std::string IndexLanguage() const
    {
        if (const TEntry* manifest = Find(std::string(Manifest::ManifestEntry)))
            try {
                // Parsed for the language alone; CheckManifest parses it again and reports what is
                // wrong. An empty language falls through to the index below.
                if (std::string language = Manifest::Parse(manifest->Data).Language; !language.empty())
                    return language;
            } catch (const Manifest::EManifestError&) {
            }
        try {
            const TEntry* index = Find(std::string(SearchIndex::SearchEntry));
            return index ? std::string(SearchIndex::TSearchIndex(nullptr, index->Data).Language()) : std::string();
        } catch (const SearchIndex::ESearchIndexError&) {
            return {};  // CheckSearchIndex says why
        }
    }

    // From version 4, varnel pack keeps the pages under names of its own;
    // before, they were names like any other.
    void CheckReservedNames()
    {
        // Without a parsed manifest the version is unknown, and nothing is checked. A built file
        // is passed over, since there such names are the packer's own.
        if (FMode != TMode::Sources || !FFindings.Manifest || FFindings.Manifest->Version < 4)
            return;
        for (const auto& [name, entry] : FEntries)
            if (PageGroups::IsReserved(name))
                Report(TSeverity::Error, name, 0,
                       "is a name varnel pack keeps for the pages from version 4 on; no source may have it");
    }

    void CheckManifest()
    {
        const std::string name(Manifest::ManifestEntry);
        const TEntry* manifest = Find(name);
        if (!manifest) {
            // A manifest that is there but has a fault was reported by CheckEntries, so here it is
            // just a missing one that needs saying.
            if (!FEntries.contains(name))
                Report(TSeverity::Error, name, 0, "is missing: every help file needs its manifest");
            return;
        }
        // Made before the parts are looked at, since PartSource falls back on it.
        FManifestLines.emplace(manifest->Data);
        try {
            // Filled in a local first: should a part fail to parse, FFindings.Manifest stays
            // empty, and later checks see no manifest instead of half of one.
            Manifest::TManifest whole = Manifest::Parse(manifest->Data);
            Manifest::ReadParts(whole, [this](std::string_view entry) -> std::optional<std::string> {
                const TEntry* own = Find(std::string(entry));
                return own ? std::optional<std::string>(own->Data) : std::nullopt;
            });
            FFindings.Manifest = std::move(whole);
        } catch (const Manifest::EManifestError& e) {
            // The error names its own entry, which need not be the manifest: a part kept in an
            // entry of its own can be at fault.
            Report(TSeverity::Error, e.Entry(), e.Line(), e.what());
            return;
        }
        const Manifest::TManifest& m = *FFindings.Manifest;
        // A start page that holds is the first root for CheckReachable.
        if (!Find(m.Start) || !IsPage(m.Start))
            Report(TSeverity::Error, name, FManifestLines->LineOf("start"),
                   "\"start\" names " + Quoted(m.Start) + ", which is not a page in the help file");
        else
            FRoots.push_back(Key(m.Start));
        const TSource manifestSource{name, &*FManifestLines};
        for (const auto& [context, address] : m.Contexts)
            CheckAddress(manifestSource, "contexts." + std::to_string(context), address);
        const TSource contents = PartSource(Manifest::ContentsEntry);
        // In an entry of its own the part has no "contents" key above it, so paths start with the
        // number, as in "[0].page"; in the manifest it is "contents[0].page". LineOf gets that
        // path, so a wrong beginning would lose the line. The index below follows the same rule.
        CheckContents(contents, m.Contents, contents.Entry == name ? "contents" : "");
        const TSource index = PartSource(Manifest::IndexEntry);
        CheckIndex(index, m.Index, index.Entry == name ? "index" : "");
    }

    void CheckPage(const std::string& name)
    {
        // Pages that could not be scanned have no scan here and were reported by ScanPages.
        const auto found = FFindings.Pages.find(name);
        if (found == FFindings.Pages.end())
            return;
        const Page::TScan& scan = found->second;
        // One warning for each tag name on a page, at the first use in the scan; a page with a
        // hundred of them would otherwise repeat itself a hundred times.
        std::set<std::string> warnedTags;
        for (const Page::TTagUse& tag : scan.UnrenderedTags)
            if (warnedTags.insert(tag.Name).second)
                Report(TSeverity::Warning, name, tag.Line,
                       "the viewer does not render <" + Messages::Printable(tag.Name) + ">; its text shows without it");
        // A style can be bare declarations without selectors, which the last argument says. Its
        // line makes the warnings count from the top of the page.
        for (const Page::TStyle& style : scan.Styles)
            CheckCss(name, style.Css, style.Line, style.Declarations);
        for (const Page::TReference& reference : scan.References)
            CheckReference(name, reference);
    }

    // A link that leads nowhere costs the reader one click, not the page:
    // real documentation has such links by the hundred, and packs with them
    // said (--strict refuses it). What a page needs to show (its style sheets
    // and pictures) must be there.
    void CheckReference(const std::string& name, const Page::TReference& reference)
    {
        // Links and navigation links are let off with warnings in many cases below; what the page
        // needs to show gives errors. Navigation differs from a plain link in two ways: it cannot
        // lead into another help file, and it does not make its target reachable.
        const bool link = reference.Kind == Page::TReferenceKind::Link;
        const bool navigation = reference.Kind == Page::TReferenceKind::Navigation;
        const char* kind = link                                                 ? "link"
                           : navigation                                         ? "navigation link"
                           : reference.Kind == Page::TReferenceKind::StyleSheet ? "style sheet"
                           : reference.Kind == Page::TReferenceKind::Picture    ? "picture"
                                                                                : "reference";
        const std::string what = std::string("the ") + kind + " " + Quoted(reference.Target);
        // The message names the target, while the kind does not, so all links to missing entries
        // share "link: missing".
        const auto warn = [&](const std::string& message, const char* warningKind) {
            Report(TSeverity::Warning, name, reference.Line, what + " " + message,
                   std::string(kind) + ": " + warningKind);
        };
        const TTarget target = Resolve(name, reference.Target);
        if (!target.Fault.empty()) {
            // An unknown scheme costs a link just a warning. The other faults, a backslash, an
            // absolute path or a broken escape, are errors for links as well.
            if ((link || navigation) && target.UnknownScheme)
                warn(target.Fault, "scheme");
            else
                Report(TSeverity::Error, name, reference.Line, what + " " + target.Fault);
            return;
        }
        // A link may lead outside; a picture or style sheet there would not be loaded.
        if (target.External) {
            if (!link && !navigation)
                Report(TSeverity::Error, name, reference.Line,
                       what + " is not in the help file, and the viewer loads nothing from outside");
            return;
        }
        if (target.Outside) {
            // Entry still has its ".." steps here, and the manifest's declared links are asked
            // with that form.
            if (link && FFindings.Manifest && Manifest::LinkedAddress(*FFindings.Manifest, target.Entry))
                return;  // into another help file, which this one declares
            if (link || navigation)
                warn("leads outside the help file, to " + Quoted(target.Entry) +
                         ", and into no help file that \"links\" in the manifest declares",
                     "outside");
            else
                Report(TSeverity::Error, name, reference.Line, what + " leads outside the help file");
            return;
        }
        // Find also gives nothing for an entry with a fault, so a link to an unreadable entry is
        // reported as leading nowhere.
        if (!Find(target.Entry)) {
            if (link || navigation)
                warn("leads nowhere: there is no entry " + Quoted(target.Entry) +
                         (link ? "; the viewer says so when it is followed" : ""),
                     "missing");
            else
                Report(TSeverity::Error, name, reference.Line,
                       what + " leads nowhere: there is no entry " + Quoted(target.Entry));
            return;
        }
        if (!link)
            return;
        if (!target.Place.empty()) {
            const auto page = FFindings.Pages.find(target.Entry);
            // The target need not be a scanned page, and then there are no anchors to compare. A
            // missing place is a warning, and the link is still recorded below, because it does
            // show the page.
            if (page != FFindings.Pages.end() && !page->second.Anchors.contains(target.Place))
                warn("leads to " + Quoted(target.Entry) + ", which has no element with the id or name " +
                         Quoted(target.Place) + "; the link shows the page from its top",
                     "anchor");
        }
        // The target may be a picture or another file; that does no harm, as CheckReachable
        // reports on scanned pages alone. The same link written twice is stored twice and followed
        // once.
        FLinks[Key(name)].push_back(Key(target.Entry));
    }

    // Walks the text without a full parser: selectors are skipped, declarations are checked one by
    // one, and rules with "@" are passed over whole. firstLine is the line on which css begins in
    // the file, so that the style of a page reports lines of the page. With declarationsOnly the
    // text has no selectors or braces, and the whole of it is one list.
    void CheckCss(const std::string& file, std::string_view css, int firstLine, bool declarationsOnly)
    {
        std::string text(css);
        // Comments out, newlines kept for the line numbers.
        for (std::size_t at = text.find("/*"); at != std::string::npos; at = text.find("/*", at)) {
            // The search begins after the opening sign, so that its star cannot close the comment
            // as well. A comment without an end blanks the rest of the text. Blanks keep the
            // length, and with it every offset.
            const std::size_t end = text.find("*/", at + 2);
            const std::size_t stop = end == std::string::npos ? text.size() : end + 2;
            for (std::size_t i = at; i < stop; ++i)
                if (text[i] != '\n')
                    text[i] = ' ';
            at = stop;
        }
        // Asked in increasing order of `at`: count on from the last answer.
        std::size_t counted = 0;
        int line = firstLine;
        const auto lineOf = [&](std::size_t at) {
            at = std::min(at, text.size());
            // Going back is allowed but starts the count again from the top: slower, with the same
            // result.
            if (at < counted) {
                counted = 0;
                line = firstLine;
            }
            line += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(counted),
                                                text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
            counted = at;
            return line;
        };
        // Splits the stretch from `from` up to `to` at semicolons. The step at `to` itself closes
        // the last declaration, which needs none: "color: red; zoom: 1" lets color pass and warns
        // of zoom.
        const auto declarations = [&](std::size_t from, std::size_t to) {
            std::size_t start = from;
            for (std::size_t i = from; i <= to; ++i) {
                if (i < to && text[i] != ';')
                    continue;
                const std::string_view declaration(text.data() + start, i - start);
                const auto colon = declaration.find(':');
                // A piece without a colon, such as the blanks after the last semicolon, is passed
                // over.
                if (colon != std::string_view::npos) {
                    const std::string property = LowerCase(Trim(declaration.substr(0, colon)));
                    // The first character that is not blank, so that the line is the one of the
                    // property and not of the semicolon before it. The colon makes sure that there
                    // is one.
                    const std::size_t at = start + static_cast<std::size_t>(declaration.find_first_not_of(" \t\r\n\f"));
                    if (!property.empty() && !property.starts_with("-qt-") &&
                        std::find(RenderedCss.begin(), RenderedCss.end(), property) == RenderedCss.end())
                        Report(TSeverity::Warning, file, lineOf(at),
                               "the viewer does not render the CSS property " + Quoted(property), "css property");
                    // Urls are checked even where the property is not rendered, and they are
                    // reported on the line where the declaration starts.
                    CheckCssUrls(file, declaration.substr(colon + 1), lineOf(at));
                }
                start = i + 1;
            }
        };
        if (declarationsOnly) {
            declarations(0, text.size());
            return;
        }
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t open = text.find_first_of("{@", at);
            if (open == std::string::npos)
                break;
            if (text[open] == '@') {
                std::size_t end = open + 1;
                // The cast matters: isalnum is undefined for negative values, which bytes of UTF-8
                // text can be as plain char.
                while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-'))
                    ++end;
                const std::string rule = LowerCase(std::string_view(text).substr(open, end - open));
                // The name keeps its "@", and the rule is skipped in either case; "@charset" just
                // draws no warning.
                if (rule != "@charset")
                    Report(TSeverity::Warning, file, lineOf(open),
                           "the viewer does not render " + Quoted(rule) + " rules", "css rule");
                // Skip the rule: to its ';', or past its block with what it nests.
                const std::size_t semicolon = text.find(';', end), brace = text.find('{', end);
                // Whichever comes first ends the rule: "@import x;" stops at its semicolon, while
                // "@media print { p { color: red; } }" has a brace before it and goes on to the
                // block. With neither, the rest of the text is skipped.
                if (brace == std::string::npos || (semicolon != std::string::npos && semicolon < brace)) {
                    at = semicolon == std::string::npos ? text.size() : semicolon + 1;
                    continue;
                }
                int depth = 0;
                std::size_t i = brace;
                for (; i < text.size(); ++i) {
                    // Depth runs 1, 2, 1, 0 over a block with one rule inside, and 0 marks the
                    // brace that closes it. What stands in between is not checked. A block without
                    // an end leaves i at the end of the text, and the outer loop stops.
                    depth += text[i] == '{' ? 1 : text[i] == '}' ? -1 : 0;
                    if (depth == 0)
                        break;
                }
                at = i + 1;
                continue;
            }
            // A block without its closing brace runs to the end of the text and is still checked.
            const std::size_t close = std::min(text.find('}', open), text.size());
            declarations(open + 1, close);
            at = close + 1;
        }
    }

    void CheckCssUrls(const std::string& file, std::string_view value, int line)
    {
        // Searched in lower case so that "URL(" is found, but cut from the value as written,
        // because entry names keep their case. Both have the same length, so the offsets agree.
        const std::string lower = LowerCase(value);
        for (std::size_t at = lower.find("url("); at != std::string::npos; at = lower.find("url(", at + 4)) {
            const std::size_t end = value.find(')', at);
            // With no closing bracket from here on, no later url can have one either.
            if (end == std::string_view::npos)
                return;
            std::string_view url = Trim(value.substr(at + 4, end - at - 4));
            // Takes off one pair of the same quotes. The length test keeps a single quote
            // character from counting as both.
            if (url.size() >= 2 && (url.front() == '"' || url.front() == '\'') && url.back() == url.front())
                url = url.substr(1, url.size() - 2);
            const std::string what = "the picture " + Quoted(url);
            // Resolved from the file that holds the CSS: for a style sheet its own directory, for
            // a style in a page the page's. Pictures are needed to show the page, so each failure
            // is an error.
            const TTarget target = Resolve(file, url);
            if (!target.Fault.empty())
                Report(TSeverity::Error, file, line, what + " " + target.Fault);
            else if (target.Outside)
                Report(TSeverity::Error, file, line, what + " leads outside the help file");
            else if (target.External)
                Report(TSeverity::Error, file, line,
                       what + " is not in the help file, and the viewer loads nothing from outside");
            else if (!Find(target.Entry))
                Report(TSeverity::Error, file, line,
                       what + " leads nowhere: there is no entry " + Quoted(target.Entry));
        }
    }

    void CheckReachable()
    {
        // Goes from the roots along the links with a stack of its own instead of recursion, so a
        // long chain of pages cannot exhaust the call stack. Comparing addresses is enough, as
        // both roots and links come from Key, which gives one address a name.
        std::unordered_set<const std::string*> reached;
        std::vector<const std::string*> queue(FRoots.begin(), FRoots.end());
        while (!queue.empty()) {
            const std::string* page = queue.back();
            queue.pop_back();
            // A page can be on the stack more than once before it is taken up; this test lets it
            // through once, which also ends circles of links.
            if (!reached.insert(page).second)
                continue;
            if (const auto links = FLinks.find(page); links != FLinks.end())
                for (const std::string* next : links->second)
                    if (!reached.contains(next))
                        queue.push_back(next);
        }
        if (!FFindings.Manifest)
            return;  // without a manifest, nothing is reachable, and that is said already
        // Goes through the scanned pages alone, so a page that could not be read is not also
        // called unreachable.
        for (const auto& [name, scan] : FFindings.Pages)
            if (!reached.contains(Key(name)))
                Report(TSeverity::Warning, name, 0,
                       "no link, contents entry, index keyword or context leads to this page");
    }

    void CheckSearchIndex();

    TMode FMode;
    // Null when the entries bring their own bytes.
    const TPageStream* FStream;
    bool FRebuild = false;
    // Made by ScanPages when FRebuild is set, given a page at a time by take, and built in
    // CheckSearchIndex.
    std::optional<SearchIndex::TSearchIndexBuilder> FRebuilt;
    // Scans the caller had already; ScanPages moves them out, so they are of no use after it.
    std::map<std::string, Page::TScan> FScanned;
    std::optional<Manifest::TLineFinder> FManifestLines;
    std::map<std::string, Manifest::TLineFinder> FPartLines;  // of the entries a version-3 file keeps parts in
    // The addresses of its keys stand for entries in FRoots and FLinks. That works because a
    // std::map does not move its nodes, and no entry is added or removed after the constructor.
    std::map<std::string, const TEntry*> FEntries;
    std::set<std::string> FRepeated;  // names of more than one entry
    // Entries as the names FEntries keeps: a large file's pages link to each
    // other a million times over.
    std::vector<const std::string*> FRoots;
    // From a page to the entries its plain links lead to.
    std::unordered_map<const std::string*, std::vector<const std::string*>> FLinks;
    TFindings FFindings;
};

void TChecker::CheckSearchIndex()
{
    // A damaged index is an error and ends the check, since there is nothing sound to compare. One
    // that reads well but differs from the index built from the scanned pages draws a warning. A
    // file without an index is passed over.
    const std::string name(SearchIndex::SearchEntry);
    const TEntry* entry = Find(name);
    if (!entry)
        return;
    std::uint32_t layout = 0;
    try {
        // Kept inside the try, as both opening the index and CheckAll can raise; the layout number
        // is all that is needed afterwards.
        const SearchIndex::TSearchIndex index(entry->Data);
        index.CheckAll();
        layout = index.Layout();
    } catch (const SearchIndex::ESearchIndexError& e) {
        Report(TSeverity::Error, name, 0, e.what());
        return;
    }
    // An index of an older layout is read as it is; only the current one is
    // built again (as the pages were scanned, in IndexLanguage).
    if (layout == SearchIndex::LayoutVersion && FRebuilt && entry->Data != FRebuilt->Build())
        Report(TSeverity::Warning, name, 0, "does not match the pages: it was built from others, or by another tool");
}

}  // namespace

std::string BuildSearchIndex(const std::map<std::string, Page::TScan>& pages, std::string_view language)
{
    SearchIndex::TSearchIndexBuilder builder(language);
    // The map gives the pages in order of names, the order in which ScanPages adds them too, so
    // both feed the builder alike. The scans must still have their text, which a Check with a
    // TPageStream drops.
    for (const auto& [name, scan] : pages)
        builder.AddPage(name, scan.Title, scan.Text);
    return builder.Build();
}

// Pages found in `scanned` are not scanned again, so those scans must belong to the very bytes in
// `entries`.
TFindings Check(const std::vector<TEntry>& entries, TMode mode, std::map<std::string, Page::TScan> scanned)
{
    return TChecker(entries, mode, std::move(scanned)).Run();
}

// For pages whose bytes are read when needed. The scans in the findings come back without Text and
// MainText, and `pages` is borrowed for the length of the call.
TFindings Check(const std::vector<TEntry>& entries, TMode mode, const TPageStream& pages)
{
    return TChecker(entries, mode, {}, &pages).Run();
}

// Gives "a.html:12: warning: ..." or, when the line is 0, "a.html: warning: ...".
std::string Format(const TProblem& problem)
{
    return Messages::Printable(problem.File) + (problem.Line > 0 ? ":" + std::to_string(problem.Line) : "") + ": " +
           (problem.Severity == TSeverity::Error     ? "error"
            : problem.Severity == TSeverity::Warning ? "warning"
                                                     : "note") +
           ": " + problem.Message;
}

// Returns the first fault found, or an empty string for a good name. The text continues a sentence
// of the caller, so it starts with "it".
std::string NameFault(const std::string& name)
{
    if (name.empty())
        return "it is empty";
    if (name.find('\\') != std::string::npos)
        return "it has a backslash";
    if (name.front() == '/')
        return "it is an absolute path";
    // Looks at the second character alone, so any name like "a:b" is refused along with "c:/x".
    if (name.size() >= 2 && name[1] == ':')
        return "it starts with a drive letter";
    // The cast keeps UTF-8 bytes from 0x80 up, negative where char is signed, from passing for
    // control characters.
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return "it has a control character";
    if (InvalidUtf8Line(name) > 0)
        return "it is not valid UTF-8";
    std::size_t start = 0;
    // The step at the end of the name closes the last part, so a final ".." is caught too.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '/')
            continue;
        const std::string_view part(name.data() + start, i - start);
        if (part == "..")
            return "it has a \"..\" part";
        // An empty part is allowed at the very end: "docs/" passes, while "a//b" does not.
        if ((part.empty() && i < name.size()) || part == ".")
            return "it has an empty or \".\" part";
        start = i + 1;
    }
    return {};
}

bool IsPage(const std::string& name)
{
    // Decided by the ending alone, in any case, so "INDEX.HTM" is a page; the contents are not
    // looked at.
    const std::string lower = LowerCase(name);
    return lower.ends_with(".html") || lower.ends_with(".htm");
}

bool TFindings::HasErrors() const
{
    // Warnings and notes do not count; a caller that wants to refuse them must look at Problems
    // itself.
    return std::any_of(Problems.begin(), Problems.end(),
                       [](const TProblem& p) { return p.Severity == TSeverity::Error; });
}

}  // namespace Varnel::Checks
