// A Qt help project read as its generators write it: contents, keywords,
// files; what leads nowhere told where the project says it, and mended or
// left out; what names a file outside the project's folder refused.
#include "SourceTesting.hpp"
#include "TempDir.hpp"
#include "Varnel.Sources.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace Varnel::Sources {
namespace {

using Testing::Outline;
using Testing::Problems;

std::string Project(const std::string& toc, const std::string& keywords, const std::string& files)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QtHelpProject version=\"1.0\">\n"
           "  <namespace>org.example.notes</namespace>\n  <virtualFolder>doc</virtualFolder>\n"
           "  <customFilter name=\"Notes 1.0\"><filterAttribute>notes</filterAttribute></customFilter>\n"
           "  <filterSection>\n    <filterAttribute>notes</filterAttribute>\n    <toc>\n" +
           toc + "    </toc>\n    <keywords>\n" + keywords + "    </keywords>\n    <files>\n" + files +
           "    </files>\n  </filterSection>\n</QtHelpProject>\n";
}

// The folder the tests copy before they add their own notes.qhp. Its one id is "setup" in
// guide/print.html, so "#setup" can be reached and "#gone" cannot. No page here refers to
// img/other.png; the pattern in the project's file list is what brings it in.
const TestSupport::TFiles Pages = {
    {"index.html", "<html lang=\"en\"><head><title>Notes</title><link rel=\"stylesheet\" href=\"style.css\">"
                   "</head><body><a href=\"guide/print.html\">Printing</a><img src=\"img/logo.png\"></body></html>"},
    {"guide/print.html", "<html><head><title>Printing</title></head><body><h2 id=\"setup\">Setting up</h2>"
                         "<a href=\"../index.html\">back</a></body></html>"},
    {"style.css", "h2 { color: navy }"},
    {"img/logo.png", "PNG"},
    {"img/other.png", "PNG"},
};

TEST(QtHelpProject, ReadsContentsKeywordsAndFiles)
{
    TestSupport::TTempDir folder;
    TestSupport::TFiles files = Pages;
    files["notes.qhp"] = Project("      <section title=\"Notes\" ref=\"index.html\">\n"
                                 "        <section title=\"Printing\" ref=\"guide/print.html\">\n"
                                 "          <section title=\"Setting up\" ref=\"guide/print.html#setup\"/>\n"
                                 "          <section title=\"Gone\" ref=\"guide/print.html#gone\"/>\n"
                                 "        </section>\n"
                                 "        <section title=\"Missing\" ref=\"missing.html\"/>\n"
                                 "      </section>\n",
                                 "      <keyword name=\"print\" id=\"Notes::print\" ref=\"guide/print.html#setup\"/>\n"
                                 "      <keyword name=\"notes\" ref=\"index.html\"/>\n"
                                 "      <keyword name=\"print\" ref=\"index.html\"/>\n",
                                 "      <file>index.html</file>\n      <file>guide/print.html</file>\n"
                                 "      <file>style.css</file>\n      <file>img/*.png</file>\n"
                                 "      <file>gone.css</file>\n");
    folder.Write(files);
    const TSource source = Read(folder / "notes.qhp");
    EXPECT_EQ(source.Kind, TKind::QtHelpProject);
    EXPECT_EQ(source.Prefix, folder.Path().string() + "/");
    // The order is compared too, and it is not that of the lines: the notes on 5 and 18 come
    // first, then the missing file on 27, then the contents entries on 12 and 14.
    EXPECT_EQ(Problems(source),
              (std::vector<std::string>{
                  "notes.qhp:5: note: filter attributes (2) and custom filters (1) have no place in a Varnel help "
                  "file; left out",
                  "notes.qhp:18: note: keyword identifiers (1) have no place in a Varnel help file; the keywords are "
                  "kept by name",
                  "notes.qhp:27: warning: names the file \"gone.css\", which is missing; left out",
                  "notes.qhp:12: warning: the contents entry \"Gone\" leads to \"guide/print.html#gone\", but "
                  "\"guide/print.html\" has no element with the id or name \"gone\"; it leads to the page's top",
                  "notes.qhp:14: warning: the contents entry \"Missing\" leads to \"missing.html\", but the help file "
                  "has no page \"missing.html\"; left out"}));
    const Manifest::TManifest manifest = Testing::ManifestOf(source);
    // The top section and the title of index.html both say "Notes", so this line does not tell
    // which of them is taken.
    EXPECT_EQ(manifest.Title, "Notes");
    EXPECT_EQ(manifest.Start, "index.html");
    EXPECT_EQ(Outline(manifest.Contents), "Notes -> index.html\n"
                                          "  Printing -> guide/print.html\n"
                                          "    Setting up -> guide/print.html#setup\n"
                                          "    Gone -> guide/print.html\n");
    // One keyword on several pages gives it several pages.
    EXPECT_EQ(Outline(manifest.Index), "print -> guide/print.html#setup, index.html\nnotes -> index.html\n");
    for (const char* name : {"index.html", "guide/print.html", "style.css", "img/logo.png", "img/other.png"})
        EXPECT_TRUE(Testing::Has(source, name)) << name;
    EXPECT_FALSE(Testing::Has(source, "notes.qhp"));
    // That is notes.qhp, two pages, style.css and two pictures; gone.css, named but missing, does
    // not count.
    EXPECT_EQ(source.Inputs.size(), 6u);  // the project and what it named
    EXPECT_EQ(source.Scans.size(), 2u);
}

TEST(QtHelpProject, RefusesWhatItCannotUse)
{
    const std::string Files = "      <file>index.html</file>\n      <file>guide/print.html</file>\n";
    const struct {
        const char* Name;
        std::string Project;
        std::string Error;
    } cases[] = {
        {"not XML", "<QtHelpProject>\n<toc>\n</QtHelpProject>\n", "notes.qhp:3: error: does not parse: mismatched tag"},
        {"file above the folder", Project("", "", Files + "      <file>../secret.html</file>\n"),
         "notes.qhp:15: error: names the file \"../secret.html\", which leads out of the project's folder"},
        {"absolute file", Project("", "", "      <file>/etc/passwd</file>\n"),
         "notes.qhp:13: error: names the file \"/etc/passwd\", which is an absolute path"},
        {"link out of the folder", Project("", "", Files + "      <file>img/escape.png</file>\n"),
         "notes.qhp:15: error: names the file \"img/escape.png\", which leads out of the project's folder through a "
         "symbolic link"},
        // The parser's own guard stops exponential entities; a project has no use for any.
        {"entities", "<?xml version=\"1.0\"?>\n<!DOCTYPE p [\n<!ENTITY a \"aaaaaaaa\">\n]>\n<QtHelpProject/>\n",
         "notes.qhp:3: error: declares an entity, which a Qt help project has no use for"},
        {"sections too deep",
         Project(
             [] {
                 std::string deep;
                 for (int i = 0; i < 33; ++i)
                     deep += "<section title=\"s\" ref=\"index.html\">\n";
                 for (int i = 0; i < 33; ++i)
                     deep += "</section>";
                 return deep + "\n";
             }(),
             "", Files),
         "notes.qhp:41: error: nests sections deeper than the 32 levels of a help file's contents"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The link's target lies in a second folder and does exist, so the refusal is for where
        // the link leads and not for a missing file.
        TestSupport::TTempDir outside, folder;
        outside.Write({{"secret.png", "PNG"}});
        TestSupport::TFiles files = Pages;
        files["notes.qhp"] = c.Project;
        folder.Write(files);
        // Made after Write, which puts the img folder in place; create_symlink makes no folders.
        std::filesystem::create_symlink(outside / "secret.png", folder / "img/escape.png");
        const TSource source = Read(folder / "notes.qhp");
        // Notes are passed over, because the frame from Project brings one of its own. The list
        // must hold exactly one error, so a refusal may not draw others after it.
        EXPECT_EQ(Problems(source, Checks::TSeverity::Error), std::vector<std::string>{c.Error});
    }
}

// A link that stays inside the folder is followed; only one that leaves it is refused.
TEST(QtHelpProject, FollowsALinkThatStaysInside)
{
    TestSupport::TTempDir folder;
    TestSupport::TFiles files = Pages;
    files["notes.qhp"] = Project("", "", "      <file>index.html</file>\n      <file>img/same.png</file>\n");
    folder.Write(files);
    // A relative target is resolved from the link's own folder, so this leads to img/logo.png.
    std::filesystem::create_symlink("logo.png", folder / "img/same.png");
    const TSource source = Read(folder / "notes.qhp");
    // The project does not list logo.png; its bytes have to turn up under the name of the link.
    EXPECT_EQ(Testing::Data(source, "img/same.png"), "PNG");
}

}  // namespace
}  // namespace Varnel::Sources
