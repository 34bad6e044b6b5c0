// Markdown pages as authors write them, and a folder of pages without a
// manifest, which gets one from its files and headings.
#include "SourceTesting.hpp"
#include "TempDir.hpp"
#include "Varnel.Markdown.hpp"
#include "Varnel.Sources.hpp"

#include <gtest/gtest.h>

namespace Varnel::Sources {
namespace {

using Testing::Outline;

// Compares the whole page rather than pieces of it, so any change to the frame around the body
// shows here too.
TEST(Markdown, BecomesAPageWithTablesCodeAndHeadingsToLinkTo)
{
    // Ids come from the heading in lower case: the "&" drops out and the spaces on both sides of
    // it each become a hyphen, hence printing--exports. The second "Options" gets -1 so that ids
    // stay unique. A relative link to .md turns into .html and keeps its #first-steps, while the
    // link with a scheme stays as written even though it ends in .md.
    const std::string html = Markdown::ToHtml("# Printing & exports\n\nSee [setup](guide/setup.md#first-steps), "
                                              "[the site](https://example.org/a.md) and [here](#options).\n\n"
                                              "## Options\n\n| Key | Does |\n|-----|------|\n| F1  | help |\n\n"
                                              "```cpp\nint main() { return a < b; }\n```\n\n## Options\n",
                                              "fallback");
    EXPECT_EQ(html,
              "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Printing &amp; exports</title>\n"
              "</head>\n<body>\n"
              "<h1 id=\"printing--exports\">Printing &amp; exports</h1>\n"
              "<p>See <a href=\"guide/setup.html#first-steps\">setup</a>, <a href=\"https://example.org/a.md\">the "
              "site</a> and <a href=\"#options\">here</a>.</p>\n"
              "<h2 id=\"options\">Options</h2>\n"
              "<table>\n<thead>\n<tr>\n<th>Key</th>\n<th>Does</th>\n</tr>\n</thead>\n<tbody>\n<tr>\n<td>F1</td>\n"
              "<td>help</td>\n</tr>\n</tbody>\n</table>\n"
              "<pre><code class=\"language-cpp\">int main() { return a &lt; b; }\n</code></pre>\n"
              "<h2 id=\"options-1\">Options</h2>\n"
              "</body>\n</html>\n");
    // Without a heading the second argument becomes the title; in the page above the heading took
    // precedence over it.
    EXPECT_NE(Markdown::ToHtml("no heading here", "notes").find("<title>notes</title>"), std::string::npos);
}

// Mixes Markdown, HTML and a stylesheet in two levels of folders, so the made manifest has to draw
// on each.
TEST(Markdown, AFolderWithoutAManifestGetsOne)
{
    TestSupport::TTempDir folder;
    folder.Write({
        {"index.md",
         "# Notes\n\nWelcome. Read the [guide](guide/index.md).\n\n## Getting started\n\nx\n\n## Printing\n\ny\n"},
        {"guide/index.md", "# Guide\n\n[Setting up](setup.md)\n"},
        {"guide/setup.md", "# Setting up\n\nBack to [printing](../index.md#printing).\n"},
        {"guide/zeta.html", "<html><head><title>Zeta</title></head><body><h2 id=\"z\">Z</h2></body></html>"},
        {"style.css", "h1 { color: navy }"},
    });
    const TSource source = Read(folder.Path().string());
    // Having no problems also means the links hold: ../index.md#printing must reach the id made
    // from the heading "Printing" in the converted index.html.
    EXPECT_EQ(Testing::Problems(source), std::vector<std::string>{});
    const Manifest::TManifest manifest = Testing::ManifestOf(source);
    EXPECT_EQ(manifest.Title, "Notes");
    EXPECT_EQ(manifest.Start, "index.html");
    // A page's second-level headings stand below it, with their ids as targets. In the folder
    // guide, index.html becomes the parent of the pages beside it. Zeta takes its name from its
    // title element, as it has no first-level heading.
    EXPECT_EQ(Outline(manifest.Contents), "Notes -> index.html\n"
                                          "  Getting started -> index.html#getting-started\n"
                                          "  Printing -> index.html#printing\n"
                                          "Guide -> guide/index.html\n"
                                          "  Setting up -> guide/setup.html\n"
                                          "  Zeta -> guide/zeta.html\n"
                                          "    Z -> guide/zeta.html#z\n");
    // The page takes the place of its Markdown source, while a file that is no page goes in under
    // its own name.
    EXPECT_FALSE(Testing::Has(source, "index.md"));
    EXPECT_TRUE(Testing::Has(source, "style.css"));
}

// a.md would become a.html, which is there already. Neither may silently win, so this is an error
// and not a warning.
TEST(Markdown, PagesBesideAManifestAreConvertedAndClashesRefused)
{
    TestSupport::TTempDir folder;
    folder.Write({{"varnel.json", R"({"title": "T", "start": "index.html"})"},
                  {"index.md", "# Index\n\n[a](a.md)\n"},
                  {"a.md", "# A\n"},
                  {"a.html", "<p>A, written twice</p>"}});
    const TSource source = Read(folder.Path().string());
    // The error is told under the name of the Markdown file, the one whose conversion causes the
    // clash.
    EXPECT_EQ(Testing::Problems(source),
              std::vector<std::string>{"a.md: error: becomes the page \"a.html\", which the folder holds as well"});
    EXPECT_NE(Testing::Data(source, "index.html").find("<a href=\"a.html\">a</a>"), std::string::npos);
    // A manifest the author wrote is kept to the byte, with no contents or other fields added from
    // the headings.
    EXPECT_EQ(Testing::Data(source, "varnel.json"), R"({"title": "T", "start": "index.html"})");
}

}  // namespace
}  // namespace Varnel::Sources
