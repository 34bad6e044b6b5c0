// What this process has left open or unreaped. POSIX.
#pragma once

namespace TestSupport {

// Open descriptors of this process.
int CountOpenDescriptors();
// Children of this process that ended and were not reaped.
int CountZombieChildren();

}  // namespace TestSupport
