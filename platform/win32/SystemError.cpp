/*
 * Has the system allocate the message, copies it into a String, frees the block and trims the
 * copy, so that callers can append it to a sentence of their own.
 */
#include "SystemError.hpp"

#include "System.SysUtils.hpp"

#include <windows.h>

#include <string>

namespace System::Win32 {

String SystemErrorText(unsigned long error)
{
    wchar_t* buffer = nullptr;
    // No arguments are passed, so inserts such as %1 must stay unexpanded.
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    String text;
    if (length != 0 && buffer)
        text.assign(reinterpret_cast<const char16_t*>(buffer), length);
    ::LocalFree(buffer);
    while (!text.empty() &&
           (text.back() == u'\n' || text.back() == u'\r' || text.back() == u'.' || text.back() == u' '))
        text.pop_back();
    // Also reached when trimming has removed the whole message.
    if (text.empty())
        text = u"error " + System::SysUtils::Utf16(std::to_string(error));
    return text;
}

}  // namespace System::Win32
