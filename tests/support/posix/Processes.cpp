/*
 * Counts this process's open descriptors and unreaped children by listing folders under /proc, so
 * it needs that file system mounted.
 */
#include "Processes.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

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
        // Process folders have names of digits alone.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // A process may vanish between the listing and this read.
        if (!std::getline(stat, line))
            continue;
        // pid (comm) state ppid ...; comm may hold blanks and parentheses.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        // For "7 (a) b) Z 12 ..." the last ')' is the one after b, leaving "Z 12 ...".
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == self && state == 'Z')
            ++zombies;
    }
    return zombies;
}

}  // namespace TestSupport
