// varnel: builds a help file from a folder of pages or the project of a
// documentation tool and checks it, shows what a built one holds, and
// extracts it back into a folder. Exit status: 0 clean, 1 errors (or, with --strict,
// warnings), 2 a command line it does not understand; asking for help or the
// version is clean.
#include "Varnel.Checks.hpp"
#include "Varnel.Extract.hpp"
#include "Varnel.HelpFile.hpp"
#include "Varnel.Language.hpp"
#include "Varnel.Manifest.hpp"
#include "Varnel.Markdown.hpp"
#include "Varnel.Messages.hpp"
#include "Varnel.Pack.hpp"
#include "Varnel.Page.hpp"
#include "Varnel.SearchIndex.hpp"
#include "Varnel.Snippets.hpp"
#include "Varnel.Sources.hpp"
#include "VarnelReport.hpp"

#include "System.Posix.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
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
    // Not just an option: GeneralHelp puts command names here and their summaries in Meaning, so
    // that Rows can align both kinds of list.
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
    // Must end in "; ", because CommandHelp appends UsageStatus directly to it, and that supplies
    // the last clause and the full stop.
    const char* Status;
};

const TOption HelpOption = {"-h, --help", "show this help and end"};
// The clause all commands share, kept out of their Status texts. It is a plain C string, so
// whatever is joined to it must already be a std::string, as in GeneralHelp and CommandHelp.
const char* const UsageStatus = "2 a command line varnel does not understand.";

// Built on the first call and kept until the program ends, so the pointers FindCommand returns
// stay valid. The order here is the order of the usage lines and of the command list. A row only
// explains a command: Run recognises commands by comparisons of its own, so a new one needs a row
// here and a branch there.
const std::vector<TCommand>& Commands()
{
    static const std::vector<TCommand> commands = {
        {"pack",
         "varnel pack SOURCE -o FILE [--strict] [--all-warnings] [--depfile DEPS]",
         "check a folder of pages or a documentation project and pack it into a help file",
         "Reads SOURCE, checks it, builds the search index and writes the help file FILE (NAME.varnel). SOURCE is a "
         "folder that holds the manifest varnel.json, the pages, their style sheets and pictures; a folder of "
         "HTML or Markdown pages without a manifest, which gets one: the title and start page from its index "
         "page (index.html or index.md, else README.md, else the first page), and contents from its folders, "
         "pages and their second-level headings; a Qt help project (.qhp), as Sphinx's qthelp builder and "
         "Doxygen's GENERATE_QHP write it; an HTML Help project (.hhp), as Sphinx's htmlhelp builder and "
         "Doxygen's GENERATE_HTMLHELP write it, with its contents and index files and the context numbers of "
         "its [MAP] and [ALIAS]; or a Qt help file (.qch). Markdown pages (.md) become HTML pages (.html) with "
         "CommonMark and GitHub's tables; pages in another code page than UTF-8 (HTML Help's Windows-1252, as "
         "they declare it or as the project's language has it) become UTF-8. Each problem is one line, "
         "\"DIR/FILE:LINE: error: what is wrong\" (or \"warning:\", or \"note:\" for what a help file has no "
         "place for and leaves out); a kind of warning met many times is said once, with its count. Links to "
         "pages or places the pages lack, or in a scheme the viewer does not open, are warnings. Where the "
         "manifest declares no language, varnel says which it takes: the one the pages' lang attributes give, "
         "or the one it guesses from their text. On an error nothing is written, and an older FILE stays as "
         "it was.",
         {{"-o FILE, --output FILE", "the help file to write; required"},
          {"--strict", "count warnings as errors, so that a page nothing leads to, a link that leads nowhere, or "
                       "markup the viewer does not render, fails too"},
          {"--all-warnings", "say each warning on a line of its own, not each kind once with its count"},
          {"--depfile DEPS", "also write the files SOURCE was made of into DEPS, as a make rule for FILE, so "
                             "that build tools pack again when one changes"},
          HelpOption},
         "varnel pack build/sphinx/qthelp/Notes.qhp -o build/help/Notes.varnel",
         "0 written; 1 errors (with --strict, warnings too) or a source that cannot be read: nothing written; "},
        {"check",
         "varnel check FILE.varnel [--strict] [--all-warnings]",
         "check a built help file, its search index included",
         "Runs the checks of pack on the built help file FILE.varnel and reads its whole search index. Each "
         "problem is one line, \"FILE.varnel: ENTRY:LINE: error: what is wrong\" (or \"warning:\"); a kind "
         "of warning met many times is said once, with its count. Where the manifest declares no language, "
         "says which the pages have.",
         {{"--strict", "count warnings as errors"},
          {"--all-warnings", "say each warning on a line of its own"},
          HelpOption},
         "varnel check /usr/lib/pellbrook/help/Varnel-Kodo-Help.varnel --strict",
         "0 clean; 1 errors (with --strict, warnings too) or a file that cannot be read; "},
        {"list",
         "varnel list FILE.varnel",
         "list what a help file holds",
         "Lists the manifest's title, version and start page, the entries with their sizes, the context numbers "
         "with the pages they lead to, the help files that links leaving this one lead into, the contents, the "
         "keyword index and the size of the search index.",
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
         "Shows what the viewer's search tab lists for QUERY: the pages whose titles begin with it, then the best "
         "pages for it (those whose titles hold all of it first), at most 200 in all, the first 15 with a snippet "
         "of their text, and how many pages were found. A page must hold every word of QUERY; \"words in double "
         "quotes\" are a phrase, a OR b takes either, -word leaves out the pages with that word, title:word looks "
         "in titles only and word* matches the words it begins. As in the search tab, each word also matches its "
         "other forms and the words it begins.",
         {HelpOption},
         "varnel search build/help/Notes.varnel 'full stop'",
         "0 searched; 1 a file that cannot be read or has no search index; "},
        {"extract",
         "varnel extract FILE.varnel DIR",
         "write a help file back out as a folder that packs again",
         "Writes the pages, style sheets and pictures of FILE.varnel as they were packed, and its manifest, into "
         "the new folder DIR, which must not be there or be empty. Packing DIR again gives a help file with the "
         "same pages, contents, index and contexts. On an error nothing is written.",
         {HelpOption},
         "varnel extract /usr/share/doc/notes/Notes.varnel notes-help",
         "0 written; 1 a file that cannot be read, or a folder that is there already or cannot be written; "},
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

// Compares the whole name, case included. Null means there is no such command, which Run turns
// into a usage error; it is called for help alone, not to run a command.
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
    // "usage: " and the run of blanks are both seven characters long, so that all synopses start
    // in the same column. They are not wrapped.
    for (const TCommand& command : Commands())
        text += (text.empty() ? "usage: " : "       ") + std::string(command.Synopsis) + '\n';
    return text + "       varnel --version\n";
}

// `text` broken into lines of at most 79 columns between words, every line
// but the first indented by `indent` columns; the first starts at `column`.
std::string Wrap(std::string_view text, std::size_t indent, std::size_t column)
{
    // The column a line may reach. Both `column` and `indent` must stay at or below it, since
    // Width - column is unsigned and would wrap round.
    constexpr std::size_t Width = 79;
    std::string lines;
    while (!text.empty()) {
        std::size_t end = text.size();
        if (column + end > Width) {
            // The line stops before the blank, so the blank itself may stand just past the limit.
            // At column 0 the search starts at index 79, and a blank found there leaves a line of
            // exactly 79 characters; at column 26 it starts at index 53.
            end = text.rfind(' ', Width - column);
            // No blank fits, so the next word is longer than the room left: it is kept whole and
            // runs over the limit, up to the blank after it or the end of the text.
            if (end == std::string_view::npos || end == 0)
                end = std::min(text.find(' '), text.size());
        }
        lines += text.substr(0, end);
        // Drops the blank at the break together with the line, so that it does not add to the next
        // line's indent. The last line has no such blank, hence the min. At least one character
        // goes in each round, so the loop ends.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!text.empty()) {
            lines += '\n' + std::string(indent, ' ');
            // The starting column counts for the first line alone; what follows begins after the
            // indent just written.
            column = indent;
        }
    }
    // The line end is added here and not by the callers, so an empty text still gives one empty
    // line.
    return lines + '\n';
}

// Rows of a two-column list: a name, padded to the widest, then its text.
std::string Rows(const std::vector<TOption>& rows)
{
    // Measured in bytes, which equals columns as long as the spellings are plain ASCII.
    std::size_t width = 0;
    for (const TOption& row : rows)
        width = std::max(width, std::strlen(row.Spelling));
    std::string text;
    // Two blanks before the name and two after the widest one put the text at width + 4, which is
    // also its indent. In pack's list the widest is "-o FILE, --output FILE" with 22 characters,
    // so texts start after 26 columns, and "--strict" with its 8 characters is followed by 16
    // blanks.
    for (const TOption& row : rows)
        text += "  " + std::string(row.Spelling) + std::string(width - std::strlen(row.Spelling) + 2, ' ') +
                Wrap(row.Meaning, width + 4, width + 4);
    return text;
}

std::string GeneralHelp()
{
    // Names and summaries are recast as option rows, so that one routine lays out both lists. The
    // rows hold pointers into the texts of Commands, which outlive them.
    std::vector<TOption> commands;
    for (const TCommand& command : Commands())
        commands.push_back({command.Name, command.Summary});
    return UsageText() + "\n" +
           Wrap("Builds Varnel help files from a folder of pages or the project of a documentation tool, checks "
                "them, shows what a built one holds, and writes one back out as a folder.",
                0, 0) +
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

// The description and the statuses are wrapped, but the synopsis and the example are left on one
// line, since a break inside would split a command a reader may want to copy.
std::string CommandHelp(const TCommand& command)
{
    return "usage: " + std::string(command.Synopsis) + "\n\n" + Wrap(command.Description, 0, 0) + "\noptions:\n" +
           Rows(command.Options) + "\nexample:\n  " + command.Example + "\n\n" +
           Wrap("exit status: " + std::string(command.Status) + UsageStatus, 0, 0);
}

// Thrown by Run for a command line it does not understand. It does not derive from std::exception,
// so main's general handler cannot take it and the exit status stays 2 instead of 1.
struct EUsage {
    std::string Message;
};

// A progress line that rewrites itself, on a terminal only: in a log it would
// be noise.
class TProgressLine {
public:
    // Looks at standard error, where the line is written. Sending standard output into a file
    // therefore leaves the progress visible, and sending standard error there silences it.
    TProgressLine() : FShown(::isatty(STDERR_FILENO) == 1) {}
    // Also runs while an exception unwinds the command, before main's handler prints, so that the
    // error message starts on an empty line.
    ~TProgressLine() { Clear(); }

    // The callback for the steps that report their progress, or an empty one when nothing is to be
    // shown, so whoever receives it must test it before a call. It holds a pointer to this object
    // and must not be used after the object is gone.
    Pack::TProgress Callback()
    {
        if (!FShown)
            return {};
        return [this](const char* step, std::size_t done, std::size_t total) {
            // A few times a second is enough to see it move.
            const auto now = std::chrono::steady_clock::now();
            // Within one step, a count that follows the last shown one by less than 100 ms is
            // dropped. After 1/50, a 2/50 that comes 40 ms later is skipped, while 50/50 is shown
            // however soon it comes. A new step name passes as well, and so does a step without a
            // count, where both numbers are 0.
            if (step == FStep && done != total && now - FShownAt < std::chrono::milliseconds(100))
                return;
            FStep = step;
            FShownAt = now;
            // A total of 0 means that the step has no count. In both forms the carriage return
            // goes back to the start of the line and the escape sequence erases what a longer text
            // left behind.
            if (total == 0)
                std::fprintf(stderr, "\rvarnel: %s\033[K", step);
            else
                std::fprintf(stderr, "\rvarnel: %s %zu/%zu\033[K", step, done, total);
            FDirty = true;
        };
    }
    void Step(const char* step)
    {
        // The test covers the empty callback, which would throw if it were called.
        if (const auto callback = Callback())
            callback(step, 0, 0);
    }
    // Has to run before anything else goes to standard error, or that text would be joined to the
    // progress line. Calling it twice does no harm: the second call finds nothing to erase.
    void Clear()
    {
        if (FDirty)
            std::fputs("\r\033[K", stderr);
        FDirty = false;
    }

private:
    bool FShown;
    // Whether a progress line stands on the terminal. It stays false when none is shown, so Clear
    // then writes no escape sequences into a log.
    bool FDirty = false;
    // Compared as text with the name of the next step. It is empty at first, so the first named
    // step is shown whatever FShownAt holds.
    std::string FStep;
    std::chrono::steady_clock::time_point FShownAt;
};

int Report(const std::vector<Checks::TProblem>& problems, const std::string& prefix, bool strict, bool every)
{
    // Report::Tell does not mean this function: a name before :: is looked up among namespaces and
    // types alone. What it returns decides the exit status and, for pack, whether the help file is
    // written.
    return Report::Tell(problems, prefix, strict, every) ? Failed : Clean;
}

// The make rule of a depfile: the help file, then every file it was made of,
// with what make and Ninja would read otherwise escaped.
std::string DependencyRule(const std::string& output, const std::vector<std::string>& inputs)
{
    const auto escaped = [](const std::string& path) {
        std::string out;
        for (const char c : path) {
            if (c == ' ' || c == '#')
                out += '\\';
            if (c == '$')
                out += '$';
            out += c;
        }
        return out;
    };
    std::string rule = escaped(output) + ":";
    // The backslash at the line end continues the rule, which puts each input on a line of its
    // own. Without inputs the rule is just the help file's name and a colon.
    for (const std::string& input : inputs)
        rule += " \\\n  " + escaped(input);
    return rule + "\n";
}

// What varnel says of the language when the manifest declares none.
void TellLanguage(const Checks::TFindings& findings, const std::string& from)
{
    // There may be no manifest, since CheckCommand comes here even after errors were reported.
    // Without one there is nothing to say of the language.
    if (!findings.Manifest)
        return;
    // Uses the same choice that PackCommand makes for the search index, so what is said here is
    // the language the index gets.
    const Language::TLanguage language = Language::Choose(*findings.Manifest, findings.Pages);
    // Where the source told what its language was taken from, that place is named, as the manifest
    // in hand did not declare it by itself. In all other cases Describe words the sentence.
    const std::string said = !from.empty() && language.Origin == Language::TOrigin::Manifest
                                 ? "language: " + language.Tag + ", from " + from
                                 : Language::Describe(language, findings.Manifest->Version);
    // An empty description means that there is nothing worth saying. The line goes to standard
    // error, apart from what a command prints as its result.
    if (!said.empty())
        std::cerr << "varnel: " << said << '\n';
}

struct TOptions {
    bool Strict = false;
    // Set by --all-warnings: each warning gets a line of its own.
    bool Every = false;
    // Empty means not given. Run insists on it for pack and refuses it for the other commands, so
    // the pack functions can rely on it.
    std::string Output;
    std::string DepFile;
};

// Whether the manifest among `entries` parses and declares its language.
bool DeclaresLanguage(const std::vector<Checks::TEntry>& entries)
{
    // Finds the manifest by its entry name. Its data must be there even in a list whose pages were
    // not read, as CheckCommand passes such a list.
    const auto manifest = std::find_if(entries.begin(), entries.end(),
                                       [](const Checks::TEntry& e) { return e.Name == Manifest::ManifestEntry; });
    try {
        // No manifest, one that does not parse and one without a language all give false, and
        // CheckCommand then reads the pages whole.
        return manifest != entries.end() && !Manifest::Parse(manifest->Data).Language.empty();
    } catch (const Manifest::EManifestError&) {
        return false;  // the checks say why
    }
}

// The entries of `path`, its pages listed but not read, where it is a folder
// that can stream its pages: one whose manifest declares its language and
// which has no Markdown page to convert.
std::optional<std::vector<Checks::TEntry>> StreamedFolder(const std::string& path, const Pack::TProgress& progress)
{
    // With an error code, a path that is missing or cannot be examined counts as no folder instead
    // of throwing here, and PackCommand passes it on to Sources::Read.
    std::error_code error;
    if (!std::filesystem::is_directory(path, error))
        return std::nullopt;
    // The last argument asks for the pages to be listed without their text. Other entries, the
    // manifest among them, come with their data.
    std::vector<Checks::TEntry> entries = Pack::ReadFolder(path, progress, true);
    std::string language;
    for (const Checks::TEntry& entry : entries) {
        // One Markdown page is enough to give up the list. PackCommand then reads the folder
        // again, whole.
        if (Markdown::IsMarkdown(entry.Name))
            return std::nullopt;
        if (entry.Name == Manifest::ManifestEntry)
            try {
                language = Manifest::Parse(entry.Data).Language;
            } catch (const Manifest::EManifestError&) {
                return std::nullopt;  // the checks of the whole say why
            }
    }
    // Empty both for a folder without a manifest and for a manifest that declares no language. In
    // either case the language has to be found from the pages, so their text is needed.
    if (language.empty())
        return std::nullopt;
    return entries;
}

// Called after the help file has been written, so a pack that is refused leaves the dependency
// file alone as well.
void WriteDependencies(const TOptions& options, const std::vector<std::string>& inputs)
{
    if (options.DepFile.empty())
        return;
    std::ofstream depfile(options.DepFile, std::ios::binary | std::ios::trunc);
    depfile << DependencyRule(options.Output, inputs);
    // The flush pushes the buffered text out before the stream is tested, so a file that could not
    // be opened and a disk that ran full both show up here.
    if (!depfile.flush())
        throw std::runtime_error("Unable to write the dependency file " + Quoted(options.DepFile));
}

// Takes the entries by value, as it removes one that is the output file. The steps depend on their
// order: the check has to run through pages.Stream() before BuildSearchIndex can give the index,
// and the same `pages` object then supplies the text again for writing.
int PackStreamedFolder(const std::string& folder, std::vector<Checks::TEntry> entries, const TOptions& options,
                       TProgressLine& progress)
{
    // A file packed into its own folder before is not a source of the next one.
    std::error_code error;
    // Resolves links and dots and, unlike canonical, accepts a file that is not there yet, as on
    // the first pack. So an output given as notes/../notes/N.varnel still matches the entry
    // N.varnel of the folder notes.
    const std::filesystem::path target = std::filesystem::weakly_canonical(options.Output, error);
    std::erase_if(entries, [&](const Checks::TEntry& entry) {
        std::error_code ignored;
        // If the output path could not be resolved, no entry is removed. An entry that cannot be
        // resolved gives an empty path, which does not equal the target.
        return !error &&
               std::filesystem::weakly_canonical(std::filesystem::path(folder) / entry.Name, ignored) == target;
    });
    // Collected after the output was removed from the entries; otherwise the dependency rule would
    // name the help file as a source of itself.
    std::vector<std::string> inputs;
    std::string language;
    for (const Checks::TEntry& entry : entries) {
        inputs.push_back((std::filesystem::path(folder) / entry.Name).string());
        // StreamedFolder has parsed this same data before, so a manifest that is broken or lacks a
        // language does not get this far.
        if (entry.Name == Manifest::ManifestEntry)
            language = Manifest::Parse(entry.Data).Language;
    }
    // The search index is built as the pages are checked, in the manifest's language.
    Pack::TFolderPages pages(folder, language);
    progress.Step("checking");
    Checks::TFindings findings = Checks::Check(entries, Checks::TMode::Sources, pages.Stream());
    progress.Clear();
    // "notes" and "notes/" both give "notes/", so that a problem reads as notes/index.html with
    // its line. Printable is applied because the name goes to the terminal.
    const std::string prefix = Printable(folder.ends_with('/') ? folder : folder + "/");
    // Nothing has been written up to this point, so a refusal leaves an older help file as it was.
    // With --strict, warnings lead here too.
    if (Report(findings.Problems, prefix, options.Strict, options.Every) != Clean) {
        std::cerr << "varnel: " << Quoted(options.Output) << " not written\n";
        return Failed;
    }
    findings.Pages.clear();  // what the checks needed of each page
    progress.Step("building the search index");
    const std::string index = pages.BuildSearchIndex();
    // Reading the manifest's version relies on Check having reported a missing or broken manifest
    // as an error, which would have ended the command above. Nothing is said of the language,
    // since a folder comes this way only if it declares one.
    Pack::WriteHelpFile(options.Output, entries, index, Pack::PageStorageOf(findings.Manifest->Version),
                        progress.Callback(), &pages);
    WriteDependencies(options, inputs);
    return Clean;
}

int PackCommand(const std::string& path, const TOptions& options)
{
    TProgressLine progress;
    // A folder of HTML pages whose manifest declares its language streams its
    // pages: read one at a time as they are checked and indexed, and again as
    // they are packed, so that a large one is never held whole. Any other
    // source is read whole: its pages are converted as they are read, and its
    // language may have to be found in their text.
    if (std::optional<std::vector<Checks::TEntry>> streamed = StreamedFolder(path, progress.Callback()))
        return PackStreamedFolder(path, std::move(*streamed), options, progress);
    Sources::TSource source = Sources::Read(path, progress.Callback());
    // A file packed into its own folder before is not a source of the next one.
    std::error_code error;
    const std::filesystem::path target = std::filesystem::weakly_canonical(options.Output, error);
    // Entry names are paths below `path` only when the source is a folder. For a project or a help
    // file `path` is itself a file, and joining a name to it would lead nowhere.
    if (source.Kind == Sources::TKind::Folder)
        std::erase_if(source.Entries, [&](const Checks::TEntry& entry) {
            std::error_code ignored;
            return !error &&
                   std::filesystem::weakly_canonical(std::filesystem::path(path) / entry.Name, ignored) == target;
        });
    const std::string prefix = Printable(source.Prefix);
    // Prints the problems and tells whether packing has to stop. Because it prints, a problem must
    // not be passed twice: the early call below happens only if reading met an error, and
    // otherwise the problems of reading wait to be told together with those of the checks.
    const auto refused = [&](const std::vector<Checks::TProblem>& problems) {
        progress.Clear();
        if (Report(problems, prefix, options.Strict, options.Every) == Clean)
            return false;
        std::cerr << "varnel: " << Quoted(options.Output) << " not written\n";
        return true;
    };
    // What cannot be read leaves the rest unchecked: checking it would only
    // repeat the fault.
    if (std::any_of(source.Problems.begin(), source.Problems.end(),
                    [](const Checks::TProblem& p) { return p.Severity == Checks::TSeverity::Error; }) &&
        refused(source.Problems))
        return Failed;
    progress.Step("checking");
    Checks::TFindings findings = Checks::Check(source.Entries, Checks::TMode::Sources, std::move(source.Scans));
    // Problems met while reading come first, then those the checks found, all in one report.
    std::vector<Checks::TProblem> problems = std::move(source.Problems);
    problems.insert(problems.end(), std::make_move_iterator(findings.Problems.begin()),
                    std::make_move_iterator(findings.Problems.end()));
    if (refused(problems))
        return Failed;
    // Comes after the refusal test, which has cleared the progress line, and so is said only of a
    // help file that is going to be written.
    TellLanguage(findings, source.LanguageFrom);
    progress.Step("building the search index");
    // The pages must still hold their text here: the index is built from it, and the language is
    // guessed from it where the manifest declares none. The streamed way differs, as its index no
    // longer needs the findings.
    const std::string index = Checks::BuildSearchIndex(findings.Pages,
                                                       Language::Choose(*findings.Manifest, findings.Pages).Tag);
    Pack::WriteHelpFile(options.Output, source.Entries, index, Pack::PageStorageOf(findings.Manifest->Version),
                        progress.Callback());
    WriteDependencies(options, source.Inputs);
    return Clean;
}

int CheckCommand(const std::string& file, const TOptions& options)
{
    TProgressLine progress;
    // Stays open for the whole command, since ArchivePages reads from it while Check runs.
    const HelpFile::TArchive archive(file);
    // The pages are read a few at a time as they are checked, not all held
    // at once, where the manifest declares the language: where it does not,
    // what is said of the language is guessed from the pages' text, all of it
    // kept (as much as a file may unpack to).
    std::vector<Checks::TEntry> entries = Pack::ReadArchive(archive, progress.Callback(), true);
    // Decides between two ways of reading. The list made so far has no page text, which is enough
    // if the pages are streamed; if not, the archive is read a second time in full.
    const bool streamed = DeclaresLanguage(entries);
    if (!streamed)
        entries = Pack::ReadArchive(archive, progress.Callback());
    progress.Step("checking");
    // The entries of a streamed archive lack the pages' text, so the third argument has to supply
    // it. Leaving it out would give the checks pages without content.
    const Checks::TFindings findings = streamed
                                           ? Checks::Check(entries, Checks::TMode::Built, Pack::ArchivePages(archive))
                                           : Checks::Check(entries, Checks::TMode::Built);
    progress.Clear();
    // The status is kept rather than returned at once, because the language is told even when the
    // check failed.
    const int status = Report(findings.Problems, Printable(file) + ": ", options.Strict, options.Every);
    TellLanguage(findings, {});
    return status;
}

// Has no failure status of its own: an exception from Extract passes through to main, which prints
// it and ends with status 1.
int ExtractCommand(const std::string& file, const std::string& folder)
{
    Extract::Extract(file, folder);
    return Clean;
}

// Prints an entry and then its children one level deeper, so the order is that of the contents
// tree. ListCommand starts at depth 1, which indents the top level by two columns and its children
// by four.
void ListContents(const std::vector<Manifest::TContentsEntry>& entries, int depth)
{
    for (const auto& entry : entries) {
        std::cout << std::string(2 * depth, ' ') << entry.Title;
        // An entry may be a mere heading for its children; it is then printed without an arrow.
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
        // The first address follows an arrow and the others a comma, as in "paper -> a.html,
        // b.html". A keyword without addresses, which may serve just to group its sub-keywords,
        // stands alone.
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
    // The one section that is left out when empty. The headings for contexts, contents and index
    // are printed even with nothing below them.
    if (!m.Links.empty()) {
        std::cout << "\nlinks into other help files:\n";
        for (const auto& [folder, other] : m.Links)
            std::cout << "  " << folder << " -> " << other << '\n';
    }
    std::cout << "\ncontents:\n";
    ListContents(m.Contents, 1);
    std::cout << "\nindex:\n";
    ListIndex(m.Index, 1);
    std::cout << "\nsearch index: ";
    // Caught here and not in main, so that a damaged search index is told as part of the listing
    // and the rest of it stands. It still gives status 1, while a file without a search index is
    // listed with "none" and status 0.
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
    // The argument is a context number only if all of it is read as one. "1001" is; "1001.html"
    // stops at the dot and is taken as an address, and so is a number too large for 32 bits.
    if (const auto [end, error] = std::from_chars(what.data(), what.data() + what.size(), context);
        !what.empty() && error == std::errc() && end == what.data() + what.size()) {
        const auto bound = help.AddressOf(context);
        if (!bound) {
            std::cerr << "varnel: " << Quoted(file) << " binds no page to the context " << context
                      << "; the viewer shows its start page\n";
            return Failed;
        }
        // From here on a bound address is treated like a typed one, so a context that leads to a
        // page or place the file lacks is found out as well.
        address = *bound;
    }
    const Manifest::TAddress parts = Manifest::SplitAddress(address);
    // Tested before the page is read, as without it there is nothing to show.
    if (!help.Archive().Contains(parts.Page)) {
        std::cerr << "varnel: " << Quoted(file) << " has no page " << Quoted(parts.Page)
                  << "; the viewer shows its start page\n";
        return Failed;
    }
    const Page::TScan page = Page::Scan(help.Archive().Read(parts.Page));
    std::cout << "address: " << address << "\npage: " << parts.Page << "\ntitle: " << page.Title << '\n';
    int status = Clean;
    // Less grave than a missing page: the text is still printed, as the viewer would still show
    // the page, and only the status tells of the missing place.
    if (!parts.Place.empty() && !page.Anchors.contains(parts.Place)) {
        std::cerr << "varnel: " << Quoted(parts.Page) << " has no element with the id or name " << Quoted(parts.Place)
                  << "; the viewer shows the page from its top\n";
        status = Failed;
    }
    // Leaves out the first line of the text. If there is no line end, find gives npos, adding 1
    // wraps it to 0, and the whole text is printed.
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
    const SearchIndex::TTypedSearch found = SearchIndex::SearchAsTyped(*index, query);
    // Counts the suggested titles and the hits together, so the limit on snippets and the total at
    // the end cover both lists.
    std::size_t listed = 0;
    const auto list = [&](const SearchIndex::TResult& result, bool suggested) {
        const SearchIndex::TPageInfo page = index->Page(result.Page);
        std::cout << page.Address << " (" << page.Title << ", ";
        if (suggested)
            std::cout << "title)\n";
        else
            std::cout << result.Score << ")\n";
        // The count goes up for each page listed, with or without a snippet. A page is read and
        // scanned only while the limit is not reached, which spares that work for the rest of a
        // long list.
        if (listed++ < Snippets::SnippetsShown)
            if (const std::string snippet =
                    Snippets::MakeSnippet(Page::Scan(help.Archive().Read(page.Address)), result).Text;
                !snippet.empty())
                std::cout << "    " << snippet << '\n';
    };
    // A suggestion comes from the beginning of a title, so it is marked "title" where a hit shows
    // its score.
    for (const SearchIndex::TResult& suggested : found.Titles)
        list(suggested, true);
    for (const SearchIndex::TResult& result : found.Hits)
        list(result, false);
    // Finding nothing is a proper answer and ends with status 0. Where the search was cut short,
    // the count is given as "more than" the number listed.
    if (listed == 0)
        std::cout << "nothing found\n";
    else
        std::cout << (found.More ? "more than " : "") << listed << (listed == 1 ? " page" : " pages") << " found\n";
    return Clean;
}

// Sorts the arguments into options and words first and looks at the command afterwards, so "varnel
// --strict check F" and "varnel check F --strict" mean the same. Whatever it cannot understand is
// thrown as EUsage before a command starts.
int Run(std::vector<std::string> arguments)
{
    TOptions options;
    bool help = false;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--strict") {
            options.Strict = true;
        } else if (a == "--all-warnings") {
            options.Every = true;
        } else if (a == "-o" || a == "--output" || a == "--depfile") {
            // The next argument is taken as the file name whatever it looks like, even with a
            // leading dash. If an option is given twice, the last one counts.
            if (i + 1 >= arguments.size())
                throw EUsage{a + " needs a file name"};
            (a == "--depfile" ? options.DepFile : options.Output) = arguments[++i];
        } else if (a == "-h" || a == "--help") {
            // Just noted here, so that an unknown option later on the line is still an error.
            help = true;
        } else if (a == "--version") {
            // Ends at once, and the arguments after it are not looked at. An unknown option before
            // it has already been refused.
            std::cout << "varnel " << VARNEL_VERSION << '\n';
            return Clean;
        } else if (a.size() > 1 && a.front() == '-') {
            // A single dash and an empty argument do not come here; they count as words.
            throw EUsage{"unknown option " + a};
        } else {
            words.push_back(a);
        }
    }
    // "varnel help pack" and "varnel pack --help" explain the same command.
    if (!words.empty() && words.front() == "help" && !help) {
        // Two words are "help" and the command to explain. Removing the first makes the rest look
        // as if --help had been given. "varnel help --help" skips this block, keeps its word and
        // so explains the help command itself.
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
        // Only the first word matters, and no option is checked against the command: "varnel pack
        // SOURCE --help" explains pack without asking for -o.
        const TCommand* command = FindCommand(words.front());
        if (!command)
            throw EUsage{"unknown command " + words.front()};
        std::cout << CommandHelp(*command);
        return Clean;
    }
    if (words.empty())
        throw EUsage{"no command"};
    const std::string command = words.front();
    // The count leaves out the command itself: "check" takes 1 argument, so there must be 2 words.
    const auto expect = [&](std::size_t count) {
        if (words.size() != count + 1)
            throw EUsage{command + " takes " + std::to_string(count) + (count == 1 ? " argument" : " arguments")};
    };
    // Handled ahead of the tests below, which refuse pack's own options to all other commands.
    if (command == "pack") {
        expect(1);
        if (options.Output.empty())
            throw EUsage{"pack needs -o FILE.varnel"};
        return PackCommand(words[1], options);
    }
    if (!options.Output.empty())
        throw EUsage{"-o belongs to pack only"};
    if (!options.DepFile.empty())
        throw EUsage{"--depfile belongs to pack only"};
    // If both options are given, the message names --strict. The test comes before the command is
    // known to exist, so an unknown command with such an option is told of the option first.
    if ((options.Strict || options.Every) && command != "check")
        throw EUsage{std::string(options.Strict ? "--strict" : "--all-warnings") + " belongs to pack and check only"};
    if (command == "check") {
        expect(1);
        return CheckCommand(words[1], options);
    }
    if (command == "extract") {
        expect(2);
        return ExtractCommand(words[1], words[2]);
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

// Turns the outcome into the exit status: what Run returns, 2 for a command line it does not
// understand, 1 for any standard exception from a command.
int main(int argc, char** argv)
{
    System::Posix::ReadTimeZoneOnce();  // before any thread: opening a help file asks for the local time
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const EUsage& e) {
        // Only this kind of error is followed by the synopses; a command that was understood and
        // then failed prints its reason alone.
        std::cerr << "varnel: " << e.Message << '\n' << UsageText();
        return Usage;
    } catch (const std::exception& e) {
        std::cerr << "varnel: " << e.what() << '\n';
        return Failed;
    }
}
