// Starting a program on Windows: the shell's "open" of the program file.
#include "System.Process.hpp"
#include "SystemError.hpp"

#include <windows.h>

#include <shellapi.h>

namespace System::Process {

using System::Win32::SystemErrorText;
using System::Win32::Wide;

namespace {

// The shell answers with one of its own codes, some of which are not Win32
// error codes, so its documented meanings are spelled out here.
String ShellReason(INT_PTR code)
{
    switch (code) {
    case 0:
    case SE_ERR_OOM:
        return u"Not enough memory to start the program";
    case SE_ERR_FNF:
        return u"The program file was not found";
    case SE_ERR_PNF:
        return u"The path to the program file was not found";
    case SE_ERR_ACCESSDENIED:
        return u"Access to the program file was denied";
    case ERROR_BAD_FORMAT:
        return u"The program file is not a valid program";
    case SE_ERR_SHARE:
        return u"A sharing violation occurred";
    case SE_ERR_ASSOCINCOMPLETE:
        return u"The file name association is incomplete or invalid";
    case SE_ERR_DDETIMEOUT:
    case SE_ERR_DDEFAIL:
    case SE_ERR_DDEBUSY:
        return u"The DDE transaction failed";
    case SE_ERR_NOASSOC:
        return u"No program is associated with the file";
    case SE_ERR_DLLNOTFOUND:
        return u"A library the program needs was not found";
    default:
        return SystemErrorText(static_cast<unsigned long>(code));
    }
}

// The shell searches for a relative program file (the caller's program
// directory first, then the system directories and PATH), which could start
// another program than the one found at that path. A full path is never
// searched for.
std::optional<String> FullPath(const String& program, String& full)
{
    const DWORD needed = ::GetFullPathNameW(Wide(program), 0, nullptr, nullptr);
    if (needed == 0)
        return SystemErrorText(::GetLastError());
    full.resize(needed);
    const DWORD length = ::GetFullPathNameW(Wide(program), needed, reinterpret_cast<wchar_t*>(full.data()), nullptr);
    if (length == 0 || length >= needed)
        return SystemErrorText(length == 0 ? ::GetLastError() : ERROR_INSUFFICIENT_BUFFER);
    full.resize(length);
    return std::nullopt;
}

}  // namespace

// The shell's start gives no process handle to watch, so `running` is left empty.
std::optional<String> StartProgramOnSystem(const String& program, const String& parameters, TRunning&)
{
    if (program.find(u'\0') != String::npos)
        return u"the program path holds a NUL character, which a command line cannot carry";
    if (parameters.find(u'\0') != String::npos)
        return u"the parameter string holds a NUL character, which a command line cannot carry";
    if (program.empty())
        return ShellReason(SE_ERR_FNF);
    String full;
    if (auto refused = FullPath(program, full))
        return refused;
    // The shell starts the program without letting it inherit our handles and
    // keeps no process handle for us, so nothing is left to reap.
    const auto result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", Wide(full), Wide(parameters), L"", SW_SHOWNORMAL));
    if (result > 32)
        return std::nullopt;
    return ShellReason(result);
}

}  // namespace System::Process
