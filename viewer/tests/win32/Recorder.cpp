// Stands in for the viewer program on Windows: writes its command line, as
// GetCommandLineW gives it, in UTF-16 into the directory named by RECORDER_DIR,
// as <process id>.cmdline, which appears complete or not at all.
#include <windows.h>

#include <string>

int main()
{
    wchar_t dir[MAX_PATH];
    const DWORD length = ::GetEnvironmentVariableW(L"RECORDER_DIR", dir, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 2;
    const std::wstring base = std::wstring(dir) + L"\\" + std::to_wstring(::GetCurrentProcessId());
    const std::wstring temporary = base + L".tmp", record = base + L".cmdline";
    const HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                      nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    const wchar_t* line = ::GetCommandLineW();
    const DWORD size = static_cast<DWORD>(std::wcslen(line) * sizeof(wchar_t));
    DWORD written = 0;
    const bool ok = ::WriteFile(file, line, size, &written, nullptr) && written == size;
    ::CloseHandle(file);
    return ok && ::MoveFileExW(temporary.c_str(), record.c_str(), 0) ? 0 : 1;
}
