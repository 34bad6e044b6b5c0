/*
 * Checks a draft's addresses against the pages present, then writes the draft as the JSON entries
 * of a help file. Settle runs it all: it mends contents, index, contexts and start page first,
 * because choosing the start and writing the JSON rely on addresses that exist. The layout is put
 * together by hand, with only strings going through the JSON library. A dead address becomes a
 * warning and is dropped or shortened; having no page at all throws. MergeKeywords stands apart
 * and is not called by Settle, so a caller that wants equal keywords joined must run it before.
 */
#include "Varnel.Draft.hpp"

#include "Varnel.Manifest.hpp"
#include "Varnel.Messages.hpp"
#include "Varnel.Sources.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <unordered_map>

namespace Varnel::Draft {

namespace {

using Messages::Quoted;

// Gives the text with its quotes and escapes. Bytes that are not UTF-8 become the replacement
// character, where the library's default would throw, and letters beyond ASCII stay as they are.
std::string Json(const std::string& text)
{
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Drops or shortens addresses that lead nowhere, with a warning for each. It holds references to
// the scans and the problem list, so both must outlive it.
class TSettler {
public:
    TSettler(const std::vector<Checks::TEntry>& entries, const std::map<std::string, Page::TScan>& scans,
             std::vector<Checks::TProblem>& problems)
        : FScans(scans), FProblems(problems)
    {
        // An entry with a fault does not count as a page, so addresses leading to it are treated
        // as missing.
        for (const Checks::TEntry& entry : entries)
            if (entry.Fault.empty() && Checks::IsPage(entry.Name))
                FPages.insert(entry.Name);
    }

    // False where the address is to be left out.
    bool Mend(TAddress& address, const std::string& what)
    {
        const Manifest::TAddress parts = Manifest::SplitAddress(address.Address);
        if (!FPages.contains(parts.Page)) {
            Warn(address.Origin,
                 what + " leads to " + Quoted(address.Address) + ", but the help file has no page " +
                     Quoted(parts.Page) + "; left out",
                 "missing");
            return false;
        }
        if (!parts.Place.empty()) {
            // A page without a scan keeps its place unchecked, since there are no anchors to
            // compare with.
            const auto scan = FScans.find(parts.Page);
            if (scan != FScans.end() && !scan->second.Anchors.contains(parts.Place)) {
                Warn(address.Origin,
                     what + " leads to " + Quoted(address.Address) + ", but " + Quoted(parts.Page) +
                         " has no element with the id or name " + Quoted(parts.Place) + "; it leads to the page's top",
                     "anchor");
                // Only the place is lost: the address is shortened where it stands and still
                // counts as good.
                address.Address = parts.Page;
            }
        }
        return true;
    }

    void MendContents(std::vector<TContents>& entries)
    {
        for (TContents& entry : entries) {
            // Children go first, so that the removal below sees what is left of them.
            MendContents(entry.Children);
            // An entry without a page is a plain heading and gets no warning.
            if (!entry.Page.Address.empty() && !Mend(entry.Page, "the contents entry " + Quoted(entry.Title)))
                entry.Page.Address.clear();
        }
        // An entry that lost its page but still has children stays as a heading; one with neither
        // is removed.
        std::erase_if(entries,
                      [](const TContents& entry) { return entry.Page.Address.empty() && entry.Children.empty(); });
    }

    void MendIndex(std::vector<TKeyword>& keywords)
    {
        for (TKeyword& keyword : keywords) {
            // Bottom up, as with the contents: a keyword stays as long as it has a page or a
            // sub-keyword left.
            MendIndex(keyword.Sub);
            std::erase_if(keyword.Pages,
                          [&](TAddress& page) { return !Mend(page, "the keyword " + Quoted(keyword.Keyword)); });
        }
        std::erase_if(keywords, [](const TKeyword& keyword) { return keyword.Pages.empty() && keyword.Sub.empty(); });
    }

    const std::set<std::string>& Pages() const { return FPages; }

private:
    void Warn(const TOrigin& origin, const std::string& message, const char* kind)
    {
        FProblems.push_back(
            {Checks::TSeverity::Warning, origin.File, origin.Line, message, std::string("project address: ") + kind});
    }

    const std::map<std::string, Page::TScan>& FScans;
    std::vector<Checks::TProblem>& FProblems;
    // Sorted, so its first member, which Settle falls back on for the start page, does not depend
    // on the order of the entries.
    std::set<std::string> FPages;
};

// Goes in reading order, an entry before its children, and gives the page without its place. Empty
// when no entry has a page.
std::string FirstPage(const std::vector<TContents>& entries)
{
    for (const TContents& entry : entries) {
        if (!entry.Page.Address.empty())
            return Manifest::SplitAddress(entry.Page.Address).Page;
        if (std::string page = FirstPage(entry.Children); !page.empty())
            return page;
    }
    return {};
}

// "../qtcore" for each folder beside this help file that its pages link into.
std::map<std::string, std::string> LinkedHelpFiles(const std::map<std::string, Page::TScan>& scans)
{
    std::map<std::string, std::string> links;
    for (const auto& [name, scan] : scans)
        for (const Page::TReference& reference : scan.References) {
            if (reference.Kind != Page::TReferenceKind::Link)
                continue;
            const Checks::TTarget target = Checks::Resolve(name, reference.Target);
            // Exactly one level up: "../qtcore/a.html" passes, while "../../x/a.html" and links
            // within the help file do not.
            if (!target.Outside || !target.Entry.starts_with("../") || target.Entry.starts_with("../../"))
                continue;
            // The search starts after "../". In "../qtcore/a.html" the slash is at 9, so the
            // folder is "../qtcore" and the file "qtcore.varnel".
            const std::size_t slash = target.Entry.find('/', 3);
            if (slash == std::string::npos)
                continue;  // a page beside the help file, in no help file of its own
            const std::string folder = target.Entry.substr(0, slash);
            const std::string file = folder.substr(3) + ".varnel";
            // An empty folder name gives ".varnel" and is refused by its dot, as hidden folders
            // are. A backslash or colon could make the name a path on Windows. A folder linked to
            // many times is kept once.
            if (file.front() != '.' && file.find_first_of("\\:") == std::string::npos)
                links.emplace(folder, file);
        }
    return links;
}

void WriteContents(std::string& out, const std::vector<TContents>& entries, int depth)
{
    // Writes the items without the brackets around the list, which the caller adds. Keys with
    // nothing to hold are left out.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TContents& entry = entries[i];
        out += std::string(static_cast<std::size_t>(2 * depth), ' ') + "{\"title\": " + Json(entry.Title);
        if (!entry.Page.Address.empty())
            out += ", \"page\": " + Json(entry.Page.Address);
        if (!entry.Children.empty()) {
            out += ", \"children\": [\n";
            WriteContents(out, entry.Children, depth + 1);
            out += "]";
        }
        // JSON allows no comma after the last item, so that one ends bare and the closing bracket
        // follows.
        out += i + 1 < entries.size() ? "},\n" : "}";
    }
}

void WriteIndex(std::string& out, const std::vector<TKeyword>& keywords, int depth)
{
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        const TKeyword& keyword = keywords[i];
        out += std::string(static_cast<std::size_t>(2 * depth), ' ') + "{\"keyword\": " + Json(keyword.Keyword);
        if (!keyword.Pages.empty()) {
            out += ", \"pages\": [";
            // Pages are written as bare address strings on one line; sub-keywords nest like the
            // contents' children.
            for (std::size_t p = 0; p < keyword.Pages.size(); ++p)
                out += (p == 0 ? "" : ", ") + Json(keyword.Pages[p].Address);
            out += "]";
        }
        if (!keyword.Sub.empty()) {
            out += ", \"sub\": [\n";
            WriteIndex(out, keyword.Sub, depth + 1);
            out += "]";
        }
        out += i + 1 < keywords.size() ? "},\n" : "}";
    }
}

void Add(std::vector<Checks::TEntry>& entries, std::string_view name, std::string data)
{
    // Replaces an entry of the same name, so that there is one afterwards. The name is read again
    // after the erase, so it must not be a view into one of the entries.
    std::erase_if(entries, [&](const Checks::TEntry& entry) { return entry.Name == name; });
    entries.push_back({std::string(name), std::move(data), {}});
}

}  // namespace

void MergeKeywords(std::vector<TKeyword>& keywords)
{
    // Holds positions in `merged`, not pointers, because the vector moves its elements as it
    // grows.
    std::unordered_map<std::string, std::size_t> first;
    std::vector<TKeyword> merged;
    for (TKeyword& keyword : keywords) {
        // The key is copied here, before the keyword is moved from. Keywords match by exact text,
        // so case counts.
        const auto [at, isNew] = first.emplace(keyword.Keyword, merged.size());
        if (isNew) {
            merged.push_back(std::move(keyword));
            continue;
        }
        TKeyword& into = merged[at->second];
        // "print" with page a, "copy", then "print" with a and b gives "print" with a and b, then
        // "copy": first places are kept and a known address is not added again.
        for (TAddress& page : keyword.Pages)
            if (std::none_of(into.Pages.begin(), into.Pages.end(),
                             [&](const TAddress& known) { return known.Address == page.Address; }))
                into.Pages.push_back(std::move(page));
        for (TKeyword& sub : keyword.Sub)
            into.Sub.push_back(std::move(sub));
    }
    // Sub-keywords are merged only now, when those of all equal keywords have come together.
    for (TKeyword& keyword : merged)
        MergeKeywords(keyword.Sub);
    keywords = std::move(merged);
}

void Settle(TDraft& draft, std::vector<Checks::TEntry>& entries, const std::map<std::string, Page::TScan>& scans,
            std::vector<Checks::TProblem>& problems)
{
    TSettler settler(entries, scans, problems);
    // Also what makes taking the first page below valid, as the set cannot be empty there.
    if (settler.Pages().empty())
        throw Sources::ESourceError("holds no page to pack");
    settler.MendContents(draft.Contents);
    settler.MendIndex(draft.Index);
    // erase returns the next element, so the iterator is not advanced a second time after a
    // removal.
    for (auto it = draft.Contexts.begin(); it != draft.Contexts.end();)
        it = settler.Mend(it->second, "the context " + std::to_string(it->first)) ? std::next(it)
                                                                                  : draft.Contexts.erase(it);
    if (!draft.Start.Address.empty() && !settler.Mend(draft.Start, "the start page"))
        draft.Start.Address.clear();
    // The start keeps only its page, without a place. If that is empty, the first page in the
    // contents is taken, then index.html, then the first page by name.
    std::string start = Manifest::SplitAddress(draft.Start.Address).Page;
    if (start.empty())
        start = FirstPage(draft.Contents);
    if (start.empty())
        start = settler.Pages().contains("index.html") ? "index.html" : *settler.Pages().begin();
    const std::map<std::string, std::string> links = LinkedHelpFiles(scans);

    // Version 6 is written only when there are links to other help files; otherwise it stays 5.
    std::string manifest = "{\n  \"version\": " + std::to_string(links.empty() ? 5 : 6) +
                           ",\n  \"title\": " + Json(draft.Title) + ",\n  \"start\": " + Json(start);
    if (!draft.Language.empty())
        manifest += ",\n  \"language\": " + Json(draft.Language);
    if (!draft.Contexts.empty()) {
        manifest += ",\n  \"contexts\": {";
        // JSON keys must be strings, so context 1001 is written as "1001". The separator goes
        // before each item, so no comma is left after the last.
        for (auto it = draft.Contexts.begin(); it != draft.Contexts.end(); ++it)
            manifest += std::string(it == draft.Contexts.begin() ? "\n" : ",\n") + "    \"" +
                        std::to_string(it->first) + "\": " + Json(it->second.Address);
        manifest += "\n  }";
    }
    if (!links.empty()) {
        manifest += ",\n  \"links\": {";
        for (auto it = links.begin(); it != links.end(); ++it)
            manifest += std::string(it == links.begin() ? "\n" : ",\n") + "    " + Json(it->first) + ": " +
                        Json(it->second);
        manifest += "\n  }";
    }
    Add(entries, Manifest::ManifestEntry, manifest + "\n}\n");
    // Tested after mending, which may have emptied the tree; then no contents entry is added. The
    // index below works the same way.
    if (!draft.Contents.empty()) {
        std::string contents = "[\n";
        WriteContents(contents, draft.Contents, 0);
        Add(entries, Manifest::ContentsEntry, contents + "\n]\n");
    }
    if (!draft.Index.empty()) {
        std::string index = "[\n";
        WriteIndex(index, draft.Index, 0);
        Add(entries, Manifest::IndexEntry, index + "\n]\n");
    }
}

}  // namespace Varnel::Draft
