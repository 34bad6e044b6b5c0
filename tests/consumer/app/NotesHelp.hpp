// The help requests the Notes application makes without a window.
#pragma once

#include <string>

namespace NotesHelp {

// Asks the help system for the table of contents of the help file at `path`
// (UTF-8); the help system hands the request to the viewer that serves it.
// Failures are exceptions derived from std::runtime_error.
void ShowContents(const std::string& path);

}  // namespace NotesHelp
