/*
 * Turns the XML of a project into a draft of contents and keywords and a list of pages to load.
 * Read opens the project, hands its bytes to TReader and goes on only where Parse returns true.
 * Expat's callbacks fill the reader on the way: a stack of open sections becomes the contents
 * tree, and file names are collected as written. Read then tells what was left out, picks a title,
 * merges the keywords, expands wildcards against the project's folder and adds the files. Problems
 * are told into the source it returns, so a project that does not parse still yields a source.
 */
#include "Varnel.QtHelpProject.hpp"

#include "Varnel.Manifest.hpp"
#include "Varnel.Messages.hpp"
#include "Varnel.ProjectPages.hpp"

#include <expat.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace Varnel::QtHelpProject {

namespace {

using Messages::Quoted;
using ProjectPages::Tell;

// No project file comes near this; a larger one is not a project.
constexpr std::uint64_t MaxProjectSize = std::uint64_t{64} << 20;

struct TParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// "*" and "?" in the last part of a file name, as the Qt help generator takes them.
bool Matches(std::string_view pattern, std::string_view name)
{
    // A used-up pattern matches only a used-up name, so the whole name has to match, not just its
    // beginning.
    if (pattern.empty())
        return name.empty();
    // The star stands for nothing, or takes one character and stays in the pattern. "*.html"
    // against "a.html": ".html" fails on "a", so the star takes the "a", and ".html" then matches
    // the rest.
    if (pattern.front() == '*')
        return Matches(pattern.substr(1), name) || (!name.empty() && Matches(pattern, name.substr(1)));
    return !name.empty() && (pattern.front() == '?' || pattern.front() == name.front()) &&
           Matches(pattern.substr(1), name.substr(1));
}

// Holds the state of one parse; the callbacks are static because expat is a C library, and find
// the object through its user data. The public fields are complete only once Parse has returned
// true. FStopped is not reset, so a reader serves for one document.
class TReader {
public:
    TReader(Sources::TSource& source, std::string file) : FSource(source), FFile(std::move(file)) {}

    // False where the project is unusable (an error said).
    bool Parse(std::string_view xml)
    {
        // The parser is freed when Parse returns, while FParser keeps the bare pointer: Line and
        // Error may be called only while Parse runs.
        const std::unique_ptr<XML_ParserStruct, TParserFree> parser(XML_ParserCreate("UTF-8"));
        FParser = parser.get();
        XML_SetUserData(FParser, this);
        XML_SetElementHandler(FParser, &TReader::Start, &TReader::End);
        XML_SetCharacterDataHandler(FParser, &TReader::Characters);
        // A project has no use for entities of its own; refusing them keeps
        // a file from swelling into more than it holds.
        XML_SetEntityDeclHandler(FParser, &TReader::Entity);
        // The document goes in as one final piece. The length fits an int because the size limit
        // Read asks for, 64 MiB, is far below what an int holds.
        if (XML_Parse(FParser, xml.data(), static_cast<int>(xml.size()), XML_TRUE) == XML_STATUS_ERROR) {
            // Stopping the parser from a callback also makes XML_Parse fail. The callback has then
            // told its own error, and a second one about an aborted parse would only hide the
            // reason.
            if (!FStopped)
                Error(static_cast<int>(XML_GetCurrentLineNumber(FParser)),
                      std::string("does not parse: ") + XML_ErrorString(XML_GetErrorCode(FParser)));
            return false;
        }
        return !FStopped;
    }

    Draft::TDraft Draft;
    std::string Namespace;
    std::vector<ProjectPages::TListed> Files;
    std::size_t FilterAttributes = 0, CustomFilters = 0, Identifiers = 0;
    // Zero means that none has been met, as expat counts lines from 1.
    int FilterLine = 0, IdentifierLine = 0;

private:
    static void Start(void* self, const XML_Char* name, const XML_Char** attributes)
    {
        static_cast<TReader*>(self)->Open(name, attributes);
    }
    static void End(void* self, const XML_Char* name) { static_cast<TReader*>(self)->Close(name); }
    static void Characters(void* self, const XML_Char* text, int length)
    {
        auto* reader = static_cast<TReader*>(self);
        // Expat may hand over one run of text in several pieces, so they are joined here and read
        // only at the end tag.
        if (reader->FCollecting)
            reader->FText.append(text, static_cast<std::size_t>(length));
    }
    static void Entity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                       const XML_Char*, const XML_Char*)
    {
        auto* reader = static_cast<TReader*>(self);
        reader->Error(reader->Line(), "declares an entity, which a Qt help project has no use for");
    }

    int Line() const { return static_cast<int>(XML_GetCurrentLineNumber(FParser)); }

    // Ends the parse for good (XML_FALSE: it cannot be resumed). Expat may still make a callback
    // or two afterwards, so callers in Open return at once and Close has to bear stacks that do
    // not match.
    void Error(int line, const std::string& message)
    {
        Tell(FSource, Checks::TSeverity::Error, {FFile, line}, message);
        FStopped = true;
        XML_StopParser(FParser, XML_FALSE);
    }

    static std::string Attribute(const XML_Char** attributes, std::string_view name)
    {
        // Expat passes names and values in turn, ended by a null. A missing attribute and an empty
        // one both come back as an empty string, and the callers treat them alike.
        for (std::size_t i = 0; attributes[i]; i += 2)
            if (name == attributes[i])
                return attributes[i + 1];
        return {};
    }

    // Looks at every open element, not just the parent, so a section nested in other sections
    // still counts as within "toc". Open adds the new element's own name last, so it does not find
    // itself here.
    bool Within(std::string_view name) const { return std::find(FOpen.begin(), FOpen.end(), name) != FOpen.end(); }

    void Open(std::string_view name, const XML_Char** attributes)
    {
        const Draft::TOrigin origin{FFile, Line()};
        if (name == "section" && Within("toc")) {
            // Tested before the push, so the stack holds at most MaxContentsDepth sections, this
            // one included.
            if (FSections.size() >= Manifest::MaxContentsDepth)
                return Error(origin.Line, "nests sections deeper than the " +
                                              std::to_string(Manifest::MaxContentsDepth) +
                                              " levels of a help file's contents");
            if (++FContents > Draft::MaxContents)
                return Error(origin.Line, "has more than the " + std::to_string(Draft::MaxContents) +
                                              " contents entries a help file holds");
            Draft::TContents entry;
            entry.Title = Attribute(attributes, "title");
            const std::string ref = Attribute(attributes, "ref");
            // A section without a page is allowed: it is a heading for its children.
            if (!ref.empty())
                entry.Page = ProjectPages::Address(FSource, ref, origin, "the section " + Quoted(entry.Title));
            // A section with only ref="a.html" is shown as "a.html". This comes after the call
            // above, so a problem told there quotes the title as the project has it.
            if (entry.Title.empty())
                entry.Title = ref.empty() ? "(untitled)" : ref;
            // The entry waits on the stack until its end tag, so that its children can be moved
            // into it first.
            FSections.push_back(std::move(entry));
        } else if (name == "keyword" && Within("keywords")) {
            // Counts the elements met, including those dropped below for want of a name or a page.
            if (++FKeywords > Draft::MaxKeywords)
                return Error(origin.Line,
                             "has more than the " + std::to_string(Draft::MaxKeywords) + " keywords a help file holds");
            Draft::TKeyword keyword{Attribute(attributes, "name"), origin, {}, {}};
            if (!Attribute(attributes, "id").empty() && Identifiers++ == 0)
                IdentifierLine = origin.Line;
            const std::string ref = Attribute(attributes, "ref");
            // The identifier stands in for a missing name, so such a keyword is kept instead of
            // lost.
            if (keyword.Keyword.empty())
                keyword.Keyword = Attribute(attributes, "id");
            // A keyword that has neither name nor identifier, or no page, is dropped without a
            // message.
            if (!keyword.Keyword.empty() && !ref.empty()) {
                Draft::TAddress page = ProjectPages::Address(FSource, ref, origin,
                                                             "the keyword " + Quoted(keyword.Keyword));
                if (!page.Address.empty()) {
                    keyword.Pages.push_back(std::move(page));
                    Draft.Index.push_back(std::move(keyword));
                }
            }
        } else if (name == "filterAttribute") {
            // Where there are filter attributes, the line told is that of the first one, even
            // after an earlier custom filter; a custom filter's line serves only where no
            // attribute has one.
            if (FilterAttributes++ == 0)
                FilterLine = origin.Line;
        } else if (name == "customFilter") {
            if (CustomFilters++ == 0 && FilterLine == 0)
                FilterLine = origin.Line;
        }
        // Each start tag sets these anew, so the text between other elements is not gathered and
        // nothing is carried over from the element before.
        FCollecting = name == "file" || name == "namespace";
        FText.clear();
        FTextLine = origin.Line;
        FOpen.emplace_back(name);
    }

    void Close(std::string_view name)
    {
        // Where Open stopped the parse at an empty element, expat may still report its end
        // although its name was never pushed. The stacks may then be one short, which does no
        // harm: Parse returns false and the draft is dropped.
        if (!FOpen.empty())
            FOpen.pop_back();
        // A finished section moves into the one around it, or to the top where none is open. With
        // B inside A, the end of B puts it among A's children, and the end of A puts both into the
        // contents.
        if (name == "section" && !FSections.empty()) {
            Draft::TContents entry = std::move(FSections.back());
            FSections.pop_back();
            (FSections.empty() ? Draft.Contents : FSections.back().Children).push_back(std::move(entry));
        } else if (name == "file") {
            // An element without text is listed with an empty name; Expand passes it on as it is.
            Files.push_back({Trimmed(), {FFile, FTextLine}});
        } else if (name == "namespace") {
            Namespace = Trimmed();
        }
        FCollecting = false;
    }

    std::string Trimmed() const
    {
        // Projects often set the name on a line of its own. For "\n  a.html\n" the first character
        // kept is at 3 and the last at 8, so 8 + 1 - 3 = 6 characters remain.
        const auto begin = FText.find_first_not_of(" \t\r\n");
        return begin == std::string::npos ? std::string()
                                          : FText.substr(begin, FText.find_last_not_of(" \t\r\n") + 1 - begin);
    }

    Sources::TSource& FSource;
    std::string FFile;
    XML_Parser FParser = nullptr;
    bool FStopped = false;
    // Names of the elements now open, outermost first. FSections holds just the sections among
    // them, with what has been gathered for each.
    std::vector<std::string> FOpen;
    std::vector<Draft::TContents> FSections;
    std::size_t FContents = 0, FKeywords = 0;
    bool FCollecting = false;
    std::string FText;
    int FTextLine = 0;
};

// The files a name with wildcards stands for, in byte order; the name itself otherwise.
std::vector<ProjectPages::TListed> Expand(Sources::TSource& source, const SourceFiles::TFolder& folder,
                                          const std::vector<ProjectPages::TListed>& files)
{
    std::vector<ProjectPages::TListed> expanded;
    for (const ProjectPages::TListed& file : files) {
        const std::size_t slash = file.Written.find_last_of("/\\");
        const std::string last = file.Written.substr(slash == std::string::npos ? 0 : slash + 1);
        if (last.find_first_of("*?") == std::string::npos) {
            expanded.push_back(file);
            continue;
        }
        const std::string directory = slash == std::string::npos ? std::string() : file.Written.substr(0, slash);
        // EntryName refuses an empty name, so a pattern without a folder gets an empty entry
        // directly, which List takes as the top.
        const SourceFiles::TName name = directory.empty() ? SourceFiles::TName{} : SourceFiles::EntryName(directory);
        if (!name.Fault.empty()) {
            Tell(source, Checks::TSeverity::Error, file.Origin,
                 "names the files " + Quoted(file.Written) + ", whose folder " + name.Fault);
            continue;
        }
        std::size_t matched = 0;
        // List gives regular files directly in the folder, so "*" does not reach into subfolders.
        // The count goes up inside the condition, where it is always above zero and so changes no
        // outcome. A file that two patterns match is listed twice.
        for (const std::string& candidate : folder.List(name.Entry))
            if (Matches(last, candidate) && ++matched)
                expanded.push_back({(name.Entry.empty() ? "" : name.Entry + "/") + candidate, file.Origin});
        // A folder that cannot be opened ends here too, since List then returns nothing.
        if (matched == 0)
            Tell(source, Checks::TSeverity::Warning, file.Origin,
                 "names the files " + Quoted(file.Written) + ", but there are none", "project file: unread");
    }
    return expanded;
}

}  // namespace

Sources::TSource Read(const std::string& path, const Pack::TProgress& progress)
{
    Sources::TSource source;
    const ProjectPages::TProject project = ProjectPages::OpenProject(source, Sources::TKind::QtHelpProject, path,
                                                                     "The Qt help project", MaxProjectSize);
    const std::string& file = project.File;
    const SourceFiles::TFolder folder(project.Path.parent_path().string());

    TReader reader(source, file);
    if (!reader.Parse(project.Bytes))
        return source;
    if (reader.FilterAttributes + reader.CustomFilters > 0)
        Tell(source, Checks::TSeverity::Note, {file, reader.FilterLine},
             "filter attributes (" + std::to_string(reader.FilterAttributes) + ") and custom filters (" +
                 std::to_string(reader.CustomFilters) + ") have no place in a Varnel help file; left out");
    if (reader.Identifiers > 0)
        Tell(source, Checks::TSeverity::Note, {file, reader.IdentifierLine},
             "keyword identifiers (" + std::to_string(reader.Identifiers) +
                 ") have no place in a Varnel help file; the keywords are kept by name");
    Draft::TDraft& draft = reader.Draft;
    // The first contents entry always has a title, "(untitled)" at worst, so the namespace counts
    // only where there are no contents. Without either, "guide.qhp" is titled "guide".
    draft.Title = !draft.Contents.empty()     ? draft.Contents.front().Title
                  : !reader.Namespace.empty() ? reader.Namespace
                                              : project.Path.stem().string();
    // Every keyword element made an entry of its own, repeated names included, so they are brought
    // together before the draft is finished.
    Draft::MergeKeywords(draft.Index);
    ProjectPages::AddFiles(source, folder, Expand(source, folder, reader.Files), "utf-8", ProjectPages::TFollow::No,
                           progress);
    ProjectPages::Finish(source, draft);
    return source;
}

}  // namespace Varnel::QtHelpProject
