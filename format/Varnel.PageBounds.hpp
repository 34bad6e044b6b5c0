// The bounded pass every page makes before it reaches the renderer. The
// renderer holds a page's whole structure in memory, recurses into nested
// tables, lays a table out as a full grid of cells, breaks a long word in
// time that grows with the square of its length, and draws text and pictures
// at any size a page names; a small hostile page can make any of these
// exhaust the stack, the memory or the time the window has. The limits keep
// the slowest page within them to a few seconds of layout. The pass
// reads the page once, in time and memory linear in its size, and refuses
// one that goes beyond what a help page needs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Varnel::PageBounds {

struct TPageLimits {
    std::size_t Bytes = 2 << 20;     // of the page, its own style sheets included
    std::size_t Elements = 50000;    // tags in the page
    std::size_t Depth = 256;         // elements open inside one another
    std::size_t TableDepth = 8;      // tables inside tables
    std::size_t TableCells = 20000;  // rows times columns of all tables, spans included
    std::size_t Word = 4096;         // bytes of text with no place to break a line
    double Length = 10000;           // any size, position or count in an attribute or style
    double FontSize = 400;           // in any unit
};

// Why the page (HTML, in UTF-8) is beyond the limits, in words for the
// reader; none when it may be shown.
std::optional<std::string> PageBeyondLimits(std::string_view html, const TPageLimits& limits = {});

// The same for a style sheet a page links to.
std::optional<std::string> StyleSheetBeyondLimits(std::string_view css, const TPageLimits& limits = {});

}  // namespace Varnel::PageBounds
