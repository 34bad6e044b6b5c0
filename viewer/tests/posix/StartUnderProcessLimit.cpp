// Starts a program several times as another user whose process limit
// (RLIMIT_NPROC) leaves room for few processes and threads, then reports
// whether any child was left unreaped. Run as root.
// Usage: StartUnderProcessLimit UID LIMIT PROGRAM STARTS
// Prints "started S refused R zombies Z" and exits 0 when no zombie is left.
#include "System.Process.hpp"
#include "System.SysUtils.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

enum class TChildren { None, Running, Zombie };

TChildren Children()
{
    siginfo_t info{};
    if (::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return TChildren::None;
    return info.si_pid != 0 ? TChildren::Zombie : TChildren::Running;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    const auto user = static_cast<uid_t>(std::atol(argv[1]));
    const auto limit = static_cast<rlim_t>(std::atol(argv[2]));
    if (::setresgid(user, user, user) != 0 || ::setresuid(user, user, user) != 0)
        return 3;
    const rlimit few{limit, limit};
    if (::setrlimit(RLIMIT_NPROC, &few) != 0)
        return 3;
    int started = 0, refused = 0;
    for (int i = std::atoi(argv[4]); i > 0; --i)
        (System::Process::StartProgram(System::SysUtils::Utf16(argv[3]), u"x") ? refused : started)++;
    // Whatever was started ends at once; its reaper has this long to wait for it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (Children() != TChildren::None && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool zombie = Children() == TChildren::Zombie;
    std::printf("started %d refused %d zombies %d\n", started, refused, zombie ? 1 : 0);
    std::fflush(stdout);
    ::_exit(zombie ? 1 : 0);  // no exit handlers: a sanitizer's would need a thread the limit denies
}
