// What a help page says and where it points: one tolerant pass over its HTML,
// for the checks (links, anchors, style sheets, pictures, the tags and CSS the
// viewer renders) and for search (the page's text).
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Varnel::Page {

// Navigation: a <link> that is no style sheet ("next", "prev", "index",
// "icon" and the like), a hint for browsers that the viewer has no use for.
enum class TReferenceKind { Link, StyleSheet, Picture, Navigation, Other };

struct TReference {
    TReferenceKind Kind;
    std::string Target;  // as written, entities decoded
    int Line;
};

struct TTagUse {
    std::string Name;  // lower case
    int Line;
};

struct TStyle {
    std::string Css;  // a <style> block, or a style attribute's declarations
    int Line;
    bool Declarations;  // a style attribute: declarations without selectors
};

struct TScan {
    std::string Title;
    // The page as search sees it: the title, a line break, then the text of the
    // body with runs of white space made one blank. Snippets quote from it.
    std::string Text;
    // Where the page's main text lies in Text, its blocks (paragraphs,
    // headings, cells) as byte ranges in order: what a snippet quotes. The text of the first <main> element, or element
    // of role "main", else of the body; in either, less its navigation: <nav>, <aside> and <footer> elements, elements
    // of the roles navigation, banner, contentinfo, complementary and search, and elements whose class or id names a
    // part of navigation as documentation tools name them (a word of letters of it is nav, navbar, navigation,
    // navigationbar, navpath, navrow, breadcrumb, breadcrumbs, sidebar,
    // sphinxsidebar, toc, titlearea or footer). An element counts only
    // where its end tag may not be left out (a div, a list, a table; not a
    // paragraph or a list item), so that none runs on to the page's end.
    std::vector<std::pair<std::size_t, std::size_t>> MainText;
    std::set<std::string> Anchors;  // every id, and every name of an <a>
    std::string Language;           // the <html> element's lang (or xml:lang), as written; empty without
    std::vector<TReference> References;
    std::vector<TTagUse> UnrenderedTags;  // outside the subset the viewer renders
    std::vector<TStyle> Styles;
};

TScan Scan(std::string_view html);

// The page with `type="text/css"` added to each style sheet link that has no
// type: the viewer's rich-text engine ignores a style sheet linked without one,
// and the format allows leaving it out.
std::string WithStyleSheetType(std::string_view html);

// The tags the viewer renders (see format/FORMAT.md); lower case.
bool IsRenderedTag(std::string_view name);

}  // namespace Varnel::Page
