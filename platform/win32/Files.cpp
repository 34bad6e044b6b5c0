// File names and file existence on Windows.
#include "System.SysUtils.hpp"
#include "SystemError.hpp"

#include <windows.h>

namespace System::SysUtils {

using System::Win32::Wide;

// A drive letter ends with a colon: "C:Brivex.exe" names Brivex.exe on drive C.
// A view, so that it needs no construction and is never destroyed.
constinit const std::u16string_view PathDelimiters = u"\\:";
constinit const char16_t PathDelim = u'\\';

bool FileExists(const String& path)
{
    if (path.empty() || path.find(u'\0') != String::npos)
        return false;
    const DWORD attributes = ::GetFileAttributesW(Wide(path));
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return true;
    // A link counts only when what it leads to is a file that can really be read.
    const HANDLE file = ::CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool isFile = ::GetFileInformationByHandle(file, &information) != 0 &&
                        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    ::CloseHandle(file);
    return isFile;
}

}  // namespace System::SysUtils
