#include "ProgramPaths.hpp"

#include "System.SysUtils.hpp"

#include <string>
#include <unistd.h>

namespace VarnelHelpC {

String ProgramDirectory()
{
    // The link names the file the program was started from, links to it
    // resolved, so a link in a bin directory still finds the files beside the
    // real program.
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length <= 0)
            return {};
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return System::SysUtils::ExtractFilePath(System::SysUtils::Utf16(path));
        }
        path.resize(path.size() * 2);
    }
}

bool IsAbsolutePath(const String& path) { return !path.empty() && path[0] == u'/'; }

}  // namespace VarnelHelpC
