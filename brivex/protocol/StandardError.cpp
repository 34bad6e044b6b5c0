#include "StandardError.hpp"

#include "BoundedText.hpp"

#include <cerrno>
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
    int polled;
    while ((polled = ::poll(&ready, 1, 0)) < 0 && errno == EINTR) {
    }
    if (polled != 1 || (ready.revents & POLLOUT) == 0)
        return;
    while (::write(STDERR_FILENO, line.data(), line.size()) < 0 && errno == EINTR) {
    }
}

}  // namespace Brivex
