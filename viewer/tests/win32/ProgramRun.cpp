#include "ProgramRun.hpp"

#include <windows.h>

#include <fstream>
#include <stdexcept>

namespace TestSupport {

namespace {

std::wstring Quoted(const std::filesystem::path& path) { return L"\"" + path.wstring() + L"\""; }

}  // namespace

TProgramRun RunProgram(const std::filesystem::path& name, const std::vector<std::filesystem::path>& args,
                       const std::filesystem::path& output)
{
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE out = ::CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot create the output file");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    const std::filesystem::path program = std::filesystem::path(name).make_preferred();
    std::wstring commandLine = Quoted(program);
    for (const auto& arg : args)
        commandLine += L" " + Quoted(arg);
    PROCESS_INFORMATION process{};
    const bool started = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &process);
    ::CloseHandle(out);
    if (!started)
        throw std::runtime_error("cannot start " + program.string());
    ::CloseHandle(process.hThread);
    DWORD status = 1000;
    if (::WaitForSingleObject(process.hProcess, 60'000) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(process.hProcess, &status);
    else
        ::TerminateProcess(process.hProcess, 1000);
    ::CloseHandle(process.hProcess);
    std::ifstream in(output, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::erase(text, '\r');
    return {status, text};
}

}  // namespace TestSupport
