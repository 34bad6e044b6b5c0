// Stands in for the viewer program showing help on Windows: keeps the named
// section of the given name open until its standard input closes, as the viewer
// program does, without the platform layer under test. Usage: PresenceHolder NAME
// Prints "held" once it holds the section, "busy" when it already existed, or
// the error code.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>

int main()
{
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (!argv || argc < 2)
        return 2;
    const HANDLE section = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_EXECUTE_READWRITE, 0, 6028,
                                                argv[1]);
    const DWORD error = ::GetLastError();
    if (!section)
        std::printf("error %lu\n", error);
    else
        std::printf(error == ERROR_ALREADY_EXISTS ? "busy\n" : "held\n");
    std::fflush(stdout);
    char buffer[64];
    DWORD read = 0;
    while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, nullptr) && read > 0) {
    }
    return 0;
}
