// Locale-aware, case-insensitive comparison through the system's own.
#include "System.SysUtils.hpp"
#include "SystemError.hpp"

#include <windows.h>

#include <climits>

namespace System::SysUtils {

using System::Win32::Wide;

int AnsiCompareText(const String& a, const String& b)
{
    // The system call takes int lengths, so a longer size could turn negative in the casts below,
    // where -1 means NUL-terminated.
    if (a.size() > INT_MAX || b.size() > INT_MAX)
        throw Exception(u"Unable to compare strings longer than the system compares");
    const int result = ::CompareStringEx(LOCALE_NAME_USER_DEFAULT, NORM_IGNORECASE, Wide(a), static_cast<int>(a.size()),
                                         Wide(b), static_cast<int>(b.size()), nullptr, nullptr, 0);
    // Zero is failure, not equality; without this check it would come out as 0 - 2 = -2 and pass
    // for "less".
    if (result == 0)
        throw Exception(u"Unable to compare strings: " + System::Win32::SystemErrorText(::GetLastError()));
    // CSTR_LESS_THAN, CSTR_EQUAL and CSTR_GREATER_THAN are 1, 2 and 3.
    return result - CSTR_EQUAL;
}

}  // namespace System::SysUtils
