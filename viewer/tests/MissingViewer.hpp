// The check that a viewer path which leads to no file raises, every time, until
// a file is put in its place.
#pragma once

#include "TestSupport.hpp"

namespace TestSupport {

struct TMissingViewerCase {
    const char* Name;
    // Makes the viewer path inside dir and returns it.
    String (*Make)(const TTempDir& dir);
};

void ExpectRaisesUntilTheViewerIsInPlace(const TMissingViewerCase& c);

}  // namespace TestSupport
