// The navigation data of an opened help file.
#pragma once

#include "HelpArchive.hpp"
#include "HelpNavigation.hpp"

#include <memory>

namespace Brivex {

// A file without contents data shows its start page as the only entry; one
// without a keyword index or search index has an empty index and no search.
std::unique_ptr<IHelpNavigation> NavigationOf(const THelpArchive& archive);

}  // namespace Brivex
