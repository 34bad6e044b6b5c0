// The bounded pass every page makes before it reaches the renderer, and the
// one rule `varnel pack` and `varnel check` apply to the pages they are given.
// The renderer holds a page's whole structure in memory, recurses into nested
// tables, lays a table out as a full grid of cells, walks up every element's
// ancestors for each one opened inside them, numbers a list's items in time
// that grows with the square of their count, breaks a long word in time that
// grows with the square of its length, never ends laying out a line that
// reaches past 8,388,607 pixels (its largest coordinate), and draws text and
// pictures at any size a page names; a small hostile page can make any of
// these exhaust the stack, the memory or the time the window has. The limits
// keep the slowest page within them to a second of layout
// (bench/PageLayoutBench.cpp), and one paragraph short of that coordinate;
// a whole page's height they do not bound (many paragraphs of the largest
// text, or of tall pictures, can still reach it). The pass reads the page
// once, in time and memory linear in its size, and refuses one that goes
// beyond what a help page needs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Varnel::PageBounds {

// The narrowest the window lays a page out, in pixels; narrower, the page
// scrolls sideways instead: a paragraph's height is bounded only where its
// lines are.
constexpr int NarrowestLayout = 480;

struct TPageLimits {
    std::size_t Bytes = 2 << 20;  // of the page, its own style sheets included
    // Tags in the page; a line of text kept as written (<pre>, white-space:
    // pre, pre-wrap or pre-line) counts as one.
    std::size_t Elements = 50000;
    std::size_t Depth = 256;         // elements open inside one another
    std::size_t TableDepth = 8;      // tables inside tables
    std::size_t TableCells = 20000;  // rows times columns of all tables, spans included
    // Items in one list; and their counts' squares, added up over all lists,
    // at most this one squared (a list of 5,000 items, or 25 of 1,000).
    std::size_t ListItems = 5000;
    std::size_t Word = 4096;  // bytes of text with no place to break a line
    double Length = 10000;    // any size, position or count in an attribute or style
    // In any unit, a line height too: as large as the reader's own largest
    // text (48 points, zoomed two and a half times).
    double FontSize = 160;
    // How tall one paragraph may grow, at NarrowestLayout and text of
    // FontSize: half of the renderer's largest coordinate.
    double ParagraphHeight = 4'000'000;
};

// Why the page is beyond the limits: in words for the reader, and where in
// the page (a byte offset) it passes them.
struct TBeyond {
    std::string Why;
    std::size_t At = 0;
};

// Why the page (HTML, in UTF-8) is beyond the limits; none when it may be shown.
std::optional<TBeyond> PageBeyond(std::string_view html, const TPageLimits& limits = {});
// The reason alone.
std::optional<std::string> PageBeyondLimits(std::string_view html, const TPageLimits& limits = {});

// The same for a style sheet a page links to.
std::optional<std::string> StyleSheetBeyondLimits(std::string_view css, const TPageLimits& limits = {});

}  // namespace Varnel::PageBounds
