#include "StandardError.hpp"

#include "BoundedText.hpp"

#include "System.Posix.hpp"

#include <climits>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace Brivex {

void WriteErrorLine(std::string_view program, std::string_view message)
{
    // One line of at most PIPE_BUF bytes goes into a pipe in one piece, and
    // fits whenever the pipe reports room for writing.
    std::string line = BoundedText(std::string(program) + ": " + std::string(message), PIPE_BUF - 1) + "\n";
    pollfd ready{STDERR_FILENO, POLLOUT, 0};
    const int polled = System::Posix::RetryInterrupted([&] { return ::poll(&ready, 1, 0); });
    if (polled != 1 || (ready.revents & POLLOUT) == 0)
        return;
    System::Posix::RetryInterrupted([&] { return ::write(STDERR_FILENO, line.data(), line.size()); });
}

}  // namespace Brivex
