// Writes help files for tests: a ZIP archive of named entries.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Brivex::Testing {

using TEntries = std::vector<std::pair<std::string, std::string>>;

// Raises std::runtime_error when the archive cannot be written.
void WriteArchive(const std::string& path, const TEntries& entries);

// A manifest and pages that make a valid help file titled `title`.
TEntries ValidHelp(const std::string& title);

}  // namespace Brivex::Testing
