#include "StandardError.hpp"

#include "BoundedText.hpp"

#include "System.Posix.hpp"

#include <climits>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace Brivex {

void WriteErrorLine(std::string_view program, std::string_view message) noexcept
try {
    // One line of at most PIPE_BUF bytes goes into a pipe in one piece, and
    // fits whenever the pipe reports room for writing.
    std::string line = BoundedText(std::string(program) + ": " + std::string(message), PIPE_BUF - 1) + "\n";
    if (System::Posix::ReadyNow(STDERR_FILENO, POLLOUT))
        System::Posix::WriteWithoutSignal(STDERR_FILENO, line.data(), line.size());
} catch (...) {
    // Out of memory for the line: nothing to say it with.
}

}  // namespace Brivex
