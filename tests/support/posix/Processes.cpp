#include "Processes.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace TestSupport {

namespace {

namespace fs = std::filesystem;

// What each open descriptor of `process` refers to, as the system names it:
// a path, "socket:[INODE]", "anon_inode:[pidfd]". One closed meanwhile is
// left out.
std::vector<std::string> DescriptorTargets(const std::string& process)
{
    std::vector<std::string> targets;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + process + "/fd", error)) {
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (!error)
            targets.push_back(target.string());
    }
    return targets;
}

// The states of this process's children ('R', 'S', 'Z', ...).
std::vector<char> ChildStates()
{
    const pid_t self = ::getpid();
    std::vector<char> states;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // pid (comm) state ppid ...; comm may hold blanks and parentheses.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == self)
            states.push_back(state);
    }
    return states;
}

// The inodes of the connected local sockets bound at `path`: those a
// listener there accepted, which carry its address.
std::set<std::string> ConnectionsAt(const std::string& path)
{
    constexpr const char* Connected = "03";
    std::set<std::string> inodes;
    std::ifstream table("/proc/net/unix");
    std::string line;
    std::getline(table, line);  // "Num RefCount Protocol Flags Type St Inode Path"
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string number, references, protocol, flags, type, state, inode, bound;
        fields >> number >> references >> protocol >> flags >> type >> state >> inode;
        std::getline(fields >> std::ws, bound);
        if (state == Connected && bound == path)
            inodes.insert(inode);
    }
    return inodes;
}

}  // namespace

int CountOpenDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count - 1;  // the iterator's own
}

int CountProcessDescriptors()
{
    const auto targets = DescriptorTargets("self");
    return static_cast<int>(std::ranges::count(targets, std::string("anon_inode:[pidfd]")));
}

int CountChildren() { return static_cast<int>(ChildStates().size()); }

int CountZombieChildren() { return static_cast<int>(std::ranges::count(ChildStates(), 'Z')); }

int CountAcceptedConnections(pid_t process, const std::string& path)
{
    const std::set<std::string> connections = ConnectionsAt(path);
    int held = 0;
    for (const std::string& target : DescriptorTargets(std::to_string(process)))
        if (target.starts_with("socket:[") && target.ends_with(']') &&
            connections.contains(target.substr(8, target.size() - 9)))
            ++held;
    return held;
}

}  // namespace TestSupport
