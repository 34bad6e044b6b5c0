#include "ProgramPaths.hpp"

#include "System.SysUtils.hpp"

#include <windows.h>

#include <string>

namespace VarnelHelpC {

String ProgramDirectory()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return System::SysUtils::ExtractFilePath(String(path.begin(), path.end()));
        }
        path.resize(path.size() * 2);
    }
}

bool IsAbsolutePath(const String& path)
{
    // C:\x and C:/x, and \\server\share; "C:x" and "\x" depend on the current
    // drive or its directory, so they count as relative.
    const auto delimiter = [](char16_t c) { return c == u'\\' || c == u'/'; };
    if (path.size() >= 3 && path[1] == u':' && delimiter(path[2]))
        return true;
    return path.size() >= 2 && delimiter(path[0]) && delimiter(path[1]);
}

}  // namespace VarnelHelpC
