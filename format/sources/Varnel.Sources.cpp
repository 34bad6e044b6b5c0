/*
 * Tells from a path what kind of source it is, then hands it to the reader of that kind. Read asks
 * KindOf first, so a path that is missing or of another kind ends in ESourceError before a reader
 * is called. The progress callback is passed through untouched.
 */
#include "Varnel.Sources.hpp"

#include "Varnel.FolderSource.hpp"
#include "Varnel.HtmlHelpProject.hpp"
#include "Varnel.Messages.hpp"
#include "Varnel.QtHelpFile.hpp"
#include "Varnel.QtHelpProject.hpp"

#include <algorithm>
#include <filesystem>

namespace Varnel::Sources {

TKind KindOf(const std::string& path)
{
    namespace fs = std::filesystem;
    // With an error code this call does not throw, so a missing path comes back as a status and
    // gets the message below.
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // Asked before the extension, so a folder named "notes.qhp" is still a folder.
    if (fs::is_directory(status))
        return TKind::Folder;
    if (!fs::exists(status))
        throw ESourceError("There is no source " + Messages::Quoted(path) + ": no such file or folder");
    std::string extension = fs::path(path).extension().string();
    // Folds A to Z alone, whatever the locale: "NOTES.QHP" counts as .qhp.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (extension == ".qhp")
        return TKind::QtHelpProject;
    if (extension == ".hhp")
        return TKind::HtmlHelpProject;
    if (extension == ".qch")
        return TKind::QtHelpFile;
    throw ESourceError("The source " + Messages::Quoted(path) +
                       " is none that varnel reads: a folder, a Qt help project (.qhp), an HTML Help project (.hhp) "
                       "or a Qt help file (.qch)");
}

TSource Read(const std::string& path, const Pack::TProgress& progress)
{
    switch (KindOf(path)) {
    case TKind::Folder:
        return FolderSource::Read(path, progress);
    case TKind::QtHelpProject:
        return QtHelpProject::Read(path, progress);
    case TKind::HtmlHelpProject:
        return HtmlHelpProject::Read(path, progress);
    case TKind::QtHelpFile:
        return QtHelpFile::Read(path, progress);
    }
    // Reached only by a value that is none of the enumerators, since each of those returns above.
    throw ESourceError("The source " + Messages::Quoted(path) + " is of no kind varnel reads");
}

}  // namespace Varnel::Sources
