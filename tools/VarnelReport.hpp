// How varnel tells the problems it found: each error on a line of its own,
// each kind of warning and note once, where it is first met, with how many
// more there are (a tag on every page of a documentation set would
// otherwise bury what matters).
#pragma once

#include "Varnel.Checks.hpp"

#include <string>
#include <vector>

namespace Varnel::Report {

// Writes the problems to standard error, `prefix` before each file, and a
// count of the errors and warnings. Returns whether they fail the command:
// an error, or with `strict` a warning. `every`: each warning on its own line.
bool Tell(const std::vector<Checks::TProblem>& problems, const std::string& prefix, bool strict, bool every);

}  // namespace Varnel::Report
