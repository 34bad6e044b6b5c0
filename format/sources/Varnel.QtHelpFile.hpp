// A Qt help file (.qch), the SQLite database Qt's help generator writes: its
// files (each compressed with zlib behind its size), its contents (depth,
// page and title, one after the other) and its keywords, read as a Qt help
// project's would be. A file that is no such database, or whose data are
// damaged, is refused with what is wrong.
#pragma once

#include "Varnel.Sources.hpp"

namespace Varnel::QtHelpFile {

Sources::TSource Read(const std::string& path, const Pack::TProgress& progress);

}  // namespace Varnel::QtHelpFile
