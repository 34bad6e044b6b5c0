// The varnel program as authors and build scripts meet it: exit status,
// messages naming file and line, and output written only when whole.
#include "Child.hpp"
#include "CleanHelp.hpp"
#include "Files.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using TestSupport::TRun;
using TestSupport::TTempDir;

// The tests see the program through its exit status, its two output streams and the files it
// leaves, so a change to the wording of a message is a change to these tests.
TRun Varnel(const std::vector<std::string>& arguments) { return TestSupport::Run(VARNEL_PROGRAM, arguments); }

// One file goes through pack, check, list and show. The later commands read what the first one
// wrote, so when pack fails, look at its failure before the others.
TEST(VarnelTool, PacksChecksListsAndShows)
{
    // Two folders, so that pack does not meet its own output among its sources; packing into the
    // source folder has a test of its own below.
    TTempDir sources, out;
    sources.Write(Varnel::Testing::CleanHelp());
    const std::string file = out / "Help.varnel";

    const TRun pack = Varnel({"pack", sources.Path(), "-o", file});
    EXPECT_EQ(pack.Status, 0) << pack.Err;
    EXPECT_EQ(pack.Err, "");  // no progress line: standard error is no terminal
    // The clean help must give no warning at all, or --strict would fail here. Other tests build
    // on this: what they see reported comes from the files they add or replace.
    EXPECT_EQ(Varnel({"check", file, "--strict"}).Status, 0);

    const TRun list = Varnel({"list", file});
    EXPECT_EQ(list.Status, 0);
    EXPECT_NE(list.Out.find("title: T\nversion: 2\nstart: index.html\n"), std::string::npos) << list.Out;
    EXPECT_NE(list.Out.find("\ncontents:\n  A -> a.html\n"), std::string::npos) << list.Out;
    EXPECT_NE(list.Out.find("search index: 2 pages"), std::string::npos) << list.Out;

    // A number is looked up as a context: 1 leads to a.html#top. The address keeps the anchor
    // while the page line drops it, and a blank line parts these fields from the text of the page.
    const TRun context = Varnel({"show", file, "1"});
    EXPECT_EQ(context.Status, 0);
    EXPECT_EQ(context.Out, "address: a.html#top\npage: a.html\ntitle: A\n\nAlpha back out mail up\n");
    // The part after the question mark names the page asked for, so the message speaks of b.html,
    // which the help lacks, and not of index.html, which it has.
    const TRun missing = Varnel({"show", file, "index.html?b.html"});
    EXPECT_EQ(missing.Status, 1);
    EXPECT_EQ(missing.Err, "varnel: \"" + file + "\" has no page \"b.html\"; the viewer shows its start page\n");
}

TEST(VarnelTool, SearchesAsTheViewerDoes)
{
    TTempDir sources, out;
    // Replaces the manifest and the start page of the clean help and keeps the rest, so a.html
    // still holds the word "Alpha" that one query looks for. The declared language is what gives
    // the index its English stems.
    sources.Write(
        Varnel::Testing::With(Varnel::Testing::CleanHelp(),
                              {{"varnel.json", R"({"version": 3, "title": "T", "start": "index.html", "language": "en",
                            "contents": [{"title": "A", "page": "a.html"}]})"},
                               {"index.html", "<html><head><title>Index</title></head><body><a href=\"a.html\">A</a> "
                                              "<p>Printing paragraphs</p><p>We carry on.</p></body></html>"}}));
    const std::string file = out / "Help.varnel";
    ASSERT_EQ(Varnel({"pack", sources.Path(), "-o", file}).Status, 0);
    // Makes sure of the stems before the queries rely on them: the page says "carry", which
    // "carries" is no beginning of, so that query can match only through a common stem.
    EXPECT_NE(Varnel({"list", file}).Out.find(" words, layout 2, stems of \"en\"\n"), std::string::npos);
    const struct {
        const char* Query;
        const char* Out;
    } cases[] = {
        {"paragr", "index.html (Index, "},  // the word being typed
        {"print", "index.html (Index, "},   // another form of the word
        {"ind", "index.html (Index, title)\n"}, {"alpha -print", "a.html (A, "},
        {"carries", "index.html (Index, "},  // typed whole, other forms still
    };
    // Each expected text is only the beginning of the output, so where the match is not in the
    // title, what follows the comma is left open. The query "alpha -print" must put a.html first,
    // since the minus shuts out pages with the word.
    for (const auto& c : cases) {
        const TRun search = Varnel({"search", file, c.Query});
        EXPECT_EQ(search.Status, 0) << c.Query << ": " << search.Err;
        EXPECT_EQ(search.Out.substr(0, std::string(c.Out).size()), c.Out) << c.Query;
    }
    // Each page with its snippet, and the count, as the search tab shows them.
    EXPECT_EQ(Varnel({"search", file, "ind"}).Out,
              "index.html (Index, title)\n    A Printing paragraphs We carry on.\n1 page found\n");
    EXPECT_EQ(Varnel({"search", file, "nothing"}).Out, "nothing found\n");
    // The letters a to q are 17 different words, one over the limit of 16. The command line itself
    // is well formed, so the status is 1 and not the 2 of a usage fault.
    const TRun refused = Varnel({"search", file, "a b c d e f g h i j k l m n o p q"});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_EQ(refused.Err, "varnel: A search may have at most 16 different words and phrases; this one has 17\n");
}

TEST(VarnelTool, PackingIntoTheSourceFolderLeavesTheOldOutputOut)
{
    TTempDir sources;
    sources.Write(Varnel::Testing::CleanHelp());
    EXPECT_EQ(Varnel({"pack", sources.Path(), "-o", sources / "Help.varnel"}).Status, 0);
    const std::string first = TestSupport::ReadWhole(sources / "Help.varnel");
    // The second run finds the first one's output in the folder it packs. Taking it in as an entry
    // would make the new file differ from the old, so equal bytes show that it was left out. This
    // also needs equal sources to give equal bytes: anything that varies between runs, such as the
    // time of packing, would break the test.
    EXPECT_EQ(Varnel({"pack", sources.Path(), "-o", sources / "Help.varnel"}).Status, 0);
    EXPECT_EQ(TestSupport::ReadWhole(sources / "Help.varnel"), first);
}

TEST(VarnelTool, RefusesABrokenFolderAndKeepsTheOldFile)
{
    TTempDir sources, out;
    sources.Write(Varnel::Testing::With(Varnel::Testing::CleanHelp(),
                                        {{"a.html", "<html><body id=\"top\">\n<img src=\"gone.png\"></body></html>"}}));
    out.Write({{"Help.varnel", "the old file"}});
    const TRun pack = Varnel({"pack", sources.Path(), "-o", out / "Help.varnel"});
    EXPECT_EQ(pack.Status, 1);
    EXPECT_EQ(pack.Err, sources.Path().string() +
                            "/a.html:2: error: the picture \"gone.png\" leads nowhere: there is no entry \"gone.png\"\n"
                            "varnel: 1 error, 0 warnings\nvarnel: \"" +
                            out / "Help.varnel" + "\" not written\n");
    EXPECT_EQ(TestSupport::ReadWhole(out / "Help.varnel"), "the old file");
    // The old file is the one entry left in the folder, so a failed pack leaves no half-written
    // file beside it either.
    EXPECT_EQ(std::distance(fs::directory_iterator(out.Path()), fs::directory_iterator()), 1);
}

// The output is written beside and renamed over the target, which replaces
// whatever is there; only a regular file may be.
TEST(VarnelTool, OnlyARegularFileIsReplacedByTheOutput)
{
    TTempDir sources, out;
    sources.Write(Varnel::Testing::CleanHelp());
    out.Write({{"old.varnel", "the old file"}});
    const struct {
        const char* Name;
        // Makes the thing at the given path and returns false where it could not, which lets the
        // loop pass over a case the user has no right to set up.
        std::function<bool(const std::string&)> Make;
        const char* Kind;
    } cases[] = {
        {"FIFO", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }, "a FIFO"},
        {"folder", [](const std::string& path) { return fs::create_directory(path); }, "a folder"},
        {"symbolic link to a file",
         [&](const std::string& path) {
             // The link leads to a regular file on purpose: the program must judge the link
             // itself, not what it points to, or this case would be let through.
             fs::create_symlink(out / "old.varnel", path);
             return true;
         },
         "a symbolic link"},
        {"character device",
         [](const std::string& path) { return ::mknod(path.c_str(), S_IFCHR | 0600, ::makedev(1, 7)) == 0; },
         "a character device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string target = out / (std::string(c.Name) + ".varnel");
        if (!c.Make(target)) {
            // Root is expected to be able to make each of these, so for root a failure here ends
            // the test instead of being passed over.
            ASSERT_NE(::geteuid(), 0u);
            std::printf("skipped: %s (making one needs root)\n", c.Name);
            continue;
        }
        struct stat before {};
        // lstat looks at the link itself where stat would follow it, so the comparison below also
        // holds for the symbolic link.
        ASSERT_EQ(::lstat(target.c_str(), &before), 0);
        const TRun pack = Varnel({"pack", sources.Path(), "-o", target});
        EXPECT_EQ(pack.Status, 1);
        EXPECT_EQ(pack.Err, "varnel: Unable to write the help file \"" + target + "\": it is " + c.Kind +
                                ", not a regular file\n");
        struct stat after {};
        ASSERT_EQ(::lstat(target.c_str(), &after), 0);
        // A file renamed over the target would bring its own inode, so the same inode and mode
        // show that the thing at this path was not replaced.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
    // Nothing was written through the symbolic link to the file it points to.
    EXPECT_EQ(TestSupport::ReadWhole(out / "old.varnel"), "the old file");
    EXPECT_EQ(std::distance(fs::directory_iterator(out.Path()), fs::directory_iterator()), 5);
}

// A built file with two entries of one name (written under a stand-in name of
// the same length, which the bytes then make the other's) is refused.
TEST(VarnelTool, TwoEntriesOfOneNameAreRefused)
{
    TTempDir sources, out;
    // Both names are ten bytes long, so the exchange below moves nothing in the archive and the
    // offsets and lengths stored in it stay right.
    sources.Write(Varnel::Testing::With(Varnel::Testing::CleanHelp(), {{"index.htmX", "<p>the other</p>"}}));
    const std::string file = out / "Twice.varnel";
    ASSERT_EQ(Varnel({"pack", sources.Path(), "-o", file}).Status, 0);
    std::string bytes = TestSupport::ReadWhole(file);
    // A zip archive holds the name of an entry both before its data and in the directory at its
    // end, so each place found is changed. Searching again from the same position ends, since the
    // bytes there no longer match.
    for (auto at = bytes.find("index.htmX"); at != std::string::npos; at = bytes.find("index.htmX", at))
        bytes.replace(at, 10, "index.html");
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the program is started on them.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    for (const char* command : {"check", "list"}) {
        const TRun run = Varnel({command, file});
        EXPECT_EQ(run.Status, 1) << command;
        EXPECT_EQ(run.Err, "varnel: The help file \"" + file + "\" holds more than one entry named \"index.html\"\n")
            << command;
    }
}

// A name from outside, whatever it holds, leaves each message one line.
TEST(VarnelTool, EachMessageIsOneLineWhateverTheNamesHold)
{
    // `File` is the name as it is on disk and `Shown` the same name as messages must print it. A
    // hex escape in a C++ literal swallows each hex digit that follows, so a letter from a to f
    // directly after \x1b or \xff would change the byte; here "[" and "." end it.
    const struct {
        const char* Name;
        std::string File, Shown, Fault;
    } cases[] = {
        {"a newline", "a\nb.html", "a\\nb.html", "it has a control character"},
        {"a terminal's escape", "a\x1b[2Jb.html", "a\\x1B[2Jb.html", "it has a control character"},
        {"a byte that is not UTF-8", "a\xff.html", "a\\xFF.html", "it is not valid UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir sources, out;
        sources.Write(Varnel::Testing::With(Varnel::Testing::CleanHelp(), {{c.File, "<p>x</p>"}}));
        // The output path gets a newline and the same odd name, so the closing "not written"
        // message is tested along with the one about the entry. The file need not be possible to
        // make, since pack fails before it is put in place.
        const std::string output = out / ("new\n" + c.File);
        const TRun pack = Varnel({"pack", sources.Path(), "-o", output});
        EXPECT_EQ(pack.Status, 1);
        EXPECT_EQ(pack.Err, sources.Path().string() + "/" + c.Shown +
                                ": error: the entry name leads outside the help file: " + c.Fault +
                                "\nvarnel: 1 error, 0 warnings\nvarnel: \"" + out.Path().string() + "/new\\n" +
                                c.Shown + "\" not written\n");
    }
}

// A page nothing leads to is a warning: the file is still written and the status is 0. The same
// file then passes check and fails check --strict, so strictness belongs to the run and is not
// stored in the file.
TEST(VarnelTool, StrictMakesWarningsErrors)
{
    TTempDir sources, out;
    sources.Write(Varnel::Testing::With(Varnel::Testing::CleanHelp(), {{"orphan.html", "<p>alone</p>"}}));
    const TRun lenient = Varnel({"pack", sources.Path(), "-o", out / "1.varnel"});
    EXPECT_EQ(lenient.Status, 0);
    EXPECT_EQ(lenient.Err,
              sources.Path().string() +
                  "/orphan.html: warning: no link, contents entry, index keyword or context leads to this page\n"
                  "varnel: 0 errors, 1 warning\n");
    EXPECT_EQ(Varnel({"check", out / "1.varnel"}).Status, 0);
    // Here the option stands before the file and in the first test after it; both orders are
    // accepted.
    EXPECT_EQ(Varnel({"check", "--strict", out / "1.varnel"}).Status, 1);
    EXPECT_EQ(Varnel({"pack", "--strict", sources.Path(), "-o", out / "2.varnel"}).Status, 1);
    // With --strict a warning stops pack as an error does, before any output appears.
    EXPECT_FALSE(fs::exists(out / "2.varnel"));
}

// Documentation sets bring the same few faults on every page: each kind is
// said once, where it is first met, with how many more there are.
TEST(VarnelTool, SaysEachKindOfWarningOnceWithItsCount)
{
    TTempDir sources, out;
    Varnel::Testing::TFiles files = Varnel::Testing::CleanHelp();
    std::string links;
    for (int i = 0; i < 4; ++i) {
        files["p" + std::to_string(i) + ".html"] = "<html><body><script>x()</script>\n<a href=\"gone" +
                                                   std::to_string(i) + ".html\">gone</a></body></html>";
        links += "<a href=\"p" + std::to_string(i) + ".html\">p</a>";
    }
    // The start page links to each new page and to a.html, so no page is left without a way to it,
    // which would add warnings of a third kind.
    files["index.html"] = "<html><body>" + links + "<a href=\"a.html\">A</a></body></html>";
    sources.Write(files);
    const std::string folder = sources.Path().string() + "/";
    const TRun pack = Varnel({"pack", sources.Path(), "-o", out / "1.varnel"});
    EXPECT_EQ(pack.Status, 0);
    // Each kind is told for p0.html, where it is met first, and 4 - 1 = 3 more are counted. The
    // four link messages differ in their target, gone0 to gone3, so they can be grouped only by a
    // kind that the check gives them, not by their text.
    EXPECT_EQ(pack.Err, folder +
                            "p0.html:1: warning: the viewer does not render <script>; its text shows without it "
                            "(and 3 more like it; --all-warnings shows each)\n" +
                            folder +
                            "p0.html:2: warning: the link \"gone0.html\" leads nowhere: there is no entry "
                            "\"gone0.html\"; the viewer says so when it is followed (and 3 more like it; "
                            "--all-warnings shows each)\n"
                            "varnel: 0 errors, 8 warnings\n");
    const TRun every = Varnel({"pack", "--all-warnings", sources.Path(), "-o", out / "2.varnel"});
    // One line for each of the 8 warnings and one for the totals make 9.
    EXPECT_EQ(std::count(every.Err.begin(), every.Err.end(), '\n'), 9) << every.Err;
    EXPECT_NE(every.Err.find("p3.html:2: warning: the link \"gone3.html\""), std::string::npos) << every.Err;
    // --strict refuses them as it always did.
    EXPECT_EQ(Varnel({"pack", "--strict", sources.Path(), "-o", out / "3.varnel"}).Status, 1);
    EXPECT_FALSE(fs::exists(out / "3.varnel"));
}

// Where the manifest declares no language, pack and check say which the
// pages have: their lang attributes', or else the one guessed from their text.
TEST(VarnelTool, SaysWhichLanguageItTakes)
{
    const std::string english =
        "<p>The viewer carries the reader to the page that the application asks for, and shows the contents, "
        "the keyword index and the search beside it. Printers and exports are restored when the window opens "
        "again, and every page keeps its place in the history of the window.</p>";
    const std::string german =
        "<p>Der Betrachter bringt den Leser zu der Seite, nach der die Anwendung fragt, und zeigt daneben das "
        "Inhaltsverzeichnis, den Index und die Suche. Drucker und Exporte werden wiederhergestellt, wenn das "
        "Fenster wieder geöffnet wird, und jede Seite behält ihren Platz im Verlauf des Fensters.</p>";
    // The cases go from the strongest source to the weakest. The first two set an English text
    // against German, once declared and once in the lang attribute, and German must win both
    // times. The attribute "de-CH" is reported in small letters, while the stems go by "de" alone.
    // The last page has too little text for a guess, so no language is taken and nothing is said.
    const struct {
        const char* Name;
        std::string Manifest;
        std::string Page;
        std::string Said;  // empty: nothing
        const char* Stems;
    } cases[] = {
        {"declared", R"({"version": 3, "title": "T", "start": "index.html", "language": "de"})",
         "<html><body>" + english + "</body></html>", "", "de"},
        {"lang attribute", R"({"version": 3, "title": "T", "start": "index.html"})",
         "<html lang=\"de-CH\"><body>" + english + "</body></html>",
         "language: de-ch, from the pages' lang attributes; declare it to be sure (\"language\" in varnel.json)", "de"},
        {"guessed", R"({"title": "T", "start": "index.html"})", "<html><body>" + german + "</body></html>",
         "language: de, guessed from the pages; declare it to be sure (\"language\" in varnel.json, from version 3 "
         "on)",
         "de"},
        {"too little text", R"({"title": "T", "start": "index.html"})", "<html><body>Hallo</body></html>", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir sources, out;
        // These sources do not start from the clean help, whose pages would add their own text to
        // what the language is guessed from.
        sources.Write({{"varnel.json", c.Manifest}, {"index.html", c.Page}});
        const TRun pack = Varnel({"pack", sources.Path(), "-o", out / "Help.varnel"});
        EXPECT_EQ(pack.Status, 0) << pack.Err;
        const std::string said = c.Said.empty() ? "" : "varnel: " + c.Said + "\n";
        // The whole of standard error is compared, so these small pages must raise no warning
        // either.
        EXPECT_EQ(pack.Err, said);
        const TRun check = Varnel({"check", out / "Help.varnel"});
        EXPECT_EQ(check.Status, 0) << check.Err;
        EXPECT_EQ(check.Err, said);  // and the search index is the one these pages build
        const std::string stems = *c.Stems ? std::string("stems of \"") + c.Stems + "\"" : "no stems";
        // The message says which language was taken and list says which stems the index was built
        // with, so the two are held against each other.
        EXPECT_NE(Varnel({"list", out / "Help.varnel"}).Out.find(stems), std::string::npos);
    }
}

// A project that cannot be read whole writes nothing, as a broken folder does;
// one that can names every file it was made of for the build that packs it.
TEST(VarnelTool, PacksAProjectWholeOrNotAtAll)
{
    const struct {
        const char* Name;
        Varnel::Testing::TFiles Files;
        const char* Source;
        std::string Err;  // after the folder of the project
    } cases[] = {
        {"a file outside the folder",
         {{"notes.hhp", "[OPTIONS]\nTitle=Notes\n[FILES]\nindex.html\n../secret.html\n"}, {"index.html", "<p>x</p>"}},
         "notes.hhp",
         "notes.hhp:5: error: names the file \"../secret.html\", which leads out of the project's folder\n"
         "varnel: 1 error, 0 warnings\n"},
        {"not XML",
         {{"notes.qhp", "<QtHelpProject>\n<toc>"}},
         "notes.qhp",
         "notes.qhp:2: error: does not parse: no element found\nvarnel: 1 error, 0 warnings\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir sources, out;
        sources.Write(c.Files);
        const TRun pack = Varnel({"pack", sources / c.Source, "-o", out / "Help.varnel", "--depfile", out / "Help.d"});
        EXPECT_EQ(pack.Status, 1);
        EXPECT_EQ(pack.Err,
                  sources.Path().string() + "/" + c.Err + "varnel: \"" + out / "Help.varnel" + "\" not written\n");
        // Nothing at all may be left: no help file, no dependency file and no temporary one. A
        // dependency file without its output would mislead the build that reads it.
        EXPECT_EQ(std::distance(fs::directory_iterator(out.Path()), fs::directory_iterator()), 0);
    }
    TTempDir sources, out;
    // The space in the page's name is there for the dependency file, where a bare space would end
    // the name.
    sources.Write({{"notes.qhp", "<QtHelpProject><filterSection><toc><section title=\"Notes\" ref=\"a b.html\"/></toc>"
                                 "<files><file>a b.html</file></files></filterSection></QtHelpProject>"},
                   {"a b.html", "<p>Notes</p>"}});
    ASSERT_EQ(Varnel({"pack", sources / "notes.qhp", "-o", out / "Help.varnel", "--depfile", out / "Help.d"}).Status,
              0);
    const std::string folder = sources.Path().string();
    // This is a make rule: the output, a colon, then each file it was made from, with a backslash
    // before each line break and before the space in "a b.html". The project file is listed too,
    // so that editing it alone also causes a new pack.
    EXPECT_EQ(TestSupport::ReadWhole(out / "Help.d"),
              out / "Help.varnel" + ": \\\n  " + folder + "/notes.qhp \\\n  " + folder + "/a\\ b.html\n");
}

TEST(VarnelTool, UsageFaultsExitWithTwo)
{
    // The files and folders named here are not made by the test. A command that went on to open
    // one would fail with 1, so a status of 2 shows that the arguments are judged first. Several
    // cases give a command an option that belongs to another one, such as --strict with list, and
    // asking for help on an unknown command is a fault as well.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"pack", "dir"},
        {"pack", "dir", "-o"},
        {"pack", "dir", "more", "-o", "x.varnel"},
        {"check"},
        {"list", "x.varnel", "--strict"},
        {"show", "x.varnel"},
        {"frobnicate", "x"},
        {"check", "x.varnel", "--verbose"},
        {"help", "frobnicate"},
        {"frobnicate", "--help"},
        {"help", "pack", "check"},
        {"extract", "x.varnel"},
        {"list", "x.varnel", "--depfile", "x.d"},
        {"show", "x.varnel", "1", "--all-warnings"},
    };
    for (const auto& arguments : cases) {
        const TRun run = Varnel(arguments);
        EXPECT_EQ(run.Status, 2) << testing::PrintToString(arguments);
        // After a usage fault the synopsis goes to standard error, which keeps it out of output
        // that a script may be reading.
        EXPECT_NE(run.Err.find("usage: varnel pack SOURCE -o FILE "), std::string::npos);
    }
}

// What people read before they script it: each command explained the same way
// through `help COMMAND` and `COMMAND --help`, with every option its synopsis
// names, and an example.
TEST(VarnelTool, ExplainsEveryCommandAndOption)
{
    // Help that was asked for is a success: it goes to standard output with status 0, unlike the
    // usage text that follows a fault.
    const TRun general = Varnel({"--help"});
    EXPECT_EQ(general.Status, 0);
    EXPECT_EQ(general.Err, "");
    EXPECT_EQ(Varnel({"help"}).Out, general.Out);
    EXPECT_EQ(Varnel({"-h"}).Out, general.Out);

    for (const std::string command : {"pack", "check", "list", "show", "search", "extract", "help"}) {
        SCOPED_TRACE(command);
        // The line break and two spaces before the name and the space after it make this match an
        // entry of the command list, not a mention within a sentence.
        EXPECT_NE(general.Out.find("\n  " + command + " "), std::string::npos) << general.Out;
        const TRun help = Varnel({"help", command});
        EXPECT_EQ(help.Status, 0);
        EXPECT_EQ(Varnel({command, "--help"}).Out, help.Out);
        const std::string& text = help.Out;
        // Searching backwards from position 0 can match only at the very start, so this tests what
        // the text begins with.
        ASSERT_EQ(text.rfind("usage: varnel " + command, 0), 0u) << text;
        const std::string synopsis = text.substr(0, text.find('\n'));
        const std::size_t options = text.find("\noptions:\n");
        const std::size_t example = text.find("\nexample:\n  varnel " + command + " ");
        // Both positions must be found before the text is cut, since substr throws when it starts
        // past the end. The options must also come before the example: the other way round, the
        // unsigned difference would wrap and the slice would run on to the end of the text.
        ASSERT_NE(options, std::string::npos) << text;
        ASSERT_NE(example, std::string::npos) << text;
        EXPECT_NE(text.find("\nexit status: 0 "), std::string::npos) << text;
        const std::string optionList = text.substr(options, example - options);
        std::istringstream words(synopsis);
        for (std::string word; words >> word;) {
            // Strips the brackets of an optional part. For "[--strict]" the text starts at 1 and
            // the closing bracket is at 9, so 8 characters are taken: "--strict". Without a
            // closing bracket the length is huge and substr stops at the end of the word. A value
            // such as "FILE]" loses a letter, which does no harm, since words that do not begin
            // with a dash are passed over.
            const std::string option = word.substr(word.find_first_not_of('['), word.find(']') - 1);
            if (option.starts_with('-')) {
                EXPECT_NE(optionList.find("  " + option), std::string::npos) << option << " is not explained:\n"
                                                                             << text;
            }
        }
        // Keeps each line within a terminal 80 columns wide. The size counts bytes, so a character
        // outside ASCII would count more than once.
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 79u) << line;
    }
}

TEST(VarnelTool, SaysItsVersion)
{
    const TRun version = Varnel({"--version"});
    EXPECT_EQ(version.Status, 0);
    // The pieces are joined when compiling, so VARNEL_VERSION has to be a macro that holds a
    // quoted string.
    EXPECT_EQ(version.Out, "varnel " VARNEL_VERSION "\n");
}

TEST(VarnelTool, UnreadableFilesFailWithOne)
{
    TTempDir out;
    out.Write({{"junk.varnel", "not a zip archive"}});
    const TRun check = Varnel({"check", out / "junk.varnel"});
    EXPECT_EQ(check.Status, 1);
    // Only the beginning is compared; the reason after the last colon is left open and is printed
    // if the test fails.
    EXPECT_EQ(
        check.Err.rfind("varnel: The help file \"" + out / "junk.varnel" + "\" is not a readable help archive: ", 0),
        0u)
        << check.Err;
    // A missing file or folder gives 1 as a damaged one does, since the command line was right and
    // it is the work that failed.
    EXPECT_EQ(Varnel({"list", out / "nothing.varnel"}).Status, 1);
    EXPECT_EQ(Varnel({"pack", out / "no-such-folder", "-o", out / "x.varnel"}).Status, 1);
}

}  // namespace
