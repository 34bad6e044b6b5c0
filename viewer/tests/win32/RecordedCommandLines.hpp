// What the Windows recorder program wrote: one command line per start.
#pragma once

#include "System.hpp"

#include <filesystem>
#include <vector>

namespace TestSupport {

// Puts this test program into a job object of its own, which every program it
// starts from then on joins, and the programs those start too. Call before the
// first start: a test can then wait for all of them to end.
void WatchStartedPrograms();

// Waits until every program started since WatchStartedPrograms has ended: a
// recorder's record is complete only when the recorder is gone, and its program
// file can be removed only then. Throws when they run on past a minute.
void WaitForStartedPrograms();

// The command lines recorded in `dir`, in no particular order, read once every
// started program has ended.
std::vector<System::String> RecordedCommandLines(const std::filesystem::path& dir);

}  // namespace TestSupport
