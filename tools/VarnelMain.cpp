// varnel: builds a help file from a folder of pages and checks it, and shows
// what a built one holds. Exit status: 0 clean, 1 errors (or, with --strict,
// warnings), 2 a command line it does not understand.
#include "Varnel.Checks.hpp"
#include "Varnel.HelpFile.hpp"
#include "Varnel.Manifest.hpp"
#include "Varnel.Messages.hpp"
#include "Varnel.Pack.hpp"
#include "Varnel.Page.hpp"
#include "Varnel.SearchIndex.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

using namespace Varnel;
using Messages::Printable;
using Messages::Quoted;

namespace {

constexpr int Clean = 0;
constexpr int Failed = 1;
constexpr int Usage = 2;

constexpr const char* UsageText = "usage: varnel pack DIR -o FILE.varnel [--strict]\n"
                                  "       varnel check FILE.varnel [--strict]\n"
                                  "       varnel list FILE.varnel\n"
                                  "       varnel show FILE.varnel ADDRESS|CONTEXT\n"
                                  "       varnel search FILE.varnel QUERY\n"
                                  "QUERY: words, \"a phrase\", a OR b, -word, title:word, word*; the last word\n"
                                  "also matches the words it begins, as in the viewer's search tab.\n";

struct EUsage {
    std::string Message;
};

// A progress line that rewrites itself, on a terminal only: in a log it would
// be noise.
class TProgressLine {
public:
    TProgressLine() : FShown(::isatty(STDERR_FILENO) == 1) {}
    ~TProgressLine() { Clear(); }

    Pack::TProgress Callback()
    {
        if (!FShown)
            return {};
        return [this](const char* step, std::size_t done, std::size_t total) {
            // A few times a second is enough to see it move.
            const auto now = std::chrono::steady_clock::now();
            if (step == FStep && done != total && now - FShownAt < std::chrono::milliseconds(100))
                return;
            FStep = step;
            FShownAt = now;
            if (total == 0)
                std::fprintf(stderr, "\rvarnel: %s\033[K", step);
            else
                std::fprintf(stderr, "\rvarnel: %s %zu/%zu\033[K", step, done, total);
            FDirty = true;
        };
    }
    void Step(const char* step)
    {
        if (const auto callback = Callback())
            callback(step, 0, 0);
    }
    void Clear()
    {
        if (FDirty)
            std::fputs("\r\033[K", stderr);
        FDirty = false;
    }

private:
    bool FShown;
    bool FDirty = false;
    std::string FStep;
    std::chrono::steady_clock::time_point FShownAt;
};

int Report(const Checks::TFindings& findings, const std::string& prefix, bool strict)
{
    std::size_t errors = 0, warnings = 0;
    for (const Checks::TProblem& problem : findings.Problems) {
        std::cerr << prefix << Checks::Format(problem) << '\n';
        (problem.Severity == Checks::TSeverity::Error ? errors : warnings)++;
    }
    if (errors + warnings > 0)
        std::cerr << "varnel: " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
                  << (warnings == 1 ? " warning" : " warnings")
                  << (strict && warnings > 0 ? " (warnings count as errors: --strict)" : "") << '\n';
    return errors > 0 || (strict && warnings > 0) ? Failed : Clean;
}

int PackCommand(const std::string& folder, const std::string& output, bool strict)
{
    TProgressLine progress;
    std::vector<Checks::TEntry> entries = Pack::ReadFolder(folder, progress.Callback());
    // A file packed into its own folder before is not a source of the next one.
    std::error_code error;
    const std::filesystem::path target = std::filesystem::weakly_canonical(output, error);
    std::erase_if(entries, [&](const Checks::TEntry& entry) {
        std::error_code ignored;
        return !error &&
               std::filesystem::weakly_canonical(std::filesystem::path(folder) / entry.Name, ignored) == target;
    });
    progress.Step("checking");
    Checks::TFindings findings = Checks::Check(entries, Checks::TMode::Sources);
    progress.Clear();
    std::string prefix = Printable(folder);
    if (!prefix.ends_with('/'))
        prefix += '/';
    if (Report(findings, prefix, strict) != Clean) {
        std::cerr << "varnel: " << Quoted(output) << " not written\n";
        return Failed;
    }
    progress.Step("building the search index");
    const std::string index = Checks::BuildSearchIndex(findings.Pages, findings.Manifest->Language);
    Pack::WriteHelpFile(output, entries, index, progress.Callback());
    return Clean;
}

int CheckCommand(const std::string& file, bool strict)
{
    TProgressLine progress;
    const HelpFile::TArchive archive(file);
    const std::vector<Checks::TEntry> entries = Pack::ReadArchive(archive, progress.Callback());
    progress.Step("checking");
    const Checks::TFindings findings = Checks::Check(entries, Checks::TMode::Built);
    progress.Clear();
    return Report(findings, Printable(file) + ": ", strict);
}

void ListContents(const std::vector<Manifest::TContentsEntry>& entries, int depth)
{
    for (const auto& entry : entries) {
        std::cout << std::string(2 * depth, ' ') << entry.Title;
        if (!entry.Address.empty())
            std::cout << " -> " << entry.Address;
        std::cout << '\n';
        ListContents(entry.Children, depth + 1);
    }
}

void ListIndex(const std::vector<Manifest::TIndexEntry>& entries, int depth)
{
    for (const auto& entry : entries) {
        std::cout << std::string(2 * depth, ' ') << entry.Keyword;
        for (std::size_t i = 0; i < entry.Addresses.size(); ++i)
            std::cout << (i == 0 ? " -> " : ", ") << entry.Addresses[i];
        std::cout << '\n';
        ListIndex(entry.SubKeywords, depth + 1);
    }
}

int ListCommand(const std::string& file)
{
    const HelpFile::THelpFile help(file);
    const Manifest::TManifest& m = help.Manifest();
    std::cout << "title: " << m.Title << "\nversion: " << m.Version << "\nstart: " << m.Start << "\n\nentries:\n";
    for (const std::string& name : help.Archive().Entries())
        std::cout << "  " << name << " (" << help.Archive().SizeOf(name) << " bytes)\n";
    std::cout << "\ncontexts:\n";
    for (const auto& [context, address] : m.Contexts)
        std::cout << "  " << context << " -> " << address << '\n';
    std::cout << "\ncontents:\n";
    ListContents(m.Contents, 1);
    std::cout << "\nindex:\n";
    ListIndex(m.Index, 1);
    std::cout << "\nsearch index: ";
    try {
        const auto index = help.LoadSearchIndex();
        if (index)
            std::cout << index->PageCount() << " pages, " << index->WordCount() << " words, layout " << index->Layout()
                      << ", "
                      << (index->Language().empty() ? std::string("no stems")
                                                    : "stems of \"" + std::string(index->Language()) + "\"")
                      << '\n';
        else
            std::cout << "none\n";
    } catch (const SearchIndex::ESearchIndexError& e) {
        std::cout << "unusable: " << e.what() << '\n';
        return Failed;
    }
    return Clean;
}

int ShowCommand(const std::string& file, const std::string& what)
{
    const HelpFile::THelpFile help(file);
    std::string address = what;
    std::int32_t context = 0;
    if (const auto [end, error] = std::from_chars(what.data(), what.data() + what.size(), context);
        !what.empty() && error == std::errc() && end == what.data() + what.size()) {
        const auto bound = help.AddressOf(context);
        if (!bound) {
            std::cerr << "varnel: " << Quoted(file) << " binds no page to the context " << context
                      << "; the viewer shows its start page\n";
            return Failed;
        }
        address = *bound;
    }
    const Manifest::TAddress parts = Manifest::SplitAddress(address);
    if (!help.Archive().Contains(parts.Page)) {
        std::cerr << "varnel: " << Quoted(file) << " has no page " << Quoted(parts.Page)
                  << "; the viewer shows its start page\n";
        return Failed;
    }
    const Page::TScan page = Page::Scan(help.Archive().Read(parts.Page));
    std::cout << "address: " << address << "\npage: " << parts.Page << "\ntitle: " << page.Title << '\n';
    int status = Clean;
    if (!parts.Place.empty() && !page.Anchors.contains(parts.Place)) {
        std::cerr << "varnel: " << Quoted(parts.Page) << " has no element with the id or name " << Quoted(parts.Place)
                  << "; the viewer shows the page from its top\n";
        status = Failed;
    }
    std::cout << '\n' << std::string_view(page.Text).substr(page.Text.find('\n') + 1) << '\n';
    return status;
}

int SearchCommand(const std::string& file, const std::string& query)
{
    const HelpFile::THelpFile help(file);
    const auto index = help.LoadSearchIndex();
    if (!index) {
        std::cerr << "varnel: " << Quoted(file) << " has no search index\n";
        return Failed;
    }
    // As the search tab shows them: the pages whose titles begin with the
    // query, then the hits, the last word standing for the words it begins.
    const std::vector<std::uint32_t> titles = index->TitlesStartingWith(query, 5);
    for (const std::uint32_t suggested : titles) {
        const SearchIndex::TPageInfo page = index->Page(suggested);
        std::cout << page.Address << " (" << page.Title << ", title)\n";
    }
    for (const SearchIndex::TResult& result : index->Search(query, 20, {.LastWordIsPrefix = true})) {
        if (std::find(titles.begin(), titles.end(), result.Page) != titles.end())
            continue;
        const SearchIndex::TPageInfo page = index->Page(result.Page);
        const SearchIndex::TSnippet snippet = SearchIndex::MakeSnippet(
            Page::Scan(help.Archive().Read(page.Address)).Text, result);
        std::cout << page.Address << " (" << page.Title << ", " << result.Score << ")\n    " << snippet.Text << '\n';
    }
    return Clean;
}

int Run(std::vector<std::string> arguments)
{
    bool strict = false;
    std::string output;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--strict") {
            strict = true;
        } else if (a == "-o" || a == "--output") {
            if (i + 1 >= arguments.size())
                throw EUsage{a + " needs a file name"};
            output = arguments[++i];
        } else if (a == "-h" || a == "--help") {
            std::cout << UsageText;
            std::exit(Clean);
        } else if (a.size() > 1 && a.front() == '-') {
            throw EUsage{"unknown option " + a};
        } else {
            words.push_back(a);
        }
    }
    if (words.empty())
        throw EUsage{"no command"};
    const std::string command = words.front();
    const auto expect = [&](std::size_t count) {
        if (words.size() != count + 1)
            throw EUsage{command + " takes " + std::to_string(count) + (count == 1 ? " argument" : " arguments")};
    };
    if (command == "pack") {
        expect(1);
        if (output.empty())
            throw EUsage{"pack needs -o FILE.varnel"};
        return PackCommand(words[1], output, strict);
    }
    if (!output.empty())
        throw EUsage{"-o belongs to pack only"};
    if (strict && command != "check")
        throw EUsage{"--strict belongs to pack and check only"};
    if (command == "check") {
        expect(1);
        return CheckCommand(words[1], strict);
    }
    if (command == "list") {
        expect(1);
        return ListCommand(words[1]);
    }
    if (command == "show") {
        expect(2);
        return ShowCommand(words[1], words[2]);
    }
    if (command == "search") {
        expect(2);
        return SearchCommand(words[1], words[2]);
    }
    throw EUsage{"unknown command " + command};
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const EUsage& e) {
        std::cerr << "varnel: " << e.Message << '\n' << UsageText;
        return Usage;
    } catch (const std::exception& e) {
        std::cerr << "varnel: " << e.what() << '\n';
        return Failed;
    }
}
