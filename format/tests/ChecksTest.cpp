// The checks, one small broken folder per kind of fault, each with the exact
// messages it must give.
#include "CleanHelp.hpp"
#include "Varnel.Checks.hpp"
#include "Varnel.Pack.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace Varnel::Checks {
namespace {

using Testing::TFiles;

struct TFault {
    // Becomes the last part of the test's name through the lambda at the end of the table, so it
    // has to be unique and made of letters, digits and underscores.
    const char* Name;
    // Laid over the clean folder by name: text replaces or adds an entry, and nullopt takes one
    // out, as "no_manifest" does with varnel.json.
    TFiles Changes;
    std::vector<std::string> Problems;
};

// Reads the folder from disk and checks it as sources. A line looks like "a.html:3: error: ...",
// and the number is left out where a problem has no line, as with a missing manifest.
std::vector<std::string> Problems(const TestSupport::TTempDir& folder)
{
    std::vector<std::string> lines;
    // The range is a data member of the temporary that Check returns, which keeps that temporary
    // alive for the whole loop. Taking the list through a function that returns a reference into
    // it would, before C++23, leave the loop reading a destroyed object.
    for (const TProblem& problem : Check(Pack::ReadFolder(folder.Path()), TMode::Sources).Problems)
        lines.push_back(Format(problem));
    return lines;
}

// Empty, as it is there to give TEST_P its parameter type. gtest registers the rows under the
// suite "Faults/CheckFolder", so the plain TEST further down can use the bare name CheckFolder
// without two fixtures clashing in one suite.
class CheckFolder : public testing::TestWithParam<TFault> {};

// Runs once for each row. The whole list is compared, so a message too many fails a row just as a
// missing one does. The "clean" row, with no changes and no problems, is the ground for the rest:
// what another row reports comes from its change.
TEST_P(CheckFolder, ReportsExactly)
{
    TestSupport::TTempDir folder;
    folder.Write(Testing::With(Testing::CleanHelp(), GetParam().Changes));
    EXPECT_EQ(Problems(folder), GetParam().Problems);
}

// Steps over limits on counts: 50001 paragraphs against 50000 elements, 300 spans against a depth
// of 256, 9 tables against 8. The repeated tags are left open. In HTML a new p ends the one before
// it, so the paragraphs test number and not depth, while open spans do nest. Zero times gives
// empty text.
std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

const std::string A = "<html><head><title>A</title></head><body>\n<h1 id=\"top\">A</h1>\n";
// Counts towards a page's size: A is 62 bytes and End 15, so "page_too_long" with its 3 << 20 =
// 3145728 letters comes to the 3145805 in its message. A change to either text changes that
// number.
const std::string End = "\n</body></html>";

// A row has to leave the other checks quiet. A page nothing leads to gets a warning, as
// "unreachable" shows, so a row that replaces the manifest, such as "start_missing", keeps a
// context to a.html. Targets are worked out before they are looked up: "index_frame" asks for
// x.html, the part before the "?", and "link_escapes" turns img/../../up.html into ../up.html. In
// "not_utf8" the byte 0xE9 would begin a sequence of three bytes, which the newline after it
// breaks.
INSTANTIATE_TEST_SUITE_P(
    Faults, CheckFolder,
    testing::Values(
        TFault{"clean", {}, {}},
        // What the viewer would not show, with the limit it passes and where.
        TFault{"page_too_long",
               {{"a.html", A + std::string(3 << 20, 'x') + End}},
               {"a.html:3: error: the viewer does not show this page: it is 3145805 bytes long, more than the "
                "2097152 a page may have"}},
        TFault{"page_of_too_many_elements",
               {{"a.html", A + Repeat("<p>x", 50001) + End}},
               {"a.html:3: error: the viewer does not show this page: it has more than the 50000 elements a page may "
                "have (a line of preformatted text counting as one)"}},
        TFault{"page_nested_too_deep",
               {{"a.html", A + "<p>\n" + Repeat("<span>", 300) + End}},
               {"a.html:4: error: the viewer does not show this page: it has elements nested more than 256 deep"}},
        TFault{"tables_nested_too_deep",
               {{"a.html", A + Repeat("<table><tr><td>", 9) + End}},
               {"a.html:3: error: the viewer does not show this page: it has tables nested more than 8 deep"}},
        TFault{"word_too_long",
               {{"a.html", A + "<p>" + std::string(5000, 'w') + End}},
               {"a.html:3: error: the viewer does not show this page: it has a word longer than the 4096 bytes a "
                "line can be broken in"}},
        TFault{"font_too_large",
               {{"a.html", A + "<p>a</p>\n<p style=\"font-size: 500px\">b</p>" + End}},
               {"a.html:4: error: the viewer does not show this page: it asks for a font size of 500px, more than the "
                "160 a page may use"}},
        TFault{"style_sheet_font_too_large",
               {{"style.css", "h1 { font-size: 900px }"}},
               {"style.css: error: the viewer does not use this style sheet: it asks for a font size of 900px, more "
                "than the 160 a page may use"}},
        TFault{"no_manifest",
               {{"varnel.json", std::nullopt}},
               {"varnel.json: error: is missing: every help file needs its manifest"}},
        TFault{"manifest_syntax",
               {{"varnel.json", "{\"title\": \"T\",\n \"start\": \"index.html\",\n}"}},
               {"varnel.json:3: error: does not parse: syntax error while parsing object key - unexpected '}'; "
                "expected string literal"}},
        TFault{
            "manifest_type",
            {{"varnel.json",
              R"({"version": 2, "title": "T", "start": "index.html", "contents": [{"title": 5, "page": "a.html"}]})"}},
            {"varnel.json:1: error: \"contents[0].title\" must be non-empty text"}},
        TFault{"contents_entry_target",
               {{"varnel.json", R"({"version": 3, "title": "T", "start": "index.html", "contexts": {"1": "a.html"}})"},
                {"varnel-contents.json", "[{\"title\": \"A\", \"page\": \"a.html\"},\n {\"title\": \"B\", "
                                         "\"page\": \"nothing.html\"}]"}},
               {"varnel-contents.json:2: error: \"[1].page\" leads to \"nothing.html\", but there is no page "
                "\"nothing.html\""}},
        TFault{"index_entry_refused",
               {{"varnel.json", R"({"version": 3, "title": "T", "start": "index.html", "contexts": {"1": "a.html"}})"},
                {"varnel-index.json", "[{\"keyword\": \"k\"}]"}},
               {"varnel-index.json:1: error: \"[0]\" has neither \"pages\" nor \"sub\""}},
        TFault{"start_missing",
               {{"varnel.json", R"({"title": "T", "start": "nothing.html", "contexts": {"1": "a.html"}})"}},
               {"varnel.json:1: error: \"start\" names \"nothing.html\", which is not a page in the help file"}},
        TFault{"start_not_page",
               {{"varnel.json", R"({"title": "T", "start": "s.css", "contexts": {"1": "index.html"}})"}},
               {"varnel.json:1: error: \"start\" names \"s.css\", which is not a page in the help file"}},
        TFault{"context_anchor",
               {{"varnel.json", R"({"title": "T", "start": "index.html", "contexts": {"1": "a.html#nowhere"}})"}},
               {"varnel.json:1: error: \"contexts.1\" leads to \"a.html#nowhere\", but \"a.html\" has no element with "
                "the id or name \"nowhere\""}},
        TFault{"contents_page",
               {{"varnel.json", "{\"version\": 2, \"title\": \"T\", \"start\": \"index.html\",\n\"contents\": "
                                "[{\"title\": \"B\", \"children\": [\n"
                                R"(  {"title": "B", "page": "b.html"}]}]})"}},
               {"varnel.json:3: error: \"contents[0].children[0].page\" leads to \"b.html\", but there is no page "
                "\"b.html\""}},
        TFault{
            "index_frame",
            {{"varnel.json",
              R"({"version": 2, "title": "T", "start": "index.html", "index": [{"keyword": "k", "sub": [{"keyword": "l", "pages": ["a.html", "x.html?a.html"]}]}]})"}},
            {"varnel.json:1: error: \"index[0].sub[0].pages[1]\" leads to \"x.html?a.html\", but there is no page "
             "\"x.html\""}},
        TFault{"link_absolute",
               {{"a.html", A + "<a href=\"/a.html\">a</a>" + End}},
               {"a.html:3: error: the link \"/a.html\" is an absolute path; links inside the help file are relative"}},
        TFault{"picture_backslash",
               {{"a.html", A + "<img src=\"img\\p.png\">" + End}},
               {"a.html:3: error: the picture \"img\\p.png\" has a backslash; paths inside the help file use \"/\""}},
        TFault{"picture_missing",
               {{"a.html", A + "<img src=\"img/q.png\">" + End}},
               {"a.html:3: error: the picture \"img/q.png\" leads nowhere: there is no entry \"img/q.png\""}},
        TFault{"picture_outside",
               {{"a.html", A + "<img src=\"https://example.org/p.png\">" + End}},
               {"a.html:3: error: the picture \"https://example.org/p.png\" is not in the help file, and the viewer "
                "loads nothing from outside"}},
        TFault{"style_sheet_missing",
               {{"index.html", "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"t.css\"></head><body><a "
                               "href=\"a.html\">A</a></body></html>"}},
               {"index.html:1: error: the style sheet \"t.css\" leads nowhere: there is no entry \"t.css\""}},
        TFault{"not_utf8", {{"a.html", A + "caf\xe9" + End}}, {"a.html:3: error: is not valid UTF-8"}},
        TFault{"too_large",
               {{"big.png", std::string((16 << 20) + 1, 'x')}},
               {"big.png: error: is larger than the 16777216 bytes an entry may have"}},
        TFault{"entry_name_backslash",
               {{"x\\y.png", "PNG"}},
               {"x\\y.png: error: the entry name leads outside the help file: it has a backslash"}},
        TFault{"reserved_name",
               {{"varnel-search.idx", "x"}},
               {"varnel-search.idx: error: is the name of the search index, which varnel pack builds; no source may "
                "have it"}},
        TFault{"reserved_page_names",
               {{"varnel.json", Testing::CleanHelp(4).at("varnel.json")},
                {"varnel-pages.idx", "x"},
                {"varnel-pages/0", "x"}},
               {"varnel-pages.idx: error: is a name varnel pack keeps for the pages from version 4 on; no source "
                "may have it",
                "varnel-pages/0: error: is a name varnel pack keeps for the pages from version 4 on; no source may "
                "have it"}},
        TFault{"css_url_missing",
               {{"s.css", "h1 {\n  background-image: url('bg.png');\n}\n"}},
               {"s.css:2: error: the picture \"bg.png\" leads nowhere: there is no entry \"bg.png\""}},
        // Warnings.
        TFault{"unreachable",
               {{"orphan.html", "<html><body>Nobody links here</body></html>"}},
               {"orphan.html: warning: no link, contents entry, index keyword or context leads to this page"}},
        TFault{"unrendered_tag",
               {{"a.html", A + "<section>x</section>\n<nav>y</nav><section>z</section>" + End}},
               {"a.html:3: warning: the viewer does not render <section>; its text shows without it",
                "a.html:4: warning: the viewer does not render <nav>; its text shows without it"}},
        TFault{"unrendered_css",
               {{"s.css",
                 "/* display: none */\nh1 { color: red;\n  display: none; }\n@media print { h1 { color: black } }\n"},
                {"a.html", A + "<p style=\"position: absolute; color: red\">x</p>" + End}},
               {"a.html:3: warning: the viewer does not render the CSS property \"position\"",
                "s.css:3: warning: the viewer does not render the CSS property \"display\"",
                "s.css:4: warning: the viewer does not render \"@media\" rules"}},
        // Links that lead nowhere cost the reader a click, not the page:
        // real documentation has them, and packs with them said.
        TFault{"link_missing",
               {{"a.html", A + "<a href=\"b.html\">b</a>" + End}},
               {"a.html:3: warning: the link \"b.html\" leads nowhere: there is no entry \"b.html\"; the viewer says "
                "so when it is followed"}},
        TFault{"link_anchor",
               {{"a.html", A + "<a href=\"index.html#x\">x</a> <a href=\"#top\">top</a>" + End}},
               {"a.html:3: warning: the link \"index.html#x\" leads to \"index.html\", which has no element with the "
                "id or name \"x\"; the link shows the page from its top"}},
        TFault{"link_scheme",
               {{"a.html", A + "<a href=\"ftp://example.org/x\">f</a>\n<a href=\"javascript:go()\">j</a>" + End}},
               {"a.html:3: warning: the link \"ftp://example.org/x\" uses \"ftp:\", which the viewer does not open "
                "(only http, https and mailto lead outside the help file)",
                "a.html:4: warning: the link \"javascript:go()\" uses \"javascript:\", which the viewer does not "
                "open (only http, https and mailto lead outside the help file)"}},
        TFault{"navigation_missing",
               {{"a.html", "<html><head><link rel=\"next\" href=\"b.html\"><link rel=\"prev\" href=\"index.html\">"
                           "</head><body><h1 id=\"top\">A</h1></body></html>"}},
               {"a.html:1: warning: the navigation link \"b.html\" leads nowhere: there is no entry \"b.html\""}},
        TFault{"link_escapes",
               {{"a.html", A + "<a href=\"img/../../up.html\">up</a>" + End}},
               {"a.html:3: warning: the link \"img/../../up.html\" leads outside the help file, to \"../up.html\", "
                "and into no help file that \"links\" in the manifest declares"}},
        // Declared, a link into a help file beside this one is one like any other.
        TFault{"link_into_declared_help_file",
               {{"varnel.json", R"({"version": 6, "title": "T", "start": "index.html", "contexts": {"1": "a.html"},
                                    "links": {"../qtcore": "qtcore.varnel"}})"},
                {"a.html", A +
                               "<a href=\"../qtcore/qobject.html#x\">QObject</a>\n"
                               "<a href=\"../qtgui/qwindow.html\">QWindow</a>" +
                               End}},
               {"a.html:4: warning: the link \"../qtgui/qwindow.html\" leads outside the help file, to "
                "\"../qtgui/qwindow.html\", and into no help file that \"links\" in the manifest declares"}},
        // What a page needs to show must be in the file, declared or not.
        TFault{"picture_in_another_help_file",
               {{"varnel.json", R"({"version": 6, "title": "T", "start": "index.html", "contexts": {"1": "a.html"},
                                    "links": {"../qtcore": "qtcore.varnel"}})"},
                {"a.html", A + "<img src=\"../qtcore/images/logo.png\">" + End}},
               {"a.html:3: error: the picture \"../qtcore/images/logo.png\" leads outside the help file"}}),
    [](const testing::TestParamInfo<TFault>& row) { return row.param.Name; });

// A link cannot be written as the text of a file, so this case is no row of the table and makes
// its link by hand on top of the clean folder.
TEST(CheckFolder, RefusesToFollowSymbolicLinks)
{
    TestSupport::TTempDir folder;
    folder.Write(Testing::CleanHelp());
    std::filesystem::create_symlink("/etc/passwd", folder / "passwd.html");
    // Nothing leads to passwd.html either, yet the message about the link is the one line
    // expected: no warning of an unreachable page comes with it.
    EXPECT_EQ(Problems(folder),
              (std::vector<std::string>{"passwd.html: error: is a symbolic link; only regular files are packed"}));
}

// Each of many faults in a manifest is reported on its line. How the time grows
// with them is bench/ManifestBenchmark's to show: looking for each line anew
// took four minutes for 40,000.
TEST(Check, ManyFaultsInTheManifestAreEachLocated)
{
    constexpr int Contexts = 10000;
    std::string manifest = R"({"title": "T", "start": "index.html", "contexts": {)";
    for (int i = 0; i < Contexts; ++i)
        manifest += (i == 0 ? "\n\"" : ",\n\"") + std::to_string(i) + "\": \"gone.html\"";
    manifest += "}}";
    // The checks take entries from memory, so no folder is needed. The start page is there, which
    // leaves the dead contexts as the one kind of fault.
    const std::vector<TEntry> entries = {{"varnel.json", manifest, {}}, {"index.html", "<p>x</p>", {}}};
    const TFindings findings = Check(entries, TMode::Sources);
    // An ASSERT, because the loop below indexes the list up to 9990 and would run past the end of
    // a shorter one.
    ASSERT_EQ(findings.Problems.size(), std::size_t{Contexts});
    // Steps of 999 give 11 samples, from 0 to 9990. They also pin the order: problem i is about
    // context i, as written in the manifest. Sorted as text, "10" would come before "2" and the
    // samples would not match.
    for (int i = 0; i < Contexts; i += 999)
        EXPECT_EQ(Format(findings.Problems[static_cast<std::size_t>(i)]),
                  "varnel.json:" + std::to_string(i + 2) + ": error: \"contexts." + std::to_string(i) +
                      "\" leads to \"gone.html\", but there is no page \"gone.html\"");
}

// Two entries of one name: a reader would see only one of them.
TEST(Check, EntriesOfOneNameAreRefused)
{
    // A folder cannot hold two files of one name, so the entries are handed to Check directly and
    // not through the Problems helper. The pair draws one message, not one for each entry.
    const std::vector<TEntry> entries = {{"varnel.json", R"({"title": "T", "start": "index.html"})", {}},
                                         {"index.html", "<p>one</p>", {}},
                                         {"index.html", "<p>two</p>", {}}};
    std::vector<std::string> problems;
    for (const TProblem& problem : Check(entries, TMode::Built).Problems)
        problems.push_back(Format(problem));
    EXPECT_EQ(problems, std::vector<std::string>{"index.html: error: more than one entry has this name; a reader "
                                                 "sees only one of them"});
}

// Tests the rule on names by itself, without a manifest or pages. The table's
// "entry_name_backslash" shows the same words, "it has a backslash", as they end up in a full
// message.
TEST(Check, EntryNamesStayInsideTheArchive)
{
    // A name can have more than one fault, and its row fixes which is told: "/etc/passwd" cut at
    // the slashes also has an empty first part, but must be called an absolute path. A ".." is
    // refused at the start and further in, not resolved. The slash at the end of "dir/" is
    // accepted, while the double one in "dir//a.html" is not.
    const struct {
        const char* Name;
        // Empty where the name is accepted.
        const char* Fault;
    } cases[] = {
        {"a.html", ""},
        {"dir/a.html", ""},
        {"dir/", ""},
        {"", "it is empty"},
        {"../a.html", "it has a \"..\" part"},
        {"dir/../../a.html", "it has a \"..\" part"},
        {"/etc/passwd", "it is an absolute path"},
        {"C:/x.html", "it starts with a drive letter"},
        {"dir\\a.html", "it has a backslash"},
        {"dir//a.html", "it has an empty or \".\" part"},
        {"./a.html", "it has an empty or \".\" part"},
        {"a\nb.html", "it has a control character"},
        {"\xff.html", "it is not valid UTF-8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameFault(c.Name), c.Fault) << c.Name;
}

}  // namespace
}  // namespace Varnel::Checks
