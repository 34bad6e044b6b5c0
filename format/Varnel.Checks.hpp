// The checks a help file passes before it ships, the same on a folder of
// sources and on a built file: the manifest, every address in it, every link,
// anchor, style sheet and picture in the pages, the entry names and sizes, the
// pages' encoding; and, as warnings, pages nothing leads to and HTML or CSS the
// viewer does not render.
#pragma once

#include "Varnel.Manifest.hpp"
#include "Varnel.Page.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Varnel::Checks {

// A note tells what was left out or chosen and fails nothing, not even with
// --strict.
enum class TSeverity { Warning, Error, Note };

struct TProblem {
    TSeverity Severity;
    std::string File;  // the entry, as named in the help file
    int Line;          // 0 where there is none
    std::string Message;
    // Problems of one kind, said once with their count where there are many
    // (a tag on every page, links into pages the documentation lacks); empty:
    // the kind is the message itself.
    std::string Kind = {};

    bool operator==(const TProblem&) const = default;
};

// "file:line: error: message" (no line part when there is no line; "warning",
// "note").
std::string Format(const TProblem& problem);

struct TEntry {
    std::string Name;
    std::string Data;
    // Why the entry could not be read (too large, not a regular file, ...);
    // then Data is empty and nothing else is checked of it.
    std::string Fault;
};

enum class TMode {
    Sources,  // a folder to pack: the search index is the tool's to build
    Built,    // a built file: its search index is checked too
};

struct TFindings {
    std::vector<TProblem> Problems;  // in the order found: entries, manifest, pages
    std::optional<Manifest::TManifest> Manifest;
    std::map<std::string, Page::TScan> Pages;  // every page that is valid UTF-8

    bool HasErrors() const;
};

// `entries` in any order; names as stored in the archive ("/" separates).
// `scanned`: pages a reader of sources has scanned already (Page::Scan of
// the entry's data), which are not scanned again.
TFindings Check(const std::vector<TEntry>& entries, TMode mode, std::map<std::string, Page::TScan> scanned = {});

// Pages read a few at a time, so that a folder or a file of many is not
// held at once (varnel pack, varnel check): a page entry without data is read
// when it is scanned, and handed on with its scan, whose text (and where its
// main text lies in it) is then dropped from the findings. At most a few
// pages a processor are held at once.
struct TPageStream {
    // Fills `data` with the page's bytes; returns why they cannot be read, or
    // empty. Called from several threads at once.
    std::function<std::string(const TEntry& entry, std::string& data)> Read;
    // Each page that is valid UTF-8, from several threads at once and in no
    // order; what it returns (if anything) is done on one thread, in the
    // order of names. May be left empty.
    std::function<std::function<void()>(const std::string& name, std::string_view data, const Page::TScan& scan)>
        Scanned;
};
// The checks with the pages streamed.
TFindings Check(const std::vector<TEntry>& entries, TMode mode, const TPageStream& pages);

// Whether an entry name stays inside the archive: relative, "/" separated,
// no empty, "." or ".." parts, no backslashes, no drive letters, no control
// characters. Returns why not, or empty.
std::string NameFault(const std::string& name);

// The search index of the checked pages, as varnel pack stores it, with the
// stems of the help file's language (the manifest's, if it has one).
std::string BuildSearchIndex(const std::map<std::string, Page::TScan>& pages, std::string_view language = {});

// Where a link in a page (or a url() in a style sheet) leads.
struct TTarget {
    bool External = false;  // http, https or mailto
    // Leaves the help file: Entry is then the path from its top, "../" first.
    bool Outside = false;
    std::string Entry;  // decoded, from the top of the help file
    std::string Place;
    std::string Fault;           // why it leads nowhere the viewer goes
    bool UnknownScheme = false;  // the fault is a scheme the viewer does not open
};
// The link `written` in the entry `from`, as the viewer follows it.
TTarget Resolve(const std::string& from, std::string_view written);

// A page is an entry the viewer shows as HTML.
bool IsPage(const std::string& name);

}  // namespace Varnel::Checks
