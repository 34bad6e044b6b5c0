// Processes for the POSIX tests: starting and waiting, and counting what a
// process leaves open or unreaped.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace TestSupport {

// Open descriptors of this process.
int CountOpenDescriptors();
// Children of this process that ended and were not reaped.
int CountZombieChildren();

// Starts `program` with `args` (argv[0] is the program) and returns its pid.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args);
// Waits for the child and returns its exit status, or -signal.
int WaitForExit(pid_t pid);

}  // namespace TestSupport
