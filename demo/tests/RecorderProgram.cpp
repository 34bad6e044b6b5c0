// Stands in for the viewer program in tests: appends its one argument to the
// file named by PELLBROOK_RECORD_FILE as "<length in bytes>\n<argument>\n".
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char* argv[])
{
    const char* file = std::getenv("PELLBROOK_RECORD_FILE");
    if (argc != 2 || !file)
        return 2;
    const std::string record = std::to_string(std::strlen(argv[1])) + "\n" + argv[1] + "\n";
    const int fd = ::open(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return 1;
    // One write, so that the records of viewers started together never interleave.
    const bool written = ::write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
    ::close(fd);
    return written ? 0 : 1;
}
