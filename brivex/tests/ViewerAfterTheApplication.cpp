// The viewer program as it would start on a machine slow enough: only once
// the application that started it (ASKING_APPLICATION_PID) has ended. Then it
// becomes the real one, keeping its own name and process.
#include <cerrno>
#include <cstdlib>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

int main(int, char** argv)
{
    if (const char* application = std::getenv("ASKING_APPLICATION_PID")) {
        // None when it has ended already.
        const int ended = static_cast<int>(::syscall(SYS_pidfd_open, std::atoi(application), 0));
        if (ended >= 0) {
            pollfd watch{ended, POLLIN, 0};
            while (::poll(&watch, 1, -1) < 0 && errno == EINTR) {
            }
            ::close(ended);
        }
    }
    ::execv(BRIVEX_PROGRAM, argv);
    return 127;
}
