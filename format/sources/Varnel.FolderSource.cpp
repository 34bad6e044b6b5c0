/*
 * Reads a folder into a source to pack: its entries are loaded, Markdown ones become HTML under a
 * page name, and all are sorted by name again. A folder that holds a manifest is done at that
 * point. For one without, the pages are scanned, a contents tree is built by walking down the
 * folders, and a draft with title, start page and contents goes to ProjectPages::Finish. The tree
 * maker keeps pointers into the source's entries, so the tree is complete before Finish is given
 * the source.
 */
#include "Varnel.FolderSource.hpp"

#include "Varnel.Draft.hpp"
#include "Varnel.Html.hpp"
#include "Varnel.Manifest.hpp"
#include "Varnel.Markdown.hpp"
#include "Varnel.Messages.hpp"
#include "Varnel.ProjectPages.hpp"

#include <algorithm>
#include <filesystem>
#include <set>

namespace Varnel::FolderSource {

namespace {

using Messages::Quoted;

// The file name without its folders and last extension: guide/a.b.html gives a.b. A name with no
// dot is kept whole, as substr takes the npos of rfind for the rest of the string.
std::string Stem(std::string_view name)
{
    const std::size_t slash = name.rfind('/');
    const std::string_view file = name.substr(slash == std::string_view::npos ? 0 : slash + 1);
    return std::string(file.substr(0, file.rfind('.')));
}

// The second-level headings a page has ids for, which its contents entry
// holds: what a reader looks for inside it. Only the <h2> tags are read.
std::vector<Draft::TContents> Sections(std::string_view html, const std::string& page)
{
    std::vector<Draft::TContents> sections;
    Html::TTag tag;
    for (std::size_t at = html.find('<'); at != std::string_view::npos && at + 3 < html.size();
         at = html.find('<', at + 1)) {
        // Looks at the bytes before any tag is parsed, so that other tags cost little. The fourth
        // byte must end the tag's name: h2 followed by > or a space passes, h2x does not. The
        // loop's bound on `at + 3` keeps these reads inside the page.
        if (Html::Lower(html[at + 1]) != 'h' || html[at + 2] != '2' ||
            !(html[at + 3] == '>' || Html::IsSpace(html[at + 3])))
            continue;
        const std::size_t end = Html::ReadTag(html, at, Html::TReading::AsWritten, tag);
        const Html::TAttribute* id = tag.Attribute("id");
        const std::size_t close = html.find("</", end);
        std::string text = Markdown::TextOf(html.substr(end, close == std::string_view::npos ? 0 : close - end));
        // For a text of blanks alone, find_first_not_of gives npos and min turns it into the size,
        // so everything goes; in the next line npos + 1 wraps to 0, which does the same.
        text.erase(0, std::min(text.find_first_not_of(" \t\r\n"), text.size()));
        text.erase(std::min(text.find_last_not_of(" \t\r\n") + 1, text.size()));
        // A heading without an id has no address to lead to, and one without text nothing to show,
        // so neither gets an entry. The id is decoded because the address is compared as plain
        // text, not as HTML.
        if (id && !id->Value.empty() && !text.empty())
            sections.push_back({text, {page + "#" + Html::DecodeEntities(id->Value), {page, 0}}, {}});
    }
    return sections;
}

// The start page of a folder (or of the whole): its index page, else its
// README, else none.
std::string IndexOf(const std::set<std::string>& pages, const std::string& folder)
{
    const std::string prefix = folder.empty() ? "" : folder + "/";
    // The order of the names decides when a folder holds several of them. They are matched
    // exactly, case included.
    for (const char* name : {"index.html", "index.htm", "README.html", "readme.html"})
        if (pages.contains(prefix + name))
            return prefix + name;
    return {};
}

// Builds the contents tree from page names alone; folders exist here just as prefixes of those
// names. It keeps references to the page set and scans and pointers to the entries' data, so these
// must outlive it, and the entry vector must not grow or be sorted while it is in use.
class TContentsMaker {
public:
    TContentsMaker(const std::set<std::string>& pages, const std::map<std::string, Page::TScan>& scans,
                   const std::vector<Checks::TEntry>& entries)
        : FPages(pages), FScans(scans)
    {
        for (const Checks::TEntry& entry : entries)
            FData.emplace(entry.Name, &entry.Data);
    }

    // The title the scan found in the page, else the file's stem; the result is empty only if the
    // stem is.
    std::string Title(const std::string& page) const
    {
        const auto scan = FScans.find(page);
        return scan != FScans.end() && !scan->second.Title.empty() ? scan->second.Title : Stem(page);
    }

    Draft::TContents Entry(const std::string& page) const
    {
        const auto data = FData.find(page);
        return {Title(page),
                {page, {page, 0}},
                data == FData.end() ? std::vector<Draft::TContents>{} : Sections(*data->second, page)};
    }

    // The entries of `folder`: its pages, its index page first, then its
    // folders, each an entry of its own holding theirs.
    std::vector<Draft::TContents> Of(const std::string& folder, const std::string& skip, int depth) const
    {
        // With a.html, g/index.html and g/x.html, the top call lists a.html and collects the
        // folder g. The call for g returns its index page and x.html, and the loop below makes the
        // index page the entry for g with x.html under it.
        std::vector<Draft::TContents> entries;
        std::set<std::string> folders;
        const std::string prefix = folder.empty() ? "" : folder + "/";
        const std::string index = IndexOf(FPages, folder);
        if (!index.empty() && index != skip)
            entries.push_back(Entry(index));
        // The set is sorted, so pages come in byte order. The prefix ends in a slash, which keeps
        // guide/a.html out of a folder named gui.
        for (const std::string& page : FPages) {
            if (!page.starts_with(prefix) || page == index || page == skip)
                continue;
            const std::string rest = page.substr(prefix.size());
            // Anything with a further slash lies deeper: only its first folder is noted, once
            // however many pages it has, and the recursion sorts out the rest.
            if (const std::size_t slash = rest.find('/'); slash != std::string::npos)
                folders.insert(prefix + rest.substr(0, slash));
            else
                entries.push_back(Entry(page));
        }
        for (const std::string& inner : folders) {
            std::vector<Draft::TContents> children = Of(inner, skip, depth + 1);
            // A folder with an index page is that page's entry; others a heading.
            const std::string innerIndex = IndexOf(FPages, inner);
            // Stem cuts off a last extension, so one is added for it to cut: a folder v1.2 keeps
            // its name instead of becoming v1.
            Draft::TContents entry{Stem(inner + ".x"), {}, {}};
            // The index page is not among the children when it is `skip`, the start page that
            // already has an entry of its own; the folder is then a heading over its other pages.
            if (!innerIndex.empty() && !children.empty() && children.front().Page.Address == innerIndex) {
                entry = std::move(children.front());
                children.erase(children.begin());
                // The index page's own sections stay first, and the folder's other pages follow
                // them.
                entry.Children.insert(entry.Children.end(), std::make_move_iterator(children.begin()),
                                      std::make_move_iterator(children.end()));
            } else {
                entry.Children = std::move(children);
            }
            // Below the deepest a contents tree goes, a folder's pages join its entry.
            if (depth + 1 >= Manifest::MaxContentsDepth)
                Flatten(entry);
            entries.push_back(std::move(entry));
        }
        return entries;
    }

private:
    // Puts all entries below `entry` into one list, in reading order. Headings vanish, since
    // without an address they would be leaves that lead nowhere, but the pages under them stay. An
    // entry at depth d has pages at d + 1 and their sections at d + 2, which is why the caller
    // flattens as soon as d + 1 reaches the limit.
    static void Flatten(Draft::TContents& entry)
    {
        std::vector<Draft::TContents> flat;
        const auto collect = [&](const auto& self, std::vector<Draft::TContents>& list) -> void {
            for (Draft::TContents& child : list) {
                // Taken out before the child is moved into `flat`, or its children would go along
                // with it and the list would not be flat.
                std::vector<Draft::TContents> below = std::move(child.Children);
                child.Children.clear();
                if (!child.Page.Address.empty())
                    flat.push_back(std::move(child));
                self(self, below);
            }
        };
        collect(collect, entry.Children);
        entry.Children = std::move(flat);
    }

    const std::set<std::string>& FPages;
    const std::map<std::string, Page::TScan>& FScans;
    std::map<std::string, const std::string*> FData;
};

}  // namespace

Sources::TSource Read(const std::string& path, const Pack::TProgress& progress)
{
    Sources::TSource source;
    source.Kind = Sources::TKind::Folder;
    source.Prefix = path.ends_with('/') ? path : path + "/";
    try {
        source.Entries = Pack::ReadFolder(path, progress);
    } catch (const Pack::EPackError& e) {
        // Callers of the readers expect an ESourceError, so the pack error is passed on as one
        // with the same text.
        throw Sources::ESourceError(e.what());
    }
    std::set<std::string> names;
    for (const Checks::TEntry& entry : source.Entries)
        names.insert(entry.Name);
    const bool hasManifest = names.contains(std::string(Manifest::ManifestEntry));
    // All pages converted before any Markdown is let go: freed one by one
    // between the pages made, it would leave the heap in pieces that the
    // scans and the search index then fill, a tenth slower on large folders.
    std::vector<std::pair<Checks::TEntry*, std::string>> converted;
    for (Checks::TEntry& entry : source.Entries) {
        // Noted before a Markdown entry is renamed below, so that the input is the path of the
        // file on disk.
        source.Inputs.push_back((std::filesystem::path(path) / entry.Name).string());
        if (!Markdown::IsMarkdown(entry.Name) || !entry.Fault.empty())
            continue;
        if (const std::string page = Markdown::PageName(entry.Name); names.contains(page))
            ProjectPages::Tell(source, Checks::TSeverity::Error, {entry.Name, 0},
                               "becomes the page " + Quoted(page) + ", which the folder holds as well");
        else
            converted.emplace_back(&entry, Markdown::ToHtml(entry.Data, Stem(entry.Name)));
    }
    // The pairs point into source.Entries, so nothing may be added to it or sorted until this loop
    // is through.
    for (auto& [entry, html] : converted) {
        entry->Name = Markdown::PageName(entry->Name);
        entry->Data = std::move(html);
    }
    // The converted entries have new names, which may belong elsewhere in the order.
    std::sort(source.Entries.begin(), source.Entries.end(),
              [](const Checks::TEntry& a, const Checks::TEntry& b) { return a.Name < b.Name; });
    // A manifest of the folder's own is left to stand: no draft is made, and no page is scanned
    // here.
    if (hasManifest)
        return source;

    std::set<std::string> pages;
    for (const Checks::TEntry& entry : source.Entries)
        if (entry.Fault.empty() && Checks::IsPage(entry.Name)) {
            pages.insert(entry.Name);
            source.Scans.emplace(entry.Name, Page::Scan(entry.Data));
        }
    if (pages.empty())
        throw Sources::ESourceError("The folder " + Quoted(path) + " has no manifest (" +
                                    std::string(Manifest::ManifestEntry) + ") and no page to make one from");
    const TContentsMaker maker(pages, source.Scans, source.Entries);
    Draft::TDraft draft;
    std::string start = IndexOf(pages, "");
    // Without an index page at the top, the first page in byte order is the start, even if it lies
    // in a folder.
    if (start.empty())
        start = *pages.begin();
    draft.Start = {start, {start, 0}};
    const std::string title = maker.Title(start);
    // A title equal to the stem most likely means that the page has none, and the folder's name
    // says more than "index" would.
    draft.Title = title != Stem(start) ? title : std::filesystem::path(path).lexically_normal().filename().string();
    // A path such as docs/ has an empty file name after its slash. Made absolute, its parent path
    // ends in docs, which is the title then.
    if (draft.Title.empty())
        draft.Title = std::filesystem::absolute(path).lexically_normal().parent_path().filename().string();
    // The start page leads the contents and is given as `skip` to the walk, so that it is not
    // listed a second time in its folder.
    draft.Contents.push_back(maker.Entry(start));
    for (Draft::TContents& entry : maker.Of("", start, 1))
        draft.Contents.push_back(std::move(entry));
    ProjectPages::Finish(source, draft);
    return source;
}

}  // namespace Varnel::FolderSource
