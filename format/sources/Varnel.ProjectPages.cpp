/*
 * Turns the files a help project names into entries of one source and gathers most faults as
 * problems there, so that one run can report many of them. For a project file OpenProject comes
 * first, as it sets the kind and prefix, and it throws where the file cannot be read. AddFiles
 * then reads the listed files, converts and scans the pages, and may lengthen its own list with
 * what they refer to. Finish comes last, once the draft is filled, and stops early if an Error was
 * recorded.
 */
#include "Varnel.ProjectPages.hpp"

#include "Varnel.CodePage.hpp"
#include "Varnel.HelpFile.hpp"
#include "Varnel.Messages.hpp"

#include <algorithm>
#include <set>

namespace Varnel::ProjectPages {

using Messages::Quoted;

void Tell(Sources::TSource& source, Checks::TSeverity severity, const Draft::TOrigin& origin, std::string message,
          std::string kind)
{
    source.Problems.push_back({severity, origin.File, origin.Line, std::move(message), std::move(kind)});
}

TProject OpenProject(Sources::TSource& source, Sources::TKind kind, const std::string& path, const char* what,
                     std::uint64_t limit)
{
    TProject project{std::filesystem::absolute(path), {}, {}};
    // For "/docs/tool.qhp" the file is "tool.qhp" and the prefix "/docs/".
    project.File = project.Path.filename().string();
    source.Kind = kind;
    source.Prefix = project.Path.parent_path().string() + "/";
    SourceFiles::TRead read = SourceFiles::ReadNamed(project.Path.string(), limit);
    if (!read.Fault.empty())
        throw Sources::ESourceError(std::string(what) + " " + Quoted(path) + " " + read.Fault);
    source.Inputs.push_back(project.Path.string());
    project.Bytes = std::move(read.Data);
    return project;
}

Draft::TAddress Address(Sources::TSource& source, std::string_view written, const Draft::TOrigin& origin,
                        const std::string& what)
{
    // Only the part before the "#" is checked as a file name; the rest, "#" included, is put back
    // as written. Without a "#", substr takes the whole address.
    const std::size_t hash = written.find('#');
    const SourceFiles::TName name = SourceFiles::EntryName(written.substr(0, hash));
    if (!name.Fault.empty()) {
        Tell(source, Checks::TSeverity::Warning, origin,
             what + " leads to " + Quoted(written) + ", which " + name.Fault + "; left out", "project address: out");
        return {{}, origin};
    }
    return {name.Entry + (hash == std::string_view::npos ? std::string() : std::string(written.substr(hash))), origin};
}

void ToUtf8(Sources::TSource& source, Checks::TEntry& page, std::string_view charset)
{
    std::string declared = CodePage::DeclaredCharset(page.Data);
    if (declared.empty())
        declared = charset;
    // The page's own declaration has gone before `charset`. With neither, or with UTF-8, the bytes
    // stay as they are.
    if (declared.empty() || CodePage::IsUtf8(declared))
        return;
    CodePage::TDecoded decoded = CodePage::ToUtf8(page.Data, declared);
    if (!decoded.Fault.empty()) {
        Tell(source, Checks::TSeverity::Error, {page.Name, decoded.Line}, decoded.Fault);
        // The fault marks the page for callers: AddFiles drops it, and the Error just told keeps
        // Finish from going on.
        page.Fault = decoded.Fault;
        page.Data.clear();
        return;
    }
    page.Data = CodePage::DeclaringUtf8(decoded.Text);
}

void AddFiles(Sources::TSource& source, const SourceFiles::TFolder& folder, std::vector<TListed> files,
              std::string_view charset, TFollow follow, const Pack::TProgress& progress)
{
    // Holds the names as EntryName gives them, put in before the file is read. So two spellings of
    // one entry are read once, a missing file is told of once, and pages that refer to each other
    // do not go round forever.
    std::set<std::string> added;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Taken by value: following a page's references adds to the list.
        const TListed file = files[i];
        const SourceFiles::TName name = SourceFiles::EntryName(file.Written);
        if (!name.Fault.empty()) {
            if (!file.Quiet)
                Tell(source, Checks::TSeverity::Error, file.Origin,
                     "names the file " + Quoted(file.Written) + ", which " + name.Fault);
            continue;
        }
        if (!added.insert(name.Entry).second)
            continue;  // listed twice: packed once
        SourceFiles::TRead read = folder.Read(name.Entry, HelpFile::MaxEntrySize);
        if (!read.Fault.empty()) {
            // Known by the words of the fault, so SourceFiles must keep this phrase: without it
            // the Error becomes a Warning, and a quiet file goes unmentioned.
            const bool outside = read.Fault.find("out of the project's folder") != std::string::npos;
            if (!file.Quiet || outside)
                Tell(source, outside ? Checks::TSeverity::Error : Checks::TSeverity::Warning, file.Origin,
                     "names the file " + Quoted(file.Written) + ", which " + read.Fault + (outside ? "" : "; left out"),
                     outside ? "" : "project file: unread");
            continue;
        }
        source.Inputs.push_back(folder.PathOf(name.Entry));
        Checks::TEntry entry{name.Entry, std::move(read.Data), {}};
        if (Checks::IsPage(entry.Name)) {
            ToUtf8(source, entry, charset);
            if (!entry.Fault.empty())
                continue;
            const Page::TScan& scan = source.Scans.insert_or_assign(entry.Name, Page::Scan(entry.Data)).first->second;
            if (follow == TFollow::Inside)
                for (const Page::TReference& reference : scan.References) {
                    if (reference.Kind == Page::TReferenceKind::Navigation)
                        continue;
                    const Checks::TTarget target = Checks::Resolve(entry.Name, reference.Target);
                    // Found files go to the end of the list, so those the project lists are read
                    // first and their problems are not silenced by a quiet mention.
                    if (target.Fault.empty() && !target.External && !target.Outside && !added.contains(target.Entry))
                        files.push_back({target.Entry, {entry.Name, reference.Line}, true});
                }
        }
        source.Entries.push_back(std::move(entry));
        if (progress)
            progress("reading", added.size(), files.size());
    }
}

void Finish(Sources::TSource& source, Draft::TDraft& draft)
{
    // A project at fault is not packed: what it would make is not worth mending.
    if (std::any_of(source.Problems.begin(), source.Problems.end(),
                    [](const Checks::TProblem& problem) { return problem.Severity == Checks::TSeverity::Error; }))
        return;
    // Pages that AddFiles or the caller scanned already are not scanned again.
    for (const Checks::TEntry& entry : source.Entries)
        if (Checks::IsPage(entry.Name) && entry.Fault.empty() && !source.Scans.contains(entry.Name))
            source.Scans.emplace(entry.Name, Page::Scan(entry.Data));
    Draft::Settle(draft, source.Entries, source.Scans, source.Problems);
    // Sorted after Settle, which is handed the entries too, so that the final order holds for
    // whatever it leaves there.
    std::sort(source.Entries.begin(), source.Entries.end(),
              [](const Checks::TEntry& a, const Checks::TEntry& b) { return a.Name < b.Name; });
}

}  // namespace Varnel::ProjectPages
