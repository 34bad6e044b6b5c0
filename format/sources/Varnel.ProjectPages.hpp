// The files a project lists, read into a source as entries, and the pages
// among them turned into UTF-8 from the code page they declare (or the
// project's), scanned once for the checks and for the project's addresses.
#pragma once

#include "Varnel.Draft.hpp"
#include "Varnel.SourceFiles.hpp"
#include "Varnel.Sources.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Varnel::ProjectPages {

// A project file the user named, read within `limit`: where it is, its name
// as the problems say it, and its bytes. Sets the source's kind and prefix and
// counts the file among its inputs; raises Sources::ESourceError, naming it
// `what` ("the Qt help project"), where it cannot be read.
struct TProject {
    std::filesystem::path Path;
    std::string File;
    std::string Bytes;
};
TProject OpenProject(Sources::TSource& source, Sources::TKind kind, const std::string& path, const char* what,
                     std::uint64_t limit);

struct TListed {
    std::string Written;  // as the project names it
    Draft::TOrigin Origin;
    bool Quiet = false;  // named only in passing: left out unsaid where it is missing
};

// How the pages' own references count.
enum class TFollow {
    No,      // only what the project lists is packed (Qt help projects)
    Inside,  // style sheets, pictures and pages the pages name inside the folder are packed too (HTML Help)
};

// Reads each listed file below `folder` into `source`, and scans each page:
// a name leading out of the folder is an error, a file that is missing or
// cannot be read a warning (it is left out, as help generators do). Pages
// whose <meta> declares no code page are taken to be in `charset`.
void AddFiles(Sources::TSource& source, const SourceFiles::TFolder& folder, std::vector<TListed> files,
              std::string_view charset, TFollow follow, const Pack::TProgress& progress);

// A page's bytes as UTF-8, declared so: from the code page its <meta> gives,
// or else `charset`. A byte the code page does not define is an error with
// its line.
void ToUtf8(Sources::TSource& source, Checks::TEntry& page, std::string_view charset);

// Scans the source's pages, then settles the draft against them and writes
// its manifest into the source.
void Finish(Sources::TSource& source, Draft::TDraft& draft);

// A page address a project gives (`page`, `page#place`, from its folder),
// made one from the top of the help file; empty, with a warning, for one
// that leads out of the folder.
Draft::TAddress Address(Sources::TSource& source, std::string_view written, const Draft::TOrigin& origin,
                        const std::string& what);

// Adds a problem to the source.
void Tell(Sources::TSource& source, Checks::TSeverity severity, const Draft::TOrigin& origin, std::string message,
          std::string kind = {});

}  // namespace Varnel::ProjectPages
