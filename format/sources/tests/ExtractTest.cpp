// The way back out: a help file extracted into a folder packs again into the
// same bytes, whatever kind of source it was first packed from; and an
// extraction that cannot be whole leaves nothing behind.
#include "Child.hpp"
#include "Files.hpp"
#include "TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using TestSupport::TRun;
using TestSupport::TTempDir;

// Runs the built program as a child process, so the tests see what a user would: its exit status
// and what it writes to its error stream.
TRun Varnel(const std::vector<std::string>& arguments) { return TestSupport::Run(VARNEL_PROGRAM, arguments); }

// The id "setup" is what the sources below link to as print.html#setup, and the picture gives the
// page a file it depends on, so both have to survive the way through a help file.
const std::string Page = "<html><head><title>Printing</title></head><body><h2 id=\"setup\">Setting up</h2>"
                         "<img src=\"img/printer.png\"><a href=\"index.html\">back</a></body></html>";
const std::string Index = "<html lang=\"en\"><head><title>Notes</title></head><body><a href=\"print.html\">Printing</a>"
                          "</body></html>";

// Each case goes through three runs: pack the source, extract the result, pack the extracted
// folder. The two packed files must then be equal byte for byte, so a title, context number,
// keyword or page that is lost or reordered on the way shows up without being looked for by name.
TEST(Extract, PacksAgainIntoTheSameFileFromEveryKindOfSource)
{
    // The cases differ in how much the first pack has to make up or convert: a manifest at hand,
    // Markdown with none, a Qt project, and an HTML Help project with a page in Windows-1252.
    // After extraction they all take the same way back, as a folder.
    const struct {
        const char* Kind;
        TestSupport::TFiles Files;
        const char* Source;  // in the folder; empty: the folder itself
    } cases[] = {
        {"folder with its manifest",
         {{"varnel.json", R"({"version": 5, "title": "Notes", "start": "index.html", "contexts": {"7": "print.html"},
                             "contents": [{"title": "Printing", "page": "print.html#setup"}],
                             "index": [{"keyword": "print", "pages": ["print.html"]}]})"},
          {"index.html", Index},
          {"print.html", Page},
          {"img/printer.png", "PNG"}},
         ""},
        {"folder of Markdown",
         {{"index.md", "# Notes\n\n[Printing](print.md)\n"}, {"print.md", "# Printing\n\n## Setting up\n"}},
         ""},
        {"Qt help project",
         {{"notes.qhp",
           "<QtHelpProject version=\"1.0\"><namespace>n</namespace><filterSection><toc>"
           "<section title=\"Notes\" ref=\"index.html\"><section title=\"Setting up\" "
           "ref=\"print.html#setup\"/></section></toc><keywords><keyword name=\"print\" ref=\"print.html\"/>"
           "<keyword name=\"print\" ref=\"index.html\"/></keywords><files><file>index.html</file>"
           "<file>print.html</file><file>img/printer.png</file></files></filterSection></QtHelpProject>"},
          {"index.html", Index},
          {"print.html", Page},
          {"img/printer.png", "PNG"}},
         "notes.qhp"},
        {"HTML Help project",
         {{"notes.hhp", "[OPTIONS]\nContents file=notes.hhc\nIndex file=notes.hhk\nLanguage=0x40c\nTitle=Notes\n"
                        "[FILES]\nindex.html\n[ALIAS]\nIDH_PRINT=print.html#setup\n[MAP]\n#define IDH_PRINT 42\n"},
          {"notes.hhc", "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Impression\">"
                        "<param name=\"Local\" value=\"print.html\"></OBJECT></UL>"},
          {"notes.hhk", "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Keyword\" value=\"imprimante\">"
                        "<param name=\"Local\" value=\"print.html#setup\"></OBJECT></UL>"},
          {"index.html",
           "<html><head><title>Notes</title></head><body>Caf\xe9 <a href=\"print.html\">x</a></body></html>"},
          {"print.html", Page},
          {"img/printer.png", "PNG"}},
         "notes.hhp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        // Two folders, so that what is written never lies inside the source folder, where the next
        // pack could take it for a part of the source.
        TTempDir sources, out;
        sources.Write(c.Files);
        // An empty Source packs the folder itself; otherwise the project file in it is named, as
        // in "notes.qhp".
        const std::string source = *c.Source ? sources / c.Source : sources.Path().string();
        const TRun first = Varnel({"pack", source, "-o", out / "first.varnel"});
        ASSERT_EQ(first.Status, 0) << first.Err;
        const TRun extract = Varnel({"extract", out / "first.varnel", out / "extracted"});
        ASSERT_EQ(extract.Status, 0) << extract.Err;
        // Extracting has to be silent as well as successful.
        EXPECT_EQ(extract.Err, "");
        // The second pack is run with --strict although the first is not: what extract writes has
        // to pass even where the first source was read more leniently.
        const TRun again = Varnel({"pack", "--strict", out / "extracted", "-o", out / "again.varnel"});
        ASSERT_EQ(again.Status, 0) << again.Err;
        EXPECT_EQ(TestSupport::ReadWhole(out / "again.varnel"), TestSupport::ReadWhole(out / "first.varnel"));
        // The extracted folder must not hold this file, and the comparison above shows that
        // packing again does without it.
        EXPECT_FALSE(fs::exists(out / "extracted/varnel-search.idx"));
    }
}

// Debian's Qt help files, converted and back, as a documentation set's reader would.
TEST(Extract, PacksDebiansQtDocumentationAgainIntoTheSameFile)
{
    const std::string qmake = "/usr/share/qt5/doc/qmake.qch";
    // Skipped rather than failed, as the file comes from a package that a machine may lack.
    if (!fs::exists(qmake))
        GTEST_SKIP() << qmake << " is not installed (qtbase5-doc; scripts/ensure-deps installs it)";
    TTempDir out;
    ASSERT_EQ(Varnel({"pack", qmake, "-o", out / "qmake.varnel"}).Status, 0);
    // The target does not exist yet, which extract accepts; a folder with files in it is refused,
    // as the next test shows.
    ASSERT_EQ(Varnel({"extract", out / "qmake.varnel", out / "qmake"}).Status, 0);
    ASSERT_EQ(Varnel({"pack", out / "qmake", "-o", out / "again.varnel"}).Status, 0);
    EXPECT_EQ(TestSupport::ReadWhole(out / "again.varnel"), TestSupport::ReadWhole(out / "qmake.varnel"));
}

// Two refusals, a target that is in use and a help file that cannot be read, each followed by a
// look at what is on the disk.
TEST(Extract, LeavesNothingWhereItCannotBeWhole)
{
    TTempDir sources, out;
    sources.Write({{"index.md", "# Notes\n"}});
    ASSERT_EQ(Varnel({"pack", sources.Path(), "-o", out / "notes.varnel"}).Status, 0);
    // Written after the pack, so "taken" already holds a file when extract is pointed at it.
    out.Write({{"taken/mine.txt", "the author's own"}, {"damaged.varnel", "not a help file"}});
    const TRun taken = Varnel({"extract", out / "notes.varnel", out / "taken"});
    EXPECT_EQ(taken.Status, 1);
    EXPECT_EQ(taken.Err, "varnel: Unable to extract into \"" + out / "taken" +
                             "\": it is there already and is not an empty folder; extract makes a folder of its own\n");
    // The refusal must come before anything in the folder is touched.
    EXPECT_EQ(TestSupport::ReadWhole(out / "taken/mine.txt"), "the author's own");
    EXPECT_EQ(Varnel({"extract", out / "damaged.varnel", out / "new"}).Status, 1);
    // Nothing beside them either: no folder half made.
    std::vector<std::string> names;
    // Lists all direct children of the folder, so a leftover under a temporary name would be seen
    // too, not just "new".
    for (const auto& entry : fs::directory_iterator(out.Path()))
        names.push_back(entry.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"damaged.varnel", "notes.varnel", "taken"}));
}

}  // namespace
