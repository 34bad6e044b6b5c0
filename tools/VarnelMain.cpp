// varnel: builds a help file from a folder of pages and checks it, and shows
// what a built one holds. Exit status: 0 clean, 1 errors (or, with --strict,
// warnings), 2 a command line it does not understand; asking for help or the
// version is clean.
#include "Varnel.Checks.hpp"
#include "Varnel.HelpFile.hpp"
#include "Varnel.Manifest.hpp"
#include "Varnel.Messages.hpp"
#include "Varnel.Pack.hpp"
#include "Varnel.Page.hpp"
#include "Varnel.SearchIndex.hpp"
#include "Varnel.Snippets.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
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

// What `varnel help` says; the manual page is made from the same text. Each
// command: its synopsis, what it does, every option with its meaning, an
// example, and what its exit statuses mean. Texts are wrapped when shown.
struct TOption {
    const char* Spelling;
    const char* Meaning;
};

struct TCommand {
    const char* Name;
    const char* Synopsis;
    const char* Summary;
    const char* Description;
    std::vector<TOption> Options;
    const char* Example;
    const char* Status;
};

const TOption HelpOption = {"-h, --help", "show this help and end"};
const char* const UsageStatus = "2 a command line varnel does not understand.";

const std::vector<TCommand>& Commands()
{
    static const std::vector<TCommand> commands = {
        {"pack",
         "varnel pack DIR -o FILE.varnel [--strict]",
         "check a folder of pages and pack it into a help file",
         "Checks the folder DIR, which holds the manifest varnel.json, the pages, their style sheets and pictures, "
         "then builds the search index and writes the help file FILE.varnel. Each problem is one line, "
         "\"DIR/ENTRY:LINE: error: what is wrong\" (or \"warning:\"). On an error nothing is written, and an "
         "older FILE.varnel stays as it was.",
         {{"-o FILE, --output FILE", "the help file to write; required"},
          {"--strict", "count warnings as errors, so that a page nothing leads to, or markup the viewer does not "
                       "render, fails too"},
          HelpOption},
         "varnel pack help -o build/help/Notes.varnel --strict",
         "0 written; 1 errors (with --strict, warnings too) or a folder that cannot be read: nothing written; "},
        {"check",
         "varnel check FILE.varnel [--strict]",
         "check a built help file, its search index included",
         "Runs the checks of pack on the built help file FILE.varnel and reads its whole search index. Each "
         "problem is one line, \"FILE.varnel: ENTRY:LINE: error: what is wrong\" (or \"warning:\").",
         {{"--strict", "count warnings as errors"}, HelpOption},
         "varnel check /usr/lib/pellbrook/help/Varnel-Kodo-Help.varnel --strict",
         "0 clean; 1 errors (with --strict, warnings too) or a file that cannot be read; "},
        {"list",
         "varnel list FILE.varnel",
         "list what a help file holds",
         "Lists the manifest's title, version and start page, the entries with their sizes, the context numbers "
         "with the pages they lead to, the contents, the keyword index and the size of the search index.",
         {HelpOption},
         "varnel list build/help/Notes.varnel",
         "0 listed; 1 a file or search index that cannot be read; "},
        {"show",
         "varnel show FILE.varnel ADDRESS|CONTEXT",
         "show the page an address or context number leads to",
         "Shows the address, page, title and text of the page that the page address ADDRESS (such as "
         "index.html?topic1.html#anchor1) or the context number CONTEXT leads to, as the viewer finds it.",
         {HelpOption},
         "varnel show build/help/Notes.varnel 1001",
         "0 shown; 1 a file that cannot be read, or one without that page, context or place on the page, where the "
         "viewer shows its start page or the page from its top; "},
        {"search",
         "varnel search FILE.varnel QUERY",
         "search a help file as the viewer's search does",
         "Shows the pages whose titles begin with QUERY, then the 20 best pages for QUERY, each with a snippet. "
         "A page must hold every word of QUERY; \"words in double quotes\" are a phrase, a OR b takes either, "
         "-word leaves out the pages with that word, title:word looks in titles only and word* matches the words "
         "it begins. The last word also matches the words it begins, as in the viewer's search tab.",
         {HelpOption},
         "varnel search build/help/Notes.varnel 'full stop'",
         "0 searched; 1 a file that cannot be read or has no search index; "},
        {"help",
         "varnel help [COMMAND]",
         "explain varnel, or a command with its options and an example",
         "Explains varnel and its commands, or the command COMMAND with every option, an example and its exit "
         "statuses. \"varnel COMMAND --help\" says the same.",
         {HelpOption},
         "varnel help pack",
         "0 explained; "},
    };
    return commands;
}

const TCommand* FindCommand(const std::string& name)
{
    for (const TCommand& command : Commands())
        if (name == command.Name)
            return &command;
    return nullptr;
}

// The synopses, for `--help` and after a command line varnel does not understand.
std::string UsageText()
{
    std::string text;
    for (const TCommand& command : Commands())
        text += (text.empty() ? "usage: " : "       ") + std::string(command.Synopsis) + '\n';
    return text + "       varnel --version\n";
}

// `text` broken into lines of at most 79 columns between words, every line
// but the first indented by `indent` columns; the first starts at `column`.
std::string Wrap(std::string_view text, std::size_t indent, std::size_t column)
{
    constexpr std::size_t Width = 79;
    std::string lines;
    while (!text.empty()) {
        std::size_t end = text.size();
        if (column + end > Width) {
            end = text.rfind(' ', Width - column);
            if (end == std::string_view::npos || end == 0)
                end = std::min(text.find(' '), text.size());
        }
        lines += text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!text.empty()) {
            lines += '\n' + std::string(indent, ' ');
            column = indent;
        }
    }
    return lines + '\n';
}

// Rows of a two-column list: a name, padded to the widest, then its text.
std::string Rows(const std::vector<TOption>& rows)
{
    std::size_t width = 0;
    for (const TOption& row : rows)
        width = std::max(width, std::strlen(row.Spelling));
    std::string text;
    for (const TOption& row : rows)
        text += "  " + std::string(row.Spelling) + std::string(width - std::strlen(row.Spelling) + 2, ' ') +
                Wrap(row.Meaning, width + 4, width + 4);
    return text;
}

std::string GeneralHelp()
{
    std::vector<TOption> commands;
    for (const TCommand& command : Commands())
        commands.push_back({command.Name, command.Summary});
    return UsageText() + "\n" +
           Wrap("Builds Varnel help files from a folder of pages, checks them, and shows what a built one holds.", 0,
                0) +
           "\ncommands:\n" + Rows(commands) + "\noptions:\n" +
           Rows({HelpOption, {"--version", "show varnel's version and end"}}) + "\n" +
           Wrap(std::string("exit status: 0 clean; 1 errors (with --strict, warnings too) or a file that cannot be "
                            "read; ") +
                    UsageStatus,
                0, 0) +
           "\n" +
           Wrap("\"varnel help COMMAND\" or \"varnel COMMAND --help\" explains a command, its options, and an "
                "example.",
                0, 0);
}

std::string CommandHelp(const TCommand& command)
{
    return "usage: " + std::string(command.Synopsis) + "\n\n" + Wrap(command.Description, 0, 0) + "\noptions:\n" +
           Rows(command.Options) + "\nexample:\n  " + command.Example + "\n\n" +
           Wrap("exit status: " + std::string(command.Status) + UsageStatus, 0, 0);
}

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
    // The pages are read one at a time, as they are checked and as they are packed.
    std::vector<Checks::TEntry> entries = Pack::ReadFolder(folder, progress.Callback(), true);
    // A file packed into its own folder before is not a source of the next one.
    std::error_code error;
    const std::filesystem::path target = std::filesystem::weakly_canonical(output, error);
    std::erase_if(entries, [&](const Checks::TEntry& entry) {
        std::error_code ignored;
        return !error &&
               std::filesystem::weakly_canonical(std::filesystem::path(folder) / entry.Name, ignored) == target;
    });
    // The search index is built as the pages are checked, in the manifest's language.
    std::string language;
    for (const Checks::TEntry& entry : entries)
        if (entry.Name == Manifest::ManifestEntry)
            try {
                language = Manifest::Parse(entry.Data).Language;
            } catch (const Manifest::EManifestError&) {
                // the checks say why
            }
    Pack::TFolderPages pages(folder, language);
    progress.Step("checking");
    Checks::TFindings findings = Checks::Check(entries, Checks::TMode::Sources, pages.Stream());
    progress.Clear();
    std::string prefix = Printable(folder);
    if (!prefix.ends_with('/'))
        prefix += '/';
    if (Report(findings, prefix, strict) != Clean) {
        std::cerr << "varnel: " << Quoted(output) << " not written\n";
        return Failed;
    }
    findings.Pages.clear();  // what the checks needed of each page
    progress.Step("building the search index");
    const std::string index = pages.BuildSearchIndex();
    Pack::WriteHelpFile(output, entries, index, Pack::PageStorageOf(findings.Manifest->Version), progress.Callback(),
                        &pages);
    return Clean;
}

int CheckCommand(const std::string& file, bool strict)
{
    TProgressLine progress;
    const HelpFile::TArchive archive(file);
    // The pages are read a few at a time as they are checked, not all held at once.
    const std::vector<Checks::TEntry> entries = Pack::ReadArchive(archive, progress.Callback(), true);
    progress.Step("checking");
    const Checks::TFindings findings = Checks::Check(entries, Checks::TMode::Built, Pack::ArchivePages(archive));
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
    // As the viewer opens it: a search needs neither the contents nor the index.
    const HelpFile::THelpFile help(file, HelpFile::TOpen::Essentials);
    const auto index = help.LoadSearchIndex();
    if (!index) {
        std::cerr << "varnel: " << Quoted(file) << " has no search index\n";
        return Failed;
    }
    // As the search tab shows them.
    const SearchIndex::TTypedSearch found = SearchIndex::SearchAsTyped(*index, query, 20);
    for (const std::uint32_t suggested : found.Titles) {
        const SearchIndex::TPageInfo page = index->Page(suggested);
        std::cout << page.Address << " (" << page.Title << ", title)\n";
    }
    for (const SearchIndex::TResult& result : found.Hits) {
        const SearchIndex::TPageInfo page = index->Page(result.Page);
        const Snippets::TSnippet snippet = Snippets::MakeSnippet(Page::Scan(help.Archive().Read(page.Address)).Text,
                                                                 result);
        std::cout << page.Address << " (" << page.Title << ", " << result.Score << ")\n    " << snippet.Text << '\n';
    }
    return Clean;
}

int Run(std::vector<std::string> arguments)
{
    bool strict = false;
    bool help = false;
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
            help = true;
        } else if (a == "--version") {
            std::cout << "varnel " << VARNEL_VERSION << '\n';
            return Clean;
        } else if (a.size() > 1 && a.front() == '-') {
            throw EUsage{"unknown option " + a};
        } else {
            words.push_back(a);
        }
    }
    // "varnel help pack" and "varnel pack --help" explain the same command.
    if (!words.empty() && words.front() == "help" && !help) {
        if (words.size() > 2)
            throw EUsage{"help takes at most 1 argument"};
        words.erase(words.begin());
        help = true;
    }
    if (help) {
        if (words.empty()) {
            std::cout << GeneralHelp();
            return Clean;
        }
        const TCommand* command = FindCommand(words.front());
        if (!command)
            throw EUsage{"unknown command " + words.front()};
        std::cout << CommandHelp(*command);
        return Clean;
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
        std::cerr << "varnel: " << e.Message << '\n' << UsageText();
        return Usage;
    } catch (const std::exception& e) {
        std::cerr << "varnel: " << e.what() << '\n';
        return Failed;
    }
}
