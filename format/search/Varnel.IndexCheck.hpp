// Every part of a search index checked at once, as the authoring tool's check
// does: a query checks only what it reads.
#pragma once

#include "Varnel.IndexReader.hpp"

namespace Varnel::IndexCheck {

// Raises ESearchIndexError naming the first fault.
void CheckAll(const IndexReader::TIndexReader& index);

}  // namespace Varnel::IndexCheck
