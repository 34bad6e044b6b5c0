// The presence object on Windows: a named section backed by the paging file,
// in the session's own kernel namespace. The kernel removes it with its last
// handle, so a holder that crashes or is killed stops counting at once.
#include "System.Presence.hpp"
#include "SystemError.hpp"

#include <windows.h>

namespace System::Presence {

using System::SysUtils::Utf8;
using System::Win32::SystemErrorText;
using System::Win32::Wide;

namespace {

// Creates the section or opens the one that exists; the caller tells the two
// apart by ERROR_ALREADY_EXISTS. No security attributes: the handle is not
// inherited by programs we start.
HANDLE CreateOrOpenSection(const String& name)
{
    // Never mapped here: only whether it already existed counts.
    return ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_EXECUTE_READWRITE, 0, 6028, Wide(name));
}

}  // namespace

bool IsUsableName(const String& name) noexcept
{
    // A backslash would reach into another kernel namespace ("Global\...").
    return !name.empty() && name.size() <= MAX_PATH &&
           name.find_first_of(std::u16string_view(u"\\\0", 2)) == String::npos;
}

bool Exists(const String& name) noexcept
{
    if (!IsUsableName(name))
        return false;
    const HANDLE section = CreateOrOpenSection(name);
    if (!section)
        return false;
    const bool existed = ::GetLastError() == ERROR_ALREADY_EXISTS;
    // When the probe created the section, this removes it again.
    ::CloseHandle(section);
    return existed;
}

std::string UserRuntimeDirectory()
{
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH)
        throw EPresenceError(u"Unable to find the user's temporary directory: " +
                             SystemErrorText(length == 0 ? ::GetLastError() : ERROR_INSUFFICIENT_BUFFER));
    String path(reinterpret_cast<const char16_t*>(buffer), length);
    if (!::CreateDirectoryW(buffer, nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        throw EPresenceError(u"Unable to use the temporary directory \"" + path + u"\": " +
                             SystemErrorText(::GetLastError()));
    if (path.size() > 3 && path.back() == u'\\')
        path.pop_back();
    return Utf8(path);
}

std::unique_ptr<THold> THold::TryAcquire(const String& name)
{
    if (!IsUsableName(name))
        throw EPresenceError(u"Unable to hold the presence object \"" + name + u"\": not a usable object name");
    const HANDLE section = CreateOrOpenSection(name);
    if (!section)
        throw EPresenceError(u"Unable to hold the presence object \"" + name + u"\": " +
                             SystemErrorText(::GetLastError()));
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        ::CloseHandle(section);
        return nullptr;
    }
    return std::unique_ptr<THold>(new THold(reinterpret_cast<NativeInt>(section)));
}

THold::~THold() { ::CloseHandle(reinterpret_cast<HANDLE>(FHandle)); }

// The kernel removes the section with its last handle.
void THold::Remove() noexcept {}

}  // namespace System::Presence
