#include "ProgramPaths.hpp"

#include "System.SysUtils.hpp"

namespace VarnelHelpC {

String FromProgramDirectory(const String& path)
{
    if (path.empty() || IsAbsolutePath(path))
        return path;
    return ProgramDirectory() + path;
}

String DefaultViewerProgram()
{
    // Set by the build on systems where the viewer has a package of its own.
    const String installed = System::SysUtils::Utf16(VARNEL_HELP_INSTALLED_VIEWER);
    if (!installed.empty() && System::SysUtils::FileExists(installed))
        return installed;
    return ProgramDirectory() + u"Brivex.exe";
}

}  // namespace VarnelHelpC
