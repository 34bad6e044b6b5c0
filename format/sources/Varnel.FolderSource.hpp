// A folder of pages: the entries below it as they are, its Markdown pages
// turned into HTML; and, where it has no manifest, one made from its files
// and their headings (rules in format/FORMAT.md, "A folder without a
// manifest").
#pragma once

#include "Varnel.Sources.hpp"

namespace Varnel::FolderSource {

Sources::TSource Read(const std::string& path, const Pack::TProgress& progress);

}  // namespace Varnel::FolderSource
