/*
 * Counts what this process leaves behind by reading /proc, and wraps posix_spawn and waitpid for
 * starting and reaping children. A child from Spawn that has ended stays a zombie, and is counted
 * by CountZombieChildren, until WaitForExit collects its status.
 */
#include "ProcessSupport.hpp"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TestSupport {

int CountOpenDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count - 1;  // the iterator's own
}

int CountZombieChildren()
{
    const pid_t self = ::getpid();
    int zombies = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // A process can end between the directory listing and this read; its entry is then
        // skipped.
        if (!std::getline(stat, line))
            continue;
        // pid (comm) state ppid ...; comm may hold blanks and parentheses.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        char state = 0;
        pid_t parent = 0;
        // A line beginning "42 (a) b) Z 7" is cut after its last parenthesis, which gives state Z
        // and parent 7.
        rest >> state >> parent;
        if (parent == self && state == 'Z')
            ++zombies;
    }
    return zombies;
}

pid_t Spawn(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + program);
    return pid;
}

int WaitForExit(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        // An interrupted wait is resumed. Any other error, such as a child already reaped, gives
        // -1000, which lies outside the exit statuses and negated signal numbers.
        if (errno != EINTR)
            return -1000;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace TestSupport
