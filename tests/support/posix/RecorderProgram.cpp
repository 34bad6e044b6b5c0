// Stands in for the viewer program: writes what it received into the folder
// named by RECORDER_DIR, one pair of files per start, so that a test can
// compare it byte for byte. Both are named by the start's time on the
// system's monotonic clock and its process id, so that their names sort in
// the order the starts ran. NAME.arg holds argv[1] exactly; NAME.info holds
// the argument count, argv[0] and the open descriptors, and appears last.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {
bool WriteFile(const std::string& path, const std::string& data)
{
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    ::close(fd);
    return written && ::rename(temporary.c_str(), path.c_str()) == 0;
}

std::string OpenDescriptors()
{
    std::string list;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir)
        return "?";
    const int own = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own)
            continue;
        list += std::string(list.empty() ? "" : " ") + entry->d_name;
    }
    ::closedir(dir);
    return list;
}

std::string StartName()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    char name[64];
    std::snprintf(name, sizeof name, "%010lld%09ld-%d", static_cast<long long>(now.tv_sec), now.tv_nsec,
                  static_cast<int>(::getpid()));
    return name;
}
}  // namespace

int main(int argc, char** argv)
{
    const std::string name = StartName();
    const char* dir = std::getenv("RECORDER_DIR");
    if (!dir)
        return 2;
    // Descriptors first: the files written below must not count.
    const std::string descriptors = OpenDescriptors();
    const std::string base = std::string(dir) + "/" + name;
    const std::string info = "argc " + std::to_string(argc) + "\nargv0 " + argv[0] + "\nfds " + descriptors + "\n";
    const bool ok = WriteFile(base + ".arg", argc > 1 ? argv[1] : "") && WriteFile(base + ".info", info);
    return ok ? 0 : 1;
}
