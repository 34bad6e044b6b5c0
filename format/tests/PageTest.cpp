// What the page scan reads of a page (its text, anchors and references), and
// the style sheet links the viewer is given.
#include "Varnel.Page.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Varnel {
namespace {

// One small page sets what must be read beside look-alikes that must not: the links inside the
// script and the comment would raise the reference count above three.
TEST(Page, ReadsTextAnchorsAndReferences)
{
    const Page::TScan scan = Page::Scan(
        "<html><head><title>A &amp; B</title><link rel=\"StyleSheet\" href='s.css'><style>p{}</style></head>\n"
        "<body><h1 id=top>Head</h1><p>One&nbsp;two &#x263A; <a name=\"n\" href=\"b.html#x\">link</a></p>\n"
        "<script>var x = '<a href=\"no.html\">';</script><!-- <a href=\"no2.html\"> -->"
        "<section><img src=\"p.png\"></section>text</body></html>");
    EXPECT_EQ(scan.Title, "A & B");
    // The title comes first on its own line; tags and line breaks between words leave one blank,
    // while the no-break space stays as it is.
    EXPECT_EQ(scan.Text, "A & B\nHead One\u00a0two \u263a link text");
    EXPECT_EQ(scan.Anchors, (std::set<std::string>{"n", "top"}));
    // Asserted, since the checks below index the list.
    ASSERT_EQ(scan.References.size(), 3u);
    EXPECT_EQ(scan.References[0].Kind, Page::TReferenceKind::StyleSheet);
    EXPECT_EQ(scan.References[1].Target, "b.html#x");
    EXPECT_EQ(scan.References[1].Line, 2);
    EXPECT_EQ(scan.References[2].Kind, Page::TReferenceKind::Picture);
    ASSERT_EQ(scan.UnrenderedTags.size(), 2u);
    EXPECT_EQ(scan.UnrenderedTags[0].Name, "script");
    EXPECT_EQ(scan.UnrenderedTags[1].Name, "section");
    EXPECT_EQ(scan.UnrenderedTags[1].Line, 3);
}

// The type goes right after the tag name, before whatever blank follows, and only where a closed
// link tag names a style sheet and has no type; other text stays unchanged.
TEST(Page, StyleSheetLinksGetTheTypeTheViewerNeeds)
{
    const struct {
        const char* Html;
        const char* Shown;
    } cases[] = {
        {"<link rel=\"stylesheet\" href=\"s.css\">", "<link type=\"text/css\" rel=\"stylesheet\" href=\"s.css\">"},
        {"<LINK REL=StyleSheet HREF=s.css/>", "<LINK type=\"text/css\" REL=StyleSheet HREF=s.css/>"},
        {"<link rel=\"stylesheet\" type=\"text/css\" href=\"s.css\">",
         "<link rel=\"stylesheet\" type=\"text/css\" href=\"s.css\">"},
        {"<link rel=\"icon\" href=\"i.png\"><linkage>", "<link rel=\"icon\" href=\"i.png\"><linkage>"},
        {"a<link", "a<link"},
        {"<link\nrel='stylesheet'>x<link rel=stylesheet>",
         "<link type=\"text/css\"\nrel='stylesheet'>x<link type=\"text/css\" rel=stylesheet>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Page::WithStyleSheetType(c.Html), c.Shown) << c.Html;
}

}  // namespace
}  // namespace Varnel
