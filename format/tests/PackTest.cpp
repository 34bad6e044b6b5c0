// Packing and reading back: what goes in comes out through the reader the
// viewer uses, the same sources give the same bytes, the pages of files of
// versions 4 and 5 read from their groups, a version-1 file still reads, one
// with a broken contents tree still opens for its pages, and a failed write
// leaves the target as it was.
#include "CleanHelp.hpp"
#include "Files.hpp"
#include "PageTableBytes.hpp"
#include "Varnel.Checks.hpp"
#include "Varnel.HelpFile.hpp"
#include "Varnel.Manifest.hpp"
#include "Varnel.Pack.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <utime.h>

namespace Varnel::Pack {
namespace {

namespace fs = std::filesystem;

void PackFolder(const std::string& folder, const std::string& output)
{
    const auto entries = ReadFolder(folder);
    const Checks::TFindings findings = Checks::Check(entries, Checks::TMode::Sources);
    ASSERT_FALSE(findings.HasErrors());
    WriteHelpFile(output, entries, Checks::BuildSearchIndex(findings.Pages, findings.Manifest->Language),
                  PageStorageOf(findings.Manifest->Version));
}

TEST(Pack, RoundTripsContentsIndexAndSearch)
{
    TestSupport::TTempDir folder;
    folder.Write(Testing::CleanHelp());
    TestSupport::TTempDir out;
    PackFolder(folder.Path(), out / "Help.varnel");

    const HelpFile::THelpFile help(out / "Help.varnel");
    const Manifest::TManifest& m = help.Manifest();
    EXPECT_EQ(m.Version, 2);
    EXPECT_EQ(m.Title, "T");
    ASSERT_EQ(m.Contents.size(), 1u);
    EXPECT_EQ(m.Contents[0].Address, "a.html");
    ASSERT_EQ(m.Index.size(), 1u);
    EXPECT_EQ(m.Index[0].Addresses, std::vector<std::string>{"index.html?a.html"});
    EXPECT_EQ(help.AddressOf(1), "a.html#top");
    EXPECT_EQ(help.Archive().Read("img/p.png"), "PNG");
    // The manifest first, the search index last, everything else by name.
    EXPECT_EQ(help.Archive().Entries(), (std::vector<std::string>{"varnel.json", "a.html", "img/p.png", "index.html",
                                                                  "s.css", "varnel-search.idx"}));

    const auto index = help.LoadSearchIndex();
    ASSERT_TRUE(index);
    const auto results = index->Search("alpha");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(index->Page(results[0].Page).Address, "a.html");
    EXPECT_EQ(index->Page(results[0].Page).Title, "A");

    // The built file passes the same checks, its search index included.
    EXPECT_TRUE(Checks::Check(ReadArchive(help.Archive()), Checks::TMode::Built).Problems.empty());
    EXPECT_EQ((fs::status(out / "Help.varnel").permissions() & fs::perms::others_read), fs::perms::others_read);
}

// A folder of a version that keeps the pages in groups: the clean one, and
// three pages that fill more than one group between them.
Testing::TFiles Grouped(int version)
{
    Testing::TFiles files = Testing::CleanHelp(version);
    std::string links;
    for (const char* word : {"bravo", "charlie", "delta"}) {
        std::string text;
        while (text.size() < PageGroupSize / 2)
            text += std::string(word) + " " + std::to_string(text.size()) + (text.size() % 100 < 10 ? "\n<p>" : " ");
        files[std::string(word) + ".html"] = "<html><body><p>" + text + "</p></body></html>";
        links += "<a href=\"" + std::string(word) + ".html\">" + word + "</a>";
    }
    files["index.html"]->insert(files["index.html"]->find("</body>"), links);
    return files;
}

TEST(Pack, SameSourcesGiveTheSameBytes)
{
    for (const Testing::TFiles& sources : {Testing::CleanHelp(), Grouped(4), Grouped(5)}) {
        TestSupport::TTempDir first, second, out;
        first.Write(sources);
        // Written in another order, at another time.
        for (const auto& [name, content] : sources)
            second.Write({{name, content}});
        const utimbuf long_ago{1000000000, 1000000000};
        for (const auto& entry : fs::recursive_directory_iterator(second.Path()))
            ::utime(entry.path().c_str(), &long_ago);
        PackFolder(first.Path(), out / "1.varnel");
        PackFolder(second.Path(), out / "2.varnel");
        EXPECT_EQ(TestSupport::ReadWhole(out / "1.varnel"), TestSupport::ReadWhole(out / "2.varnel"));
    }
}

// Pages read one at a time, as varnel pack reads a folder, give the bytes
// the folder read whole gives, however the pages are stored; a page changed
// between its check and its packing is refused, and the target stays as it
// was.
TEST(Pack, PagesReadOneAtATimeGiveTheSameBytes)
{
    for (const Testing::TFiles& sources : {Testing::CleanHelp(), Grouped(4), Grouped(5)}) {
        TestSupport::TTempDir folder, out;
        folder.Write(sources);
        PackFolder(folder.Path(), out / "whole.varnel");
        const auto entries = ReadFolder(folder.Path(), {}, true);
        const Manifest::TManifest manifest = Manifest::Parse(*sources.at("varnel.json"));
        SCOPED_TRACE(manifest.Version);
        TFolderPages pages(folder.Path(), manifest.Language);
        ASSERT_FALSE(Checks::Check(entries, Checks::TMode::Sources, pages.Stream()).HasErrors());
        const std::string file = out / "streamed.varnel";
        WriteHelpFile(file, entries, pages.BuildSearchIndex(), PageStorageOf(manifest.Version), {}, &pages);
        const std::string written = TestSupport::ReadWhole(file);
        EXPECT_EQ(written, TestSupport::ReadWhole(out / "whole.varnel"));

        std::string changed = *sources.at("a.html");
        changed.back() = changed.back() == ' ' ? '\n' : ' ';
        folder.Write({{"a.html", changed}});
        try {
            WriteHelpFile(file, entries, "", PageStorageOf(manifest.Version), {}, &pages);
            ADD_FAILURE() << "packed a page changed since its check";
        } catch (const EPackError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write the help file \"" + file +
                                                 "\": The page \"a.html\" changed while it was packed");
        }
        EXPECT_EQ(TestSupport::ReadWhole(file), written);
    }
}

// Versions 4 and 5 keep the pages in groups, which the archive's entries
// hide: every reader sees the pages by name, as in any other version.
TEST(Pack, VersionsFourAndFiveKeepThePagesInGroups)
{
    for (const int version : {4, 5}) {
        SCOPED_TRACE(version);
        const Testing::TFiles sources = Grouped(version);
        TestSupport::TTempDir folder, out;
        folder.Write(sources);
        const std::string file = out / "Help.varnel";
        PackFolder(folder.Path(), file);
        const std::string bytes = TestSupport::ReadWhole(file);
        EXPECT_NE(bytes.find("varnel-pages/1"), std::string::npos) << "one group only";
        EXPECT_EQ(bytes.find("varnel-pages/words") != std::string::npos, version == 5);

        const HelpFile::THelpFile help(file, HelpFile::TOpen::Essentials);
        EXPECT_EQ(help.Manifest().Version, version);
        const HelpFile::TArchive& archive = help.Archive();
        EXPECT_EQ(archive.Entries(),
                  (std::vector<std::string>{"varnel.json", "img/p.png", "s.css", "varnel-search.idx", "a.html",
                                            "bravo.html", "charlie.html", "delta.html", "index.html"}));
        // Back and forth between the groups.
        for (const char* page : {"delta.html", "a.html", "charlie.html", "bravo.html", "delta.html", "index.html"}) {
            SCOPED_TRACE(page);
            EXPECT_TRUE(archive.Contains(page));
            EXPECT_EQ(archive.SizeOf(page), sources.at(page)->size());
            EXPECT_EQ(archive.Read(page), *sources.at(page));
            EXPECT_FALSE(archive.Mapped(page, HelpFile::MaxEntrySize));
        }
        EXPECT_THROW(archive.Read("delta.html", 100), HelpFile::EHelpFileError);
        for (const char* hidden : {"varnel-pages.idx", "varnel-pages/0", "varnel-pages/words"}) {
            EXPECT_FALSE(archive.Contains(hidden));
            EXPECT_THROW(archive.Read(hidden), HelpFile::EHelpFileError);
        }
        EXPECT_EQ(help.LoadSearchIndex()->Search("charlie").size(), 1u);
        EXPECT_TRUE(Checks::Check(ReadArchive(archive), Checks::TMode::Built).Problems.empty());
    }
}

// Groups beyond what a reader keeps open: each read again when it is needed,
// whichever the reader let go.
TEST(Pack, PagesOfLargeGroupsReadBackInAnyOrder)
{
    for (const int version : {4, 5}) {
        SCOPED_TRACE(version);
        TestSupport::TTempDir out;
        std::vector<Checks::TEntry> entries{
            {"varnel.json", R"({"version": )" + std::to_string(version) + R"(, "title": "T", "start": "a.html"})", {}}};
        for (const char* name : {"a.html", "b.html", "c.html"})
            entries.push_back({name, std::string(5 << 20, name[0]), {}});
        WriteHelpFile(out / "Large.varnel", entries, "", PageStorageOf(version));
        const HelpFile::TArchive archive(out / "Large.varnel");
        for (const char* name : {"a.html", "b.html", "c.html", "a.html", "c.html", "b.html", "b.html", "a.html"})
            EXPECT_EQ(archive.Read(name), std::string(5 << 20, name[0])) << name;
    }
}

// Before version 4 the names were free: a file's own entries of those names
// stay its own, packed and read as any other.
TEST(Pack, BeforeVersionFourThePageGroupNamesAreFree)
{
    TestSupport::TTempDir folder, out;
    folder.Write(Testing::With(Testing::CleanHelp(), {{"varnel-pages.idx", "mine"}, {"varnel-pages/0", "also mine"}}));
    PackFolder(folder.Path(), out / "Help.varnel");
    const HelpFile::THelpFile help(out / "Help.varnel");
    EXPECT_EQ(help.Archive().Read("varnel-pages.idx"), "mine");
    EXPECT_EQ(help.Archive().Read("varnel-pages/0"), "also mine");
    EXPECT_EQ(help.Archive().Read("a.html"), *Testing::CleanHelp().at("a.html"));
}

// A page table or group that does not hold what a reader needs refuses the
// pages with the reason, when the first page in a group is read; the table's
// faults refuse the file opened whole at once. The archive is written with
// stand-in names, which the bytes then turn into the names of the table and
// groups.
TEST(Pack, ADamagedPageGroupIsRefused)
{
    const std::string group = PageGroups::Group({{"b.html", "<p>bravo</p>"}}, PageGroupSize).Groups.at(0);
    // A list of words that counts five words in one byte.
    const std::string badWords = PageGroups::Group({{"w", "\x05"}}, PageGroupSize).Groups.at(0);
    const struct {
        const char* Name;
        std::string Table, Group;
        const char* Refusal;  // %1: the file
        bool OnRead;          // refused when b.html is read, not when the file opens whole
        std::string Words;    // the list of words, if any
    } cases[] = {
        // An entry of that name in a file of an earlier version is the file's own.
        {"not a table", "VARNELSI", group, "Unable to read \"b.html\" from the help file %1: no such entry", true, ""},
        {"a table cut short", std::string(PageGroups::TableMagic) + "\x01", group,
         "The page table of the help file %1 is damaged: the page table ends before its last page", false, ""},
        {"a group missing", Testing::PageTableBytes(2, 2, {{"b.html", 0, 12}, {"c.html", 1, 1}}), group,
         "The help file %1 lacks the group of pages \"varnel-pages/1\"", false, ""},
        {"a page also on its own", Testing::PageTableBytes(1, 1, {{"a.html", 0, 12}}), group,
         "The help file %1 holds more than one entry named \"a.html\"", false, ""},
        {"a group that holds less", Testing::PageTableBytes(1, 1, {{"b.html", 0, 13}}), group,
         "Unable to read \"b.html\" from the help file %1: a group of pages holds less than the page table says", true,
         ""},
        {"a group not compressed", Testing::PageTableBytes(1, 1, {{"b.html", 0, 12}}), "<p>bravo</p>",
         "Unable to read \"b.html\" from the help file %1: a group of pages is damaged: Unknown frame descriptor", true,
         ""},
        {"the list of words missing", Testing::PageTableBytes(1, 1, {{"b.html", 0, 12}}, 5), group,
         "The help file %1 lacks the group of pages \"varnel-pages/words\"", false, ""},
        {"groups that each unpack within their bound, but far too much together",
         [] {
             std::vector<Testing::TPageRecord> pages;
             for (int i = 0; i < 200; ++i)
                 pages.push_back({"p" + std::to_string(100 + i) + ".html", std::uint64_t(i), HelpFile::MaxEntrySize});
             return Testing::PageTableBytes(200, 200, pages);
         }(),
         group,
         "The help file %1 would unpack to 3355443789 bytes, more than the 67108864 a file of its size may unpack to",
         false, ""},
        {"a damaged list of words", Testing::PageTableBytes(1, 1, {{"b.html", 0, 12}}, 1), group,
         "Unable to read \"b.html\" from the help file %1: the words of the pages count more than they can hold", true,
         badWords},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TestSupport::TTempDir folder, out;
        folder.Write(Testing::CleanHelp());
        auto entries = ReadFolder(folder.Path());
        entries.push_back({"varnel-pageX.idx", c.Table, {}});
        entries.push_back({"varnel-pageX/0", c.Group, {}});
        if (!c.Words.empty())
            entries.push_back({"varnel-pageX/words", c.Words, {}});
        const std::string file = out / "Grouped.varnel";
        WriteHelpFile(file, entries, "");
        std::string bytes = TestSupport::ReadWhole(file);
        for (auto at = bytes.find("varnel-pageX"); at != std::string::npos; at = bytes.find("varnel-pageX", at))
            bytes.replace(at, 12, "varnel-pages");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        std::string refusal = c.Refusal;
        refusal.replace(refusal.find("%1"), 2, "\"" + file + "\"");
        try {
            const HelpFile::TArchive archive(file);
            EXPECT_EQ(archive.Read("a.html"), *Testing::CleanHelp().at("a.html"));
            EXPECT_FALSE(archive.Contains("b.html") && !c.OnRead);
            archive.Read("b.html");
            ADD_FAILURE() << "read";
        } catch (const HelpFile::EHelpFileError& e) {
            EXPECT_EQ(e.what(), refusal);
        }
        // The check reads the pages as it goes, and says the same of the page.
        if (const HelpFile::TArchive archive(file); c.OnRead && archive.InGroups()) {
            const auto problems =
                Checks::Check(ReadArchive(archive, {}, true), Checks::TMode::Built, ArchivePages(archive)).Problems;
            EXPECT_NE(std::find(problems.begin(), problems.end(),
                                Checks::TProblem{Checks::TSeverity::Error, "b.html", 0, refusal}),
                      problems.end());
        }
        for (const HelpFile::TOpen open : {HelpFile::TOpen::Whole, HelpFile::TOpen::Essentials})
            try {
                const HelpFile::THelpFile help(file, open);
                EXPECT_TRUE(c.OnRead || open == HelpFile::TOpen::Essentials) << "opened whole";
            } catch (const HelpFile::EHelpFileError& e) {
                EXPECT_FALSE(c.OnRead) << e.what();
                EXPECT_EQ(e.what(), refusal);
            }
    }
}

TEST(Pack, VersionOneFilesStillRead)
{
    TestSupport::TTempDir folder, out;
    folder.Write(
        {{"varnel.json", R"({"title": "Old", "start": "index.html", "contexts": {"5": "index.html?page.html"}})"},
         {"index.html", "<html><body><a href=\"page.html\">page</a></body></html>"},
         {"page.html", "<html><body><p>A page</p></body></html>"}});
    // As any ZIP writer made them: no search index.
    WriteHelpFile(out / "Old.varnel", ReadFolder(folder.Path()), "");
    const HelpFile::THelpFile help(out / "Old.varnel");
    EXPECT_EQ(help.Manifest().Version, 1);
    EXPECT_EQ(help.Manifest().Title, "Old");
    EXPECT_EQ(help.AddressOf(5), "index.html?page.html");
    EXPECT_TRUE(help.Manifest().Contents.empty());
    EXPECT_FALSE(help.LoadSearchIndex());
    EXPECT_TRUE(Checks::Check(ReadArchive(help.Archive()), Checks::TMode::Built).Problems.empty());
}

TEST(Pack, ADamagedSearchIndexIsReportedNotFatal)
{
    TestSupport::TTempDir folder, out;
    folder.Write(Testing::CleanHelp());
    WriteHelpFile(out / "Bad.varnel", ReadFolder(folder.Path()), "VARNELSI and then nothing that fits");
    const HelpFile::THelpFile help(out / "Bad.varnel");  // the pages still show
    EXPECT_THROW(help.LoadSearchIndex(), SearchIndex::ESearchIndexError);
    const auto problems = Checks::Check(ReadArchive(help.Archive()), Checks::TMode::Built).Problems;
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(Checks::Format(problems[0]),
              "varnel-search.idx: error: The search index is damaged: it does not begin with the search index header");
}

TEST(Pack, OpenedForItsEssentialsAFileReadsTheRestWhenAsked)
{
    TestSupport::TTempDir folder, out;
    folder.Write({{"varnel.json", R"({"version": 2, "title": "T", "start": "a.html", "contexts": {"4": "a.html#x"},
                                      "contents": [{"page": "a.html"}]})"},
                  {"a.html", "<p id=\"x\">A page</p>"}});
    const std::string path = out / "Broken.varnel";
    WriteHelpFile(path, ReadFolder(folder.Path()), "");
    const std::string refusal = "The manifest of the help file \"" + path +
                                "\" is unusable: varnel.json:2: \"contents[0].title\" is missing";
    try {
        const HelpFile::THelpFile whole(path);
        ADD_FAILURE() << "opened whole";
    } catch (const HelpFile::EHelpFileError& e) {
        EXPECT_EQ(std::string(e.what()), refusal);
    }
    const HelpFile::THelpFile help(path, HelpFile::TOpen::Essentials);  // the pages still show
    EXPECT_EQ(help.Title(), "T");
    EXPECT_EQ(help.Start(), "a.html");
    EXPECT_EQ(help.AddressOf(4), "a.html#x");
    for (int asked = 0; asked < 2; ++asked) {
        try {
            help.Manifest();
            ADD_FAILURE() << "read whole";
        } catch (const HelpFile::EHelpFileError& e) {
            EXPECT_EQ(std::string(e.what()), refusal);
        }
    }
}

// The contexts are read when a context is first asked for: a file whose
// contexts are at fault shows its pages, and refuses every context, as a
// file opened whole refuses itself.
TEST(Pack, OpenedForItsEssentialsAFileReadsItsContextsWhenAsked)
{
    TestSupport::TTempDir folder, out;
    folder.Write({{"varnel.json", "{\"title\": \"T\", \"start\": \"a.html\",\n \"contexts\": {\"4\": \"a.html\",\n"
                                  " \"x\": \"a.html\"}}"},
                  {"a.html", "<p>A page</p>"}});
    const std::string path = out / "Broken.varnel";
    WriteHelpFile(path, ReadFolder(folder.Path()), "", TPageStorage::InWordCodedGroups);
    const std::string refusal = "The manifest of the help file \"" + path +
                                "\" is unusable: varnel.json:3: \"contexts.x\" is not a 32-bit whole number";
    EXPECT_THROW(HelpFile::THelpFile{path}, HelpFile::EHelpFileError);
    const HelpFile::THelpFile help(path, HelpFile::TOpen::Essentials);
    EXPECT_EQ(help.Archive().Read(help.Start()), "<p>A page</p>");
    for (int asked = 0; asked < 2; ++asked) {
        try {
            help.AddressOf(4);
            ADD_FAILURE() << "read the contexts";
        } catch (const HelpFile::EHelpFileError& e) {
            EXPECT_EQ(std::string(e.what()), refusal);
        }
    }
}

// Version 3: the contents and the index in entries of their own, read when
// the viewer first needs them; one at fault costs the file its navigation,
// not its pages.
TEST(Pack, VersionThreeReadsItsPartsWhenAsked)
{
    TestSupport::TTempDir folder, out;
    folder.Write(
        Testing::With(Testing::CleanHelp(),
                      {{"varnel.json", R"({"version": 3, "title": "T", "start": "index.html", "language": "en"})"},
                       {"varnel-contents.json", R"([{"title": "A", "page": "a.html"}])"},
                       {"varnel-index.json", R"([{"keyword": "k", "pages": ["index.html?a.html"]}])"}}));
    PackFolder(folder.Path(), out / "Help.varnel");
    const HelpFile::THelpFile help(out / "Help.varnel", HelpFile::TOpen::Essentials);
    EXPECT_EQ(help.Manifest().Contents.at(0).Address, "a.html");
    EXPECT_EQ(help.Manifest().Index.at(0).Keyword, "k");
    EXPECT_EQ(help.Manifest().Language, "en");
    EXPECT_EQ(help.LoadSearchIndex()->Language(), "en");

    folder.Write({{"varnel-contents.json", "[{\"title\": \"A\"}]"}});
    const std::string broken = out / "Broken.varnel";
    WriteHelpFile(broken, ReadFolder(folder.Path()), "");
    const HelpFile::THelpFile shown(broken, HelpFile::TOpen::Essentials);
    EXPECT_EQ(shown.Title(), "T");
    try {
        shown.Manifest();
        ADD_FAILURE() << "read whole";
    } catch (const HelpFile::EHelpFileError& e) {
        EXPECT_EQ(std::string(e.what()), "The manifest of the help file \"" + broken +
                                             "\" is unusable: varnel-contents.json:1: \"[0]\" has neither a "
                                             "\"page\" nor \"children\"");
    }
}

TEST(Pack, OnlyARegularFileOpensAsAHelpFile)
{
    // A FIFO would block an ordinary open until a writer came.
    TestSupport::TTempDir folder;
    const std::string fifo = folder / "Waiting.varnel";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, folder.Path().string()}) {
        try {
            const HelpFile::THelpFile help(path);
            ADD_FAILURE() << path << " opened";
        } catch (const HelpFile::EHelpFileError& e) {
            EXPECT_EQ(std::string(e.what()), "The help file \"" + path + "\" is not a regular file");
        }
    }
}

// Two entries that a lookup cannot tell apart: a reader would show one of
// them and another reader the other. The archive is written with a stand-in
// name of the same length, which the bytes then turn into the name it copies.
TEST(Pack, EveryReaderRefusesTwoEntriesOfOneName)
{
    const struct {
        const char* Name;
        std::string StandIn, Written, Refused;
    } cases[] = {
        {"two pages", "index.htmX", "index.html", "index.html"},
        {"two manifests", "varnel.jsoX", "varnel.json", "varnel.json"},
        // The archive library reads a NUL byte in a name as a blank.
        {"a NUL byte for a blank", "index.htmlQQ", std::string("index.html\0x", 12), "index.html x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TestSupport::TTempDir folder, out;
        folder.Write(Testing::CleanHelp());
        auto entries = ReadFolder(folder.Path());
        if (std::none_of(entries.begin(), entries.end(), [&](const Checks::TEntry& e) { return e.Name == c.Refused; }))
            entries.push_back({c.Refused, "<p>one</p>", {}});
        entries.push_back({c.StandIn, "<p>the other</p>", {}});
        const std::string file = out / "Twice.varnel";
        WriteHelpFile(file, entries, "");
        std::string bytes = TestSupport::ReadWhole(file);
        for (auto at = bytes.find(c.StandIn); at != std::string::npos; at = bytes.find(c.StandIn, at))
            bytes.replace(at, c.StandIn.size(), c.Written);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        const std::string message = "The help file \"" + file + "\" holds more than one entry named \"" + c.Refused +
                                    "\"";
        for (const HelpFile::TOpen open : {HelpFile::TOpen::Whole, HelpFile::TOpen::Essentials}) {
            try {
                const HelpFile::THelpFile help(file, open);
                ADD_FAILURE() << "opened";
            } catch (const HelpFile::EHelpFileError& e) {
                EXPECT_EQ(e.what(), message);
            }
        }
    }
}

TEST(Pack, ABuiltFileWithHostileEntryNamesIsReported)
{
    TestSupport::TTempDir folder, out;
    folder.Write(Testing::CleanHelp());
    auto entries = ReadFolder(folder.Path());
    entries.push_back({"../outside.html", "<p>x</p>", {}});
    entries.push_back({"/etc/evil.html", "<p>x</p>", {}});
    WriteHelpFile(out / "Hostile.varnel", entries, "");
    const HelpFile::TArchive archive(out / "Hostile.varnel");
    std::vector<std::string> problems;
    for (const Checks::TProblem& problem : Checks::Check(ReadArchive(archive), Checks::TMode::Built).Problems)
        problems.push_back(Checks::Format(problem));
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "../outside.html: error: the entry name leads outside the help file: it has a \"..\" part",
                  "/etc/evil.html: error: the entry name leads outside the help file: it is an absolute path"}));
}

TEST(Pack, AFailedWriteLeavesTheTargetAsItWas)
{
    TestSupport::TTempDir folder, out;
    folder.Write(Testing::CleanHelp());
    out.Write({{"Help.varnel", "the old file"}});
    // An entry libzip cannot take (a name it refuses) fails the write midway.
    auto entries = ReadFolder(folder.Path());
    entries.push_back({"a.html", "again", {}});  // the same name twice
    EXPECT_THROW(WriteHelpFile(out / "Help.varnel", entries, ""), EPackError);
    EXPECT_EQ(TestSupport::ReadWhole(out / "Help.varnel"), "the old file");
    EXPECT_EQ(std::distance(fs::directory_iterator(out.Path()), fs::directory_iterator()), 1);
    // A folder that is not there.
    EXPECT_THROW(WriteHelpFile(out / "missing/Help.varnel", entries, ""), EPackError);
}

}  // namespace
}  // namespace Varnel::Pack
