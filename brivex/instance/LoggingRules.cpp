#include "LoggingRules.hpp"

#include "StandardError.hpp"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace Brivex {

void PassOverLoggingRulesThatAreNotFiles(const char* program)
{
    constexpr const char* Variable = "QT_LOGGING_CONF";
    const char* path = std::getenv(Variable);
    struct stat st {};
    if (!path || *path == '\0' || ::stat(path, &st) != 0 || S_ISREG(st.st_mode))
        return;
    const char* kind = S_ISDIR(st.st_mode)    ? "a folder"
                       : S_ISFIFO(st.st_mode) ? "a FIFO"
                       : S_ISSOCK(st.st_mode) ? "a socket"
                                              : "a device";
    WriteErrorLine(program, std::string("The logging rules ") + path + " that " + Variable + " names are " + kind +
                                ", not a regular file: they are not read");
    // The toolkit would open it, and wait there; nor do the programs it starts need it.
    ::unsetenv(Variable);
}

}  // namespace Brivex
