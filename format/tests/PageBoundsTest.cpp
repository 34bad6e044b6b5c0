/*
 * Checks the limits that a help page or style sheet must keep, from both sides. Sample files and
 * loosely written pages must come back with an empty result, and pages built to go beyond one
 * limit must come back with text that names it. Pages are mostly built by repeating short pieces
 * of markup, so the counts in a case decide which side of a limit it falls on. Several pairs of
 * cases sit close to the same limit, and moving a limit means changing both tests together. The
 * last checks cover the position reported for a fault and a style sheet judged without a page.
 */
#include "Varnel.PageBounds.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Varnel::PageBounds {
namespace {

// Gives an empty string when the count is zero or negative. Nested calls multiply: ten cells in a
// row, a hundred rows and twenty tables make 20,000 cells.
std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(PageBounds, HelpPagesPassEvenWrittenLoosely)
{
    for (const auto& entry : std::filesystem::directory_iterator(BRIVEX_SAMPLE_DIR)) {
        // The extension includes its dot and is compared by exact case; it also decides below
        // which of the two checks the text goes to.
        const auto kind = entry.path().extension();
        if (kind != ".html" && kind != ".css")
            continue;
        // Binary mode keeps the bytes as they are on disk, line ends included, since the limits
        // count bytes and lines.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        const auto why = kind == ".css" ? StyleSheetBeyondLimits(text) : PageBeyondLimits(text);
        // The message is evaluated only when the expectation fails, so the reason is dereferenced
        // only when there is one.
        EXPECT_FALSE(why) << entry.path() << ": " << *why;
    }
    // Many cases depend on what must not be counted. Two thousand unclosed list items would pass
    // the depth of 256 if each nested in the last. In the case of lines kept by a style, 20,000
    // kept lines and 20,000 paragraphs stay under 50,000, but counting the line ends between those
    // paragraphs too would make 60,000. The list of 5000 items sits exactly on its limit.
    const struct {
        const char* Name;
        std::string Page;
    } loose[] = {
        {"list items never closed", "<ul>" + Repeat("<li>item", 2000) + "</ul>"},
        {"table cells and rows never closed", "<table>" + Repeat("<tr><td>a<td>b<th>c", 2000) + "</table>"},
        {"paragraphs never closed", Repeat("<p>text", 2000)},
        {"stray end tags", Repeat("</div></table>", 2000) + "<p>x"},
        {"colours and names with digits", "<p style=\"color: #102030; background: #a0b0c0\" class=\"h12345678\">x</p>"},
        // The weight of the font shorthand, as documentation tools write it.
        {"a font's weight in its shorthand", "<style>body { font: 400 14px/22px Roboto, sans-serif }</style><p>x"},
        {"a font larger by a per cent", "<style>h1 { font-size: 180% }</style><h1>x</h1>"},
        {"a stacking order as documentation tools write it", "<style>div { z-index: 2147483647 }</style><p>x"},
        {"a < in the text", "<p>1 < 20000 and a<b</p>"},
        {"short words across a long page", Repeat("word<br>", 10000)},
        {"twenty tables of a thousand cells",
         Repeat("<table>" + Repeat("<tr>" + Repeat("<td>x", 10), 100) + "</table>", 20)},
        {"a table whose rows share a long span", "<table><tr><td rowspan=50>a" + Repeat("<tr><td>b", 50) + "</table>"},
        {"a long list", "<ol>" + Repeat("<li>item", 5000) + "</ol>"},
        {"many short lists", Repeat("<ul>" + Repeat("<li>item", 100) + "</ul>", 400)},
        {"a long program listing", "<pre>" + Repeat("int x = 1;\n", 40000) + "</pre>"},
        {"lines kept by a style, and the page's own lines beside them", "<div style=\"white-space: pre-wrap\">" +
                                                                            Repeat("int x = 1;\n", 20000) + "</div>\n" +
                                                                            Repeat("<p>text</p>\n", 20000)},
        {"a long paragraph", "<p>" + Repeat("some words in a row ", 4000)},
    };
    for (const auto& c : loose)
        EXPECT_FALSE(PageBeyondLimits(c.Page)) << c.Name << ": " << *PageBeyondLimits(c.Page);
}

TEST(PageBounds, PagesBeyondTheLimitsAreRefusedWithTheReason)
{
    // Spans count as the cells they cover: a hundred cells of colspan 5000 make 500,000.
    // Twenty-one tables of a thousand cells fail where twenty pass. Lists are not judged together
    // by a plain item count, as 26 lists of 1000 are refused while 400 lists of 100 pass.
    const struct {
        const char* Name;
        std::string Page;
        // A piece of the expected message, enough to show which limit spoke. The page over 2 MiB
        // is also one overlong word, so its case requires the length to be the reason given.
        const char* Reason;
    } cases[] = {
        {"nested tables", Repeat("<table><tr><td>", 3000), "tables nested more than 8 deep"},
        {"nested tables closed by an outer end tag",
         Repeat("<div>" + Repeat("<table><tr><td>", 5) + "</div>", 3) + Repeat("<table><tr><td>", 9),
         "tables nested more than 8 deep"},
        {"many tables adding up", Repeat("<table>" + Repeat("<tr>" + Repeat("<td>x", 10), 100) + "</table>", 21),
         "cells"},
        {"a long word", "<p>" + std::string(5000, 'x'), "a word longer than the 4096 bytes"},
        {"a long word across inline elements", "<p>" + Repeat("<b>xx</b>", 3000), "a word longer"},
        {"deep elements", Repeat("<span>", 300), "nested more than 256 deep"},
        {"too many elements", Repeat("<p>", 50001), "more than the 50000 elements"},
        {"too long", std::string((2 << 20) + 1, 'x'), "bytes long"},
        {"a wide grid", "<table>" + Repeat("<tr><td colspan=5000>x", 100) + "</table>", "cells"},
        {"a long span", "<table><tr><td rowspan=9000 colspan=20>x</table>", "cells"},
        {"a huge size attribute", "<img src=a.png width=900000>", "the size 900000"},
        {"a huge size in a style", "<div style='margin-left: -50000px'>x</div>", "the size 50000"},
        {"a huge font in a style element", "<style>p { font-size: 4000pt }</style><p>x", "font size of 4000"},
        {"a huge font shorthand", "<p style=\"font: bold 900px serif\">x", "font size of 900"},
        {"a huge font shorthand after its weight", "<p style=\"font: italic 400 900px/1.2 serif\">x",
         "font size of 900"},
        {"a huge font element", "<font size=500>x</font>", "font size of 500"},
        {"a huge relative font", "<p style=\"font-size: 20em\">x", "font size of 20em"},
        {"a huge font in per cent", "<p style=\"font-size: 1200%\">x", "font size of 1200%"},
        {"a huge line height", "<p style=\"line-height: 800px\">x", "line height of 800"},
        // "< x>" is an element to the renderer, and holds what follows it.
        {"stray markup nested deep", Repeat("< x>", 300), "nested more than 256 deep"},
        {"stray markup after blanks", Repeat("<\n\t x>", 300), "nested more than 256 deep"},
        {"a list too long", "<ul>" + Repeat("<li>x", 5001), "a list of more than the 5000 items"},
        {"list items outside any list", Repeat("<li>x", 5001), "a list of more than the 5000 items"},
        {"lists taking as long as a list too long", Repeat("<ol>" + Repeat("<li>x", 1000) + "</ol>", 26),
         "lists of more items"},
        {"lists nested inside each other", Repeat("<ul>" + Repeat("<li>x", 1000), 26), "lists of more items"},
        {"too many preformatted lines", "<pre>" + std::string(50001, '\n') + "</pre>", "more than the 50000 elements"},
        // Each line of text the renderer keeps is a paragraph of its own.
        {"lines kept by a style attribute",
         Repeat("<p style=\"white-space: pre\">" + std::string(30000, '\n') + "</p>", 2), "more than the 50000"},
        {"lines kept by a style sheet",
         "<style>.code { white-space:pre-line }</style>" + Repeat("<p class=code>" + std::string(30000, '\n'), 2),
         "more than the 50000"},
        {"a paragraph of many line breaks", "<p>" + Repeat("x<br>", 30000), "a paragraph"},
        {"a paragraph of many tall pictures", "<p>" + Repeat("<img src=a.png height=9000>", 500), "a paragraph"},
        {"a paragraph of much text", "<p>" + Repeat("word ", 30000), "a paragraph"},
    };
    for (const auto& c : cases) {
        const auto why = PageBeyondLimits(c.Page);
        // Stops the whole test at the first page let through, because the next line dereferences
        // the reason.
        ASSERT_TRUE(why) << c.Name;
        EXPECT_NE(why->find(c.Reason), std::string::npos) << c.Name << ": " << *why;
    }
    // Where: at the element, or the letter, that passes the limit.
    const std::string deep = "<p>x</p>\n" + Repeat("<span>", 257);
    // The first 256 spans are allowed, so the position is the start of the 257th, which is the
    // last one in the text.
    EXPECT_EQ(PageBeyond(deep)->At, deep.rfind("<span>"));
    const std::string word = "<p>" + std::string(5000, 'x');
    // Three bytes of tag and 4096 allowed letters come first, so the offset, counted from zero, is
    // that of the 4097th letter.
    EXPECT_EQ(PageBeyond(word)->At, 3 + 4096);
    EXPECT_TRUE(StyleSheetBeyondLimits("h1 { font-size: 1000px }"));
}

}  // namespace
}  // namespace Varnel::PageBounds
