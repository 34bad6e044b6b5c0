// Help sources for the format's and the authoring tool's tests, written into
// a test's temporary folder.
#pragma once

#include "TempDir.hpp"

namespace Varnel::Testing {

using TestSupport::TFiles;

// A small help folder that passes every check: a start page, a page with an
// anchor, a picture and external links, a style sheet, contents, an index and
// a context; its manifest of `version` (2 or later).
TFiles CleanHelp(int version = 2);

// `base` with `changes` applied.
TFiles With(TFiles base, const TFiles& changes);

}  // namespace Varnel::Testing
