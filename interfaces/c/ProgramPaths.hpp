// Paths as a program's user means them: relative to the program's own
// directory, not the working directory, which a program started from a menu
// or a file manager does not choose.
#pragma once

#include "System.hpp"

namespace VarnelHelpC {

using System::String;

// The directory of the running program's file, with its delimiter at the end;
// empty when the system does not say.
String ProgramDirectory();

// Whether `path` names the same file from every working directory.
bool IsAbsolutePath(const String& path);

// `path` as the program's user means it: an absolute path as it stands, a
// relative one below the program's directory.
String FromProgramDirectory(const String& path);

// The viewer program a handle starts with: the installed viewer where it is
// there, else Brivex.exe in the program's directory.
String DefaultViewerProgram();

}  // namespace VarnelHelpC
