// What varnel pack takes a help file from: a folder of pages (with its
// manifest, or one made from its files and headings; Markdown pages turned
// into HTML), a Qt help project (.qhp), an HTML Help project (.hhp, with its
// contents and index sitemaps and its context map), or a Qt help file
// (.qch). Each becomes the entries a folder with its manifest would hold, so
// that the same checks and the same writer make the help file.
#pragma once

#include "Varnel.Checks.hpp"
#include "Varnel.Pack.hpp"
#include "Varnel.Page.hpp"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Varnel::Sources {

// A source that cannot be read at all: no such file, a kind varnel does not
// read. Faults inside a source are problems of TSource instead.
class ESourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TKind { Folder, QtHelpProject, HtmlHelpProject, QtHelpFile };

// By what `path` is: a folder, or a file by its extension. Raises ESourceError.
TKind KindOf(const std::string& path);

struct TSource {
    TKind Kind = TKind::Folder;
    // What stands before each problem's file when it is told: "DIR/" (the
    // folder, or the project file's), or "FILE.qch: ".
    std::string Prefix;
    std::vector<Checks::TEntry> Entries;
    // The pages scanned already, for Checks::Check.
    std::map<std::string, Page::TScan> Scans;
    // Faults in reading it, each with its file and line: an error writes
    // nothing; warnings (a file the project names that is missing, a keyword
    // that leads nowhere, left out) and notes (what a help file has no place
    // for) are told.
    std::vector<Checks::TProblem> Problems;
    // Every file read, so that a build packs again when one changes.
    std::vector<std::string> Inputs;
    // Where the language the made manifest declares came from ("the project
    // file's Language=0x407"); empty where the manifest is the author's or
    // declares none.
    std::string LanguageFrom;
};

TSource Read(const std::string& path, const Pack::TProgress& progress = {});

}  // namespace Varnel::Sources
