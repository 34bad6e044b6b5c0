// The navigation data of an opened help file.
#pragma once

#include "HelpNavigation.hpp"

#include <memory>

namespace Varnel::HelpFile {
class THelpFile;
}

namespace Brivex {

// A file without contents data shows its start page as the only entry; one
// without a keyword index or search index has an empty index and no search.
// The file outlives what this returns.
std::unique_ptr<IHelpNavigation> NavigationOf(const Varnel::HelpFile::THelpFile& file);

}  // namespace Brivex
