// The manifest of a help file made from a project file, while it is made:
// every title and address remembers the line of the project that gave it, so
// that an address that leads nowhere is told there, and is mended or left
// out (never kept to fail the checks) before the manifest is written.
#pragma once

#include "Varnel.Checks.hpp"
#include "Varnel.Page.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Varnel::Draft {

struct TOrigin {
    std::string File;  // as the problems name it
    int Line = 0;
};

struct TAddress {
    std::string Address;  // page, or page#place, from the top of the help file
    TOrigin Origin;
};

struct TContents {
    std::string Title;
    TAddress Page;  // Address empty for a heading
    std::vector<TContents> Children;
};

struct TKeyword {
    std::string Keyword;
    TOrigin Origin;
    std::vector<TAddress> Pages;
    std::vector<TKeyword> Sub;
};

// A project gives a help file this many contents entries and keywords at
// most, far above any documentation set's (Qt's largest module has 10,000
// keywords), so that a hostile or broken one costs bounded time and memory.
constexpr std::size_t MaxContents = 100'000;
constexpr std::size_t MaxKeywords = 500'000;

struct TDraft {
    std::string Title;
    TAddress Start;  // empty: the first page of the contents, else the first page
    std::string Language;
    std::map<std::int32_t, TAddress> Contexts;
    std::vector<TContents> Contents;
    std::vector<TKeyword> Index;
};

// Mends the draft against the pages the help file holds (`entries`, with
// `scans` of its pages): an address whose anchor the page lacks leads to the
// page, one whose page is missing is left out (a contents entry with children
// stays as their heading), each said as a warning where the project gave it;
// a keyword with no page left is left out. Declares the help files that
// links leaving this one lead into ("../qtcore/..." into "qtcore.varnel").
// Then writes the manifest: varnel.json, varnel-contents.json and
// varnel-index.json, added to `entries`. Raises Sources::ESourceError when
// there is no page to start on.
void Settle(TDraft& draft, std::vector<Checks::TEntry>& entries, const std::map<std::string, Page::TScan>& scans,
            std::vector<Checks::TProblem>& problems);

// A keyword given twice at one level is one keyword with the pages of both.
void MergeKeywords(std::vector<TKeyword>& keywords);

}  // namespace Varnel::Draft
