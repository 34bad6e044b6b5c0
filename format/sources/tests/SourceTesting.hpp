// What the tests of the help sources read back from a source: its problems
// as varnel tells them, its entries, and its manifest as a help file has it.
#pragma once

#include "Varnel.Manifest.hpp"
#include "Varnel.Sources.hpp"

#include <string>
#include <vector>

namespace Varnel::Testing {

// "file:line: warning: ..." for each problem, in order.
std::vector<std::string> Problems(const Sources::TSource& source);
// Only the problems of one severity.
std::vector<std::string> Problems(const Sources::TSource& source, Checks::TSeverity severity);

// The entry's data; fails the test where there is no such entry.
std::string Data(const Sources::TSource& source, const std::string& name);
bool Has(const Sources::TSource& source, const std::string& name);

// The made manifest with its contents and index, as the checks read it.
Manifest::TManifest ManifestOf(const Sources::TSource& source);

// The contents as an outline, one entry a line: "A -> a.html" indented two
// blanks a level; the index as "keyword -> page, page".
std::string Outline(const std::vector<Manifest::TContentsEntry>& contents, int depth = 0);
std::string Outline(const std::vector<Manifest::TIndexEntry>& index, int depth = 0);

}  // namespace Varnel::Testing
