// What a process has left open or unreaped, counted only where the test can
// name it: the C library and Qt open descriptors and start threads of their
// own, more of them on a machine with more processors. POSIX.
#pragma once

#include <string>
#include <sys/types.h>

namespace TestSupport {

// Open descriptors of this process.
int CountOpenDescriptors();
// Those of them that are process descriptors (pidfd_open's), as a reaper of
// this process holds one for each child until it has collected it.
int CountProcessDescriptors();
// Children of this process, running or ended and not reaped.
int CountChildren();
// Children of this process that ended and were not reaped.
int CountZombieChildren();
// Connections that `process` accepted on the local socket bound at `path`
// and still holds open.
int CountAcceptedConnections(pid_t process, const std::string& path);

}  // namespace TestSupport
