/*
 * Reads an HTML Help project and what it names into a source and a draft of the manifest. The
 * language option is looked up in the raw bytes first, because it decides the code page the
 * project is decoded with. The decoded lines are then sorted by section into options, files and
 * context entries. The sitemaps follow, and the pages they name join the listed files before
 * ProjectPages::AddFiles takes the list and ProjectPages::Finish the draft. Problems are told with
 * the line that gave them and reading goes on, but a project that cannot be decoded ends it early.
 */
#include "Varnel.HtmlHelpProject.hpp"

#include "Varnel.CodePage.hpp"
#include "Varnel.ContextMap.hpp"
#include "Varnel.HelpFile.hpp"
#include "Varnel.Html.hpp"
#include "Varnel.Messages.hpp"
#include "Varnel.ProjectPages.hpp"
#include "Varnel.Sitemap.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

namespace Varnel::HtmlHelpProject {

namespace {

using Messages::Quoted;
using ProjectPages::Tell;

constexpr std::uint64_t MaxProjectSize = std::uint64_t{16} << 20;
// A sitemap of the most entries a help file holds is well below this.
constexpr std::uint64_t MaxSitemapSize = std::uint64_t{256} << 20;

// The result is a view into the same bytes, so it lasts no longer than they do. Carriage returns
// count as blanks, which is how lines ending in CR LF lose theirs.
std::string_view Trim(std::string_view text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") + 1 - begin);
}

// Changes ASCII letters alone, whatever the locale, so it can be used on bytes whose code page is
// not known yet.
std::string Upper(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return out;
}

// `Text` points into the text that was split; that text must outlive the lines.
struct TLine {
    std::string_view Text;
    int Number;
};

// Numbers count from 1, and blank lines are kept so that they stay true to the file. A text that
// ends in a newline gives one empty line more.
std::vector<TLine> Lines(std::string_view text)
{
    std::vector<TLine> lines;
    std::size_t start = 0;
    for (int number = 1; start <= text.size(); ++number) {
        // Without a further newline, npos becomes the size; `start` is then one past it, which
        // ends the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back({Trim(text.substr(start, end - start)), number});
        start = end + 1;
    }
    return lines;
}

// The LCID of "Language=0x409 English (United States)", as the project's
// bytes give it before they are decoded: the code page depends on it.
std::optional<std::uint32_t> LanguageOption(std::string_view text, int& line)
{
    // There are three outcomes for the caller, who sets `line` to 0 beforehand: a number; nothing
    // with `line` set, for a value that cannot be read; and nothing with `line` still 0, when
    // there is no such option. The first Language line in the section decides.
    bool inOptions = false;
    for (const TLine& each : Lines(text)) {
        if (each.Text.starts_with('['))
            inOptions = Upper(each.Text) == "[OPTIONS]";
        else if (inOptions && Upper(each.Text.substr(0, each.Text.find('='))) == "LANGUAGE") {
            std::string_view value = Trim(each.Text.substr(each.Text.find('=') + 1));
            int base = 10;
            // from_chars takes no 0x, even for base 16, so the prefix is removed and the base set
            // by hand.
            if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
                value.remove_prefix(2);
                base = 16;
            }
            std::uint32_t lcid = 0;
            line = each.Number;
            // from_chars stops at the first character that is no digit, so "0x409 English (United
            // States)" gives 1033. A value with no leading digit, or one too large for 32 bits, is
            // an error.
            if (std::from_chars(value.data(), value.data() + value.size(), lcid, base).ec != std::errc())
                return std::nullopt;
            return lcid;
        }
    }
    return std::nullopt;
}

// What [OPTIONS] sets that a Varnel help file uses.
struct TOptions {
    std::string Title, DefaultTopic, Contents, Index;
    Draft::TOrigin DefaultTopicAt, ContentsAt, IndexAt;
    std::vector<std::string> Ignored;  // the other options, by name
    int IgnoredLine = 0;
};

}  // namespace

Sources::TSource Read(const std::string& path, const Pack::TProgress& progress)
{
    Sources::TSource source;
    const ProjectPages::TProject project = ProjectPages::OpenProject(source, Sources::TKind::HtmlHelpProject, path,
                                                                     "The HTML Help project", MaxProjectSize);
    const std::string& file = project.File;
    const SourceFiles::TFolder folder(project.Path.parent_path().string());

    // The language decides the code page of everything the project holds.
    Draft::TDraft draft;
    // Stays in force unless a known language replaces it, so the project is decoded even when the
    // option is absent or wrong.
    std::string charset = "windows-1252";
    int languageLine = 0;
    if (const auto lcid = LanguageOption(project.Bytes, languageLine)) {
        if (const auto locale = CodePage::FromLcid(*lcid)) {
            draft.Language = locale->Tag;
            charset = locale->Charset;
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%X", *lcid);
            source.LanguageFrom = "the project file's Language=" + std::string(hex);
        } else {
            Tell(source, Checks::TSeverity::Warning, {file, languageLine},
                 "names the language " + std::to_string(*lcid) +
                     ", which is no Windows language; the pages are "
                     "taken to be Windows-1252",
                 "project file: language");
        }
    } else if (languageLine > 0) {
        Tell(source, Checks::TSeverity::Warning, {file, languageLine},
             "gives a language that is not a number such as 0x409; the pages are taken to be Windows-1252",
             "project file: language");
    }
    // The lines split below are views into `text`, which is why it is kept as a variable of its
    // own.
    CodePage::TDecoded text = CodePage::ToUtf8(project.Bytes, charset);
    if (!text.Fault.empty()) {
        // Sections and names cannot be relied on after a failed decoding, so the source goes back
        // with the error and without pages.
        Tell(source, Checks::TSeverity::Error, {file, text.Line}, text.Fault);
        return source;
    }

    TOptions options;
    std::vector<ProjectPages::TListed> files;
    ContextMap::TContextMap contexts(source, folder, charset);
    // emplace keeps the line of the first section when a name comes again, so each is told once.
    std::map<std::string, int> leftOut;  // sections with no place in a help file, and the line of each
    std::string section;
    for (const TLine& line : Lines(text.Text)) {
        // A semicolon starts a comment. The test for an empty line has to come first, as front()
        // needs a character.
        if (line.Text.empty() || line.Text.front() == ';')
            continue;
        const Draft::TOrigin origin{file, line.Number};
        // Both brackets are required, so a file name that merely begins with one is still an entry
        // of its section. Lines before the first section match no branch below and are passed
        // over.
        if (line.Text.front() == '[' && line.Text.back() == ']') {
            section = Upper(line.Text);
            if (section != "[OPTIONS]" && section != "[FILES]" && section != "[MAP]" && section != "[ALIAS]")
                leftOut.emplace(section, line.Number);
            continue;
        }
        if (section == "[FILES]") {
            files.push_back({std::string(line.Text), origin});
        } else if (section == "[MAP]") {
            contexts.Map({std::string(line.Text), origin});
        } else if (section == "[ALIAS]") {
            contexts.Alias({std::string(line.Text), origin});
        } else if (section == "[OPTIONS]") {
            // For a line with no equals sign, `equals` is npos: the key is then the whole line and
            // the value is empty.
            const std::size_t equals = line.Text.find('=');
            const std::string key = Upper(Trim(line.Text.substr(0, equals)));
            const std::string value(equals == std::string_view::npos ? std::string_view()
                                                                     : Trim(line.Text.substr(equals + 1)));
            if (key == "TITLE") {
                // An option given again replaces the earlier value, and for those that name a file
                // the origin moves along with it, so a problem is told at the line that counts.
                options.Title = value;
            } else if (key == "DEFAULT TOPIC") {
                options.DefaultTopic = value;
                options.DefaultTopicAt = origin;
            } else if (key == "CONTENTS FILE") {
                options.Contents = value;
                options.ContentsAt = origin;
            } else if (key == "INDEX FILE") {
                options.Index = value;
                // Language is passed over without a note because it was already read from the raw
                // bytes.
                options.IndexAt = origin;
            } else if (key != "LANGUAGE" && !key.empty()) {
                // All ignored options go into a single note, told at the line of the first.
                if (options.Ignored.empty())
                    options.IgnoredLine = line.Number;
                options.Ignored.push_back(std::string(Trim(line.Text.substr(0, equals))));
            }
        }
    }
    if (!options.Ignored.empty()) {
        std::string names;
        for (const std::string& name : options.Ignored)
            names += (names.empty() ? "" : ", ") + name;
        Tell(source, Checks::TSeverity::Note, {file, options.IgnoredLine},
             "the options " + names + " have no place in a Varnel help file; left out");
    }
    for (const auto& [name, line] : leftOut)
        Tell(source, Checks::TSeverity::Note, {file, line}, name + " has no place in a Varnel help file; left out");

    // The sitemaps, in their own code page where they declare one.
    const auto sitemap = [&](const std::string& written,
                             const Draft::TOrigin& origin) -> std::optional<Checks::TEntry> {
        // An option that was not given, or is empty, means no sitemap and is no problem.
        if (written.empty())
            return std::nullopt;
        const SourceFiles::TName name = SourceFiles::EntryName(written);
        // A name with a fault is not read at all; the empty result stands in, and the message
        // below takes its words from whichever of the two faults there is.
        SourceFiles::TRead map = name.Fault.empty() ? folder.Read(name.Entry, MaxSitemapSize) : SourceFiles::TRead{};
        if (!name.Fault.empty() || !map.Fault.empty()) {
            Tell(source, Checks::TSeverity::Error, origin,
                 "names the file " + Quoted(written) + ", which " + (name.Fault.empty() ? map.Fault : name.Fault));
            return std::nullopt;
        }
        // Noted as soon as it is read, so the sitemap counts as an input even if its decoding
        // fails below.
        source.Inputs.push_back(folder.PathOf(name.Entry));
        Checks::TEntry entry{name.Entry, std::move(map.Data), {}};
        // The project's code page is what the sitemap is given to fall back on; the entry is
        // changed in place.
        ProjectPages::ToUtf8(source, entry, charset);
        if (!entry.Fault.empty())
            return std::nullopt;
        return entry;
    };
    if (const auto contents = sitemap(options.Contents, options.ContentsAt))
        draft.Contents = Sitemap::ReadContents(source, contents->Name, contents->Data);
    if (const auto index = sitemap(options.Index, options.IndexAt))
        draft.Index = Sitemap::ReadIndex(source, index->Name, index->Data);
    draft.Contexts = contexts.Contexts();
    // Relies on the contents being read already: the title option comes first, then the title of
    // the first contents entry, then the project file's name without its extension.
    draft.Title = !options.Title.empty()    ? options.Title
                  : !draft.Contents.empty() ? draft.Contents.front().Title
                                            : project.Path.stem().string();
    if (!options.DefaultTopic.empty())
        draft.Start = ProjectPages::Address(source, options.DefaultTopic, options.DefaultTopicAt, "the default topic");

    // The pages a sitemap or an alias names are compiled in whether [FILES]
    // lists them or not, as the HTML Help compiler does.
    std::vector<ProjectPages::TListed> named;
    // Cuts the place off an address, so a.htm#top asks for a.htm. Headings have no address and ask
    // for nothing. The origin goes along, so that a missing page can be told where it was named.
    const auto name = [&](const Draft::TAddress& address) {
        if (!address.Address.empty())
            named.push_back({address.Address.substr(0, address.Address.find('#')), address.Origin, true});
    };
    // A lambda cannot name itself while it is being defined, so it is handed itself as `self` to
    // go down the tree.
    const auto nameContents = [&](const auto& self, const std::vector<Draft::TContents>& entries) -> void {
        for (const Draft::TContents& entry : entries) {
            name(entry.Page);
            self(self, entry.Children);
        }
    };
    nameContents(nameContents, draft.Contents);
    for (const Draft::TKeyword& keyword : draft.Index) {
        for (const Draft::TAddress& page : keyword.Pages)
            name(page);
        for (const Draft::TKeyword& sub : keyword.Sub)
            for (const Draft::TAddress& page : sub.Pages)
                name(page);
    }
    for (const auto& [number, address] : draft.Contexts)
        name(address);
    name(draft.Start);
    std::set<std::string> listed;
    // Listed names are as the project writes them, so they are turned into entry names before they
    // can be compared with the addresses.
    for (const ProjectPages::TListed& each : files)
        listed.insert(SourceFiles::EntryName(each.Written).Entry);
    // insert succeeds just once per name, so a page in [FILES] is not added again, and one named
    // several times is added with its first origin, in the order contents, index, contexts, start
    // page.
    for (ProjectPages::TListed& each : named)
        if (listed.insert(each.Written).second)
            files.push_back(std::move(each));
    ProjectPages::AddFiles(source, folder, std::move(files), charset, ProjectPages::TFollow::Inside, progress);
    ProjectPages::Finish(source, draft);
    return source;
}

}  // namespace Varnel::HtmlHelpProject
