// File names and file existence on POSIX systems.
#include "System.Posix.hpp"
#include "System.SysUtils.hpp"

#include <fcntl.h>
#include <sys/stat.h>

namespace System::SysUtils {

// A view, so that it needs no construction and is never destroyed.
constinit const std::u16string_view PathDelimiters = u"/";
constinit const char16_t PathDelim = u'/';

bool FileExists(const String& path)
{
    const auto native = Utf8Exact(path);
    if (!native || native->empty() || native->find('\0') != std::string::npos)
        return false;
    struct stat st {};
    if (::lstat(native->c_str(), &st) != 0)
        return false;
    if (S_ISREG(st.st_mode))
        return true;
    if (!S_ISLNK(st.st_mode) || ::stat(native->c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // A link counts only when what it leads to can really be read.
    return static_cast<bool>(System::Posix::Open(native->c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK));
}

}  // namespace System::SysUtils
