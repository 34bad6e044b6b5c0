/*
 * Turns the flat run of tags in a sitemap into a tree of contents or a two-level index.
 * ForEachObject does the scanning for both: it follows the list depth, gathers an object's
 * parameters and calls back when the object closes. ReadContents keeps a stack of open lists to
 * place an entry by its depth, and ReadIndex a path of the keywords above it. Both take the depth
 * as it comes, filling skipped levels with placeholders. When the scan fails, what was built so
 * far is thrown away and an empty list returned.
 */
#include "Varnel.Sitemap.hpp"

#include "Varnel.Html.hpp"
#include "Varnel.Manifest.hpp"
#include "Varnel.Messages.hpp"
#include "Varnel.ProjectPages.hpp"

#include <algorithm>

namespace Varnel::Sitemap {

namespace {

using Messages::Quoted;
using ProjectPages::Tell;

struct TParam {
    // First compares exactly, so it must be asked for names in lower case.
    std::string Name;  // lower case
    std::string Value;
};

struct TObject {
    std::vector<TParam> Params;
    int Line = 0;

    // Of repeated parameters this gives the first, and an empty string where there is none.
    // ReadIndex goes through Params itself where the repeats matter.
    std::string First(std::string_view name) const
    {
        const auto found = std::find_if(Params.begin(), Params.end(),
                                        [&](const TParam& param) { return param.Name == name; });
        return found == Params.end() ? std::string() : found->Value;
    }
};

// Reads the sitemap's objects in order, with the depth of the <UL> each
// stands in (1 for the outermost list). False where the file is unusable.
template <class TFound>
bool ForEachObject(Sources::TSource& source, const std::string& file, std::string_view text, std::size_t limit,
                   const char* what, TFound found)
{
    Html::TReader reader(text, Html::TReading::AsWritten);
    std::size_t counted = 0, objects = 0;
    int line = 1, depth = 0;
    bool inObject = false;
    TObject object;
    const auto lineAt = [&](std::size_t at) {
        line += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(counted),
                                            text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        counted = at;
        return line;
    };
    while (reader.Next()) {
        if (reader.Token().Kind != Html::TKind::Tag)
            continue;
        const Html::TTag& tag = reader.Tag();
        if (tag.Name == "ul") {
            depth += tag.Closing ? -1 : 1;
            // A stray closing tag must not take the depth below zero, or the lists after it would
            // all stand one level too high.
            depth = std::max(depth, 0);
            if (depth > Manifest::MaxContentsDepth) {
                Tell(source, Checks::TSeverity::Error, {file, lineAt(reader.Token().Begin)},
                     "nests lists deeper than the " + std::to_string(Manifest::MaxContentsDepth) +
                         " levels of a help file's contents");
                return false;
            }
        } else if (tag.Name == "object") {
            // The object is handed over at its closing tag, when its parameters are complete. One
            // that is never closed is dropped, as the next opening tag starts afresh. An object
            // outside any list counts as being in the outermost one.
            if (tag.Closing && inObject) {
                inObject = false;
                found(object, std::max(depth, 1));
            } else if (!tag.Closing) {
                const Html::TAttribute* type = tag.Attribute("type");
                // Other objects, such as the "text/site properties" one that HTML Help writes at
                // the top, are passed over with their parameters.
                inObject = type && Html::LowerCopy(Html::DecodeEntities(type->Value)) == "text/sitemap";
                // Emptied for every opening tag, so that no parameters carry over from an object
                // left open.
                object = {{}, lineAt(reader.Token().Begin)};
                if (inObject && ++objects > limit) {
                    Tell(source, Checks::TSeverity::Error, {file, object.Line},
                         "has more than the " + std::to_string(limit) + " " + what + " a help file holds");
                    // The objects before this one have already been handed over; the caller has to
                    // discard what it made of them.
                    return false;
                }
            }
        } else if (tag.Name == "param" && inObject) {
            const Html::TAttribute* name = tag.Attribute("name");
            const Html::TAttribute* value = tag.Attribute("value");
            if (name && value)
                object.Params.push_back(
                    {Html::LowerCopy(Html::DecodeEntities(name->Value)), Html::DecodeEntities(value->Value)});
        }
    }
    return true;
}

// Sitemaps name pages beside the project ("page.htm#place"), or in another
// compiled file ("other.chm::/page.htm"), which a Varnel help file cannot hold.
Draft::TAddress Local(Sources::TSource& source, const std::string& value, const Draft::TOrigin& origin,
                      const std::string& what)
{
    // Checked before Address is called, so that a page such as "other.chm::/page.htm" gets a
    // message of its own. The empty address returned tells callers that there is no page.
    if (value.find("::") != std::string::npos) {
        Tell(source, Checks::TSeverity::Warning, origin,
             what + " leads to " + Quoted(value) + ", a page in another compiled file; left out",
             "project address: merged");
        return {{}, origin};
    }
    return ProjectPages::Address(source, value, origin, what);
}

}  // namespace

std::vector<Draft::TContents> ReadContents(Sources::TSource& source, const std::string& file, std::string_view text)
{
    // The list at each depth, as the entries that lists nest in.
    std::vector<Draft::TContents> top;
    // levels[0] is the top list, and each further one points to the children of the last entry in
    // the list before it. Adding to a list can move its entries, and with them the children
    // pointed to; this holds up because deeper pointers are popped before anything is added.
    std::vector<std::vector<Draft::TContents>*> levels{&top};
    std::size_t merges = 0;
    int mergeLine = 0;
    const bool read = ForEachObject(
        source, file, text, Draft::MaxContents, "contents entries", [&](const TObject& object, int depth) {
            if (!object.First("merge").empty() && merges++ == 0)
                mergeLine = object.Line;
            // A list nested under the last entry of the list around it.
            while (static_cast<int>(levels.size()) > depth)
                levels.pop_back();
            // A list may open with no entry to belong to. If the first object stands at depth 2,
            // the top is empty, so an "(untitled)" entry is added and the object becomes its
            // child. A jump of several levels repeats this for each.
            while (static_cast<int>(levels.size()) < depth) {
                std::vector<Draft::TContents>& around = *levels.back();
                if (around.empty())
                    around.push_back({"(untitled)", {}, {}});
                levels.push_back(&around.back().Children);
            }
            Draft::TContents entry;
            entry.Title = object.First("name");
            const Draft::TOrigin origin{file, object.Line};
            if (const std::string local = object.First("local"); !local.empty())
                entry.Page = Local(source, local, origin, "the contents entry " + Quoted(entry.Title));
            // The address serves as title where the name is missing. The message above has by then
            // quoted the name as it was.
            if (entry.Title.empty())
                entry.Title = entry.Page.Address.empty() ? "(untitled)" : entry.Page.Address;
            levels.back()->push_back(std::move(entry));
        });
    if (merges > 0)
        Tell(source, Checks::TSeverity::Note, {file, mergeLine},
             "merges the contents of other compiled files (" + std::to_string(merges) +
                 "), which a Varnel help file has no place for; left out");
    return read ? top : std::vector<Draft::TContents>{};
}

std::vector<Draft::TKeyword> ReadIndex(Sources::TSource& source, const std::string& file, std::string_view text)
{
    std::vector<Draft::TKeyword> top;
    std::vector<std::string> path;  // the keywords of the levels above
    std::size_t seeAlso = 0;
    int seeAlsoLine = 0;
    const bool read = ForEachObject(
        source, file, text, Draft::MaxKeywords, "keywords", [&](const TObject& object, int depth) {
            // "keyword" goes before "name" where an object has both.
            std::string keyword = object.First("keyword");
            if (keyword.empty())
                keyword = object.First("name");
            // Cuts off the levels left behind, or fills skipped ones with empty names. After "A",
            // "B" and "C" at depths 1, 2 and 3, an object at depth 2 keeps just "A" above it.
            path.resize(static_cast<std::size_t>(depth - 1));
            path.push_back(keyword);
            // Comes after the path is updated: a nameless object makes no entry, but must still
            // replace the old name at its level, or its children would join the wrong keyword.
            if (keyword.empty())
                return;
            const Draft::TOrigin origin{file, object.Line};
            Draft::TKeyword entry{keyword, origin, {}, {}};
            // One keyword may lead to several pages, each in a "local" of its own, so all of them
            // are read, in order.
            for (const auto& param : object.Params)
                if (param.Name == "local" && !param.Value.empty())
                    if (Draft::TAddress page = Local(source, param.Value, origin, "the keyword " + Quoted(keyword));
                        !page.Address.empty())
                        entry.Pages.push_back(std::move(page));
            // Counted only where no page was kept; a keyword with both simply keeps its pages.
            if (entry.Pages.empty() && !object.First("see also").empty() && seeAlso++ == 0)
                seeAlsoLine = object.Line;
            // A help file's index has two levels; what a sitemap nests deeper
            // joins the keywords above it below the first level.
            if (depth == 1) {
                top.push_back(std::move(entry));
                return;
            }
            // The first level is missing here if it was skipped or had no name, so an entry
            // without pages is made to hold this one.
            if (top.empty() || path.front() != top.back().Keyword)
                top.push_back({path.front().empty() ? "(untitled)" : path.front(), origin, {}, {}});
            std::string joined;
            // Starts at 1, as the first level is the entry above. The path "A", "B", "C" gives "B,
            // C" under "A". The last part is this object's own name, which is not empty, so the
            // result is not empty either.
            for (std::size_t i = 1; i < path.size(); ++i)
                if (!path[i].empty())
                    joined += (joined.empty() ? "" : ", ") + path[i];
            entry.Keyword = joined;
            top.back().Sub.push_back(std::move(entry));
        });
    if (seeAlso > 0)
        Tell(source, Checks::TSeverity::Note, {file, seeAlsoLine},
             "\"See Also\" keywords (" + std::to_string(seeAlso) +
                 ") have no place in a Varnel help file: only their sub-keywords are kept");
    if (!read)
        return {};
    // The same keyword may have been added several times, at the top or as a sub-keyword, so the
    // list is merged once it is complete.
    Draft::MergeKeywords(top);
    return top;
}

}  // namespace Varnel::Sitemap
