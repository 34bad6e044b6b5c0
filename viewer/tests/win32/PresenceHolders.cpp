#include "PresenceHolders.hpp"

#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <utility>

namespace TestSupport {

struct THolderProcess::TProcess {
    HANDLE Process = nullptr;
    HANDLE Input = nullptr;
    std::string Said;
};

const int THolderProcess::KilledStatus = 99;

THolderProcess::THolderProcess(const std::string& name, const std::vector<std::string>& options)
    : F(std::make_unique<TProcess>())
{
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE childInput = nullptr, childOutput = nullptr, output = nullptr;
    if (!::CreatePipe(&childInput, &F->Input, &inheritable, 0) || !::CreatePipe(&output, &childOutput, &inheritable, 0))
        throw std::runtime_error("pipe");
    // Only the child's ends are inherited.
    ::SetHandleInformation(F->Input, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = childOutput;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    const std::wstring program = std::filesystem::path(PRESENCE_HOLDER_PATH).wstring();
    std::wstring commandLine = L"\"" + program + L"\" \"" + std::filesystem::path(name).wstring() + L"\"";
    for (const std::string& option : options)
        commandLine += L" \"" + std::filesystem::path(option).wstring() + L"\"";
    PROCESS_INFORMATION process{};
    const bool started = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &process);
    ::CloseHandle(childInput);
    ::CloseHandle(childOutput);
    if (!started) {
        ::CloseHandle(output);
        ::CloseHandle(F->Input);
        throw std::runtime_error("cannot start the holder");
    }
    ::CloseHandle(process.hThread);
    F->Process = process.hProcess;
    char buffer[256];
    DWORD read = 0;
    if (::ReadFile(output, buffer, sizeof buffer, &read, nullptr))
        F->Said.assign(buffer, read);
    ::CloseHandle(output);
    // Without the line break, whichever the C library wrote.
    F->Said = F->Said.substr(0, F->Said.find_first_of("\r\n"));
}

THolderProcess::~THolderProcess()
{
    Stop();
    ::WaitForSingleObject(F->Process, INFINITE);
    ::CloseHandle(F->Process);
}

const std::string& THolderProcess::Said() const { return F->Said; }

void THolderProcess::Stop()
{
    if (F->Input)
        ::CloseHandle(std::exchange(F->Input, nullptr));
}

int THolderProcess::Wait()
{
    ::WaitForSingleObject(F->Process, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(F->Process, &code);
    return static_cast<int>(code);
}

int THolderProcess::Kill()
{
    ::TerminateProcess(F->Process, KilledStatus);
    return Wait();
}

struct Presence::TNames {};

// The session's names are all there are.
Presence::Presence() = default;

Presence::~Presence() = default;

}  // namespace TestSupport
