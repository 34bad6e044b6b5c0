// Starting another program: the stand-in for the shell's "open" of a program file.
#pragma once

#include "System.hpp"

#include <functional>
#include <optional>

namespace System::Process {

// Whether a program that StartProgram started still runs: true until it has
// ended and this process has collected it. Empty where the system gives
// nothing to watch.
using TRunning = std::function<bool()>;

// Starts the program file at `program` (relative to the current directory when
// relative; never searched for, never through a shell) with `parameters` as its
// one argument, unchanged. It inherits the current directory and environment and
// gets only the standard descriptors. Does not wait for it, and leaves no zombie.
// Returns the system's reason when the program could not be started; otherwise
// sets `running`, when given, to ask later whether the program still runs.
std::optional<String> StartProgram(const String& program, const String& parameters, TRunning* running = nullptr);

// What StartProgram does; tests install a recorder in place of the system's start.
using TProgramStarter =
    std::function<std::optional<String>(const String& program, const String& parameters, TRunning& running)>;

// Installs `starter` and returns the one it replaces; an empty starter restores
// the system's own.
TProgramStarter SetProgramStarter(TProgramStarter starter);

}  // namespace System::Process
