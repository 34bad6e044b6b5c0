#include "RecordedCommandLines.hpp"

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace TestSupport {

namespace {

// The shell starts a program and hands back no handle to it, so the job is
// what tells when the programs are gone: its count of processes that run, and
// a message on its completion port whenever one ends.
class TStartedPrograms {
public:
    TStartedPrograms()
        : FJob(::CreateJobObjectW(nullptr, nullptr)),
          FPort(::CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1))
    {
        // Wine starts its desktop program on a process's first use of the
        // desktop, which the shell's start makes; in the job it would never end.
        ::GetDesktopWindow();
        JOBOBJECT_ASSOCIATE_COMPLETION_PORT association{FJob, FPort};
        if (!FJob || !FPort ||
            !::SetInformationJobObject(FJob, JobObjectAssociateCompletionPortInformation, &association,
                                       sizeof association) ||
            !::AssignProcessToJobObject(FJob, ::GetCurrentProcess()))
            throw std::runtime_error("cannot put the test program into a job object: error " +
                                     std::to_string(::GetLastError()));
    }
    TStartedPrograms(const TStartedPrograms&) = delete;
    TStartedPrograms& operator=(const TStartedPrograms&) = delete;

    void WaitUntilAllEnded()
    {
        const ULONGLONG deadline = ::GetTickCount64() + 60'000;
        // This program is one of the job's processes.
        while (Running() > 1) {
            const ULONGLONG now = ::GetTickCount64();
            if (now >= deadline)
                throw std::runtime_error("the programs the test started still run after a minute:" + Names());
            DWORD message = 0;
            ULONG_PTR key = 0;
            OVERLAPPED* overlapped = nullptr;
            ::GetQueuedCompletionStatus(FPort, &message, &key, &overlapped, static_cast<DWORD>(deadline - now));
        }
    }

private:
    // The programs in the job other than this one, by their file names.
    std::string Names() const
    {
        struct {
            JOBOBJECT_BASIC_PROCESS_ID_LIST List;
            ULONG_PTR More[63];
        } ids{};
        ids.List.NumberOfAssignedProcesses = 64;
        std::string names;
        if (!::QueryInformationJobObject(FJob, JobObjectBasicProcessIdList, &ids, sizeof ids, nullptr))
            return names;
        for (DWORD i = 0; i < ids.List.NumberOfProcessIdsInList; ++i) {
            const auto id = static_cast<DWORD>(ids.List.ProcessIdList[i]);
            if (id == ::GetCurrentProcessId())
                continue;
            wchar_t path[MAX_PATH] = L"?";
            DWORD length = MAX_PATH;
            if (const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id)) {
                ::QueryFullProcessImageNameW(process, 0, path, &length);
                ::CloseHandle(process);
            }
            names += " " + std::filesystem::path(path).filename().string();
        }
        return names;
    }

    DWORD Running() const
    {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
        if (!::QueryInformationJobObject(FJob, JobObjectBasicAccountingInformation, &info, sizeof info, nullptr))
            throw std::runtime_error("cannot query the job object: error " + std::to_string(::GetLastError()));
        return info.ActiveProcesses;
    }

    HANDLE FJob;
    HANDLE FPort;
};

TStartedPrograms& StartedPrograms()
{
    static TStartedPrograms programs;
    return programs;
}

}  // namespace

void WatchStartedPrograms() { StartedPrograms(); }

void WaitForStartedPrograms() { StartedPrograms().WaitUntilAllEnded(); }

std::vector<System::String> RecordedCommandLines(const std::filesystem::path& dir)
{
    WaitForStartedPrograms();
    std::vector<System::String> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".cmdline")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read the record " + entry.path().string());
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        System::String line(bytes.size() / 2, u'\0');
        std::memcpy(line.data(), bytes.data(), line.size() * 2);
        out.push_back(line);
    }
    return out;
}

}  // namespace TestSupport
