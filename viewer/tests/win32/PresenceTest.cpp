// The presence object on Windows: a real holder process keeps the named
// section open; the probe and the bridge see it exactly while it runs.
#include "TestSupport.hpp"

#include "System.Presence.hpp"

#include <windows.h>

using namespace TestSupport;
using System::String;
using System::Presence::EPresenceError;
using System::Presence::Exists;
using System::Presence::THold;

namespace {

// A holder process with a pipe to its standard input; closing it stops the holder.
class THolderProcess {
public:
    explicit THolderProcess(const std::wstring& name)
    {
        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE childInput = nullptr, childOutput = nullptr, output = nullptr;
        if (!::CreatePipe(&childInput, &FInput, &inheritable, 0) ||
            !::CreatePipe(&output, &childOutput, &inheritable, 0))
            throw std::runtime_error("pipe");
        // Only the child's ends are inherited.
        ::SetHandleInformation(FInput, HANDLE_FLAG_INHERIT, 0);
        ::SetHandleInformation(output, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = childInput;
        startup.hStdOutput = childOutput;
        startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
        const std::wstring program = std::filesystem::path(PRESENCE_HOLDER_PATH).wstring();
        std::wstring commandLine = L"\"" + program + L"\" \"" + name + L"\"";
        PROCESS_INFORMATION process{};
        const bool started = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                              nullptr, &startup, &process);
        ::CloseHandle(childInput);
        ::CloseHandle(childOutput);
        if (!started) {
            ::CloseHandle(output);
            throw std::runtime_error("cannot start the holder");
        }
        ::CloseHandle(process.hThread);
        FProcess = process.hProcess;
        char buffer[256];
        DWORD read = 0;
        if (::ReadFile(output, buffer, sizeof buffer, &read, nullptr))
            FSaid.assign(buffer, read);
        ::CloseHandle(output);
    }
    ~THolderProcess()
    {
        Stop();
        if (FProcess) {
            ::WaitForSingleObject(FProcess, INFINITE);
            ::CloseHandle(FProcess);
        }
    }
    THolderProcess(const THolderProcess&) = delete;
    THolderProcess& operator=(const THolderProcess&) = delete;

    // The holder's first line, with the line break as the C library wrote it.
    std::string Said() const { return FSaid.substr(0, FSaid.find_first_of("\r\n")); }
    void Stop()
    {
        if (FInput)
            ::CloseHandle(std::exchange(FInput, nullptr));
    }
    DWORD Wait()
    {
        ::WaitForSingleObject(FProcess, INFINITE);
        DWORD code = 0;
        ::GetExitCodeProcess(FProcess, &code);
        return code;
    }
    DWORD Kill()
    {
        ::TerminateProcess(FProcess, 99);
        return Wait();
    }

private:
    HANDLE FProcess = nullptr;
    HANDLE FInput = nullptr;
    std::string FSaid;
};

}  // namespace

TEST(Presence, CountsExactlyWhileAHolderProcessRuns)
{
    EXPECT_FALSE(Exists(u"Brivex.exe"));
    THolderProcess holder(L"Brivex.exe");
    ASSERT_EQ(holder.Said(), "held");
    EXPECT_TRUE(Exists(u"Brivex.exe"));
    EXPECT_FALSE(Exists(u"Other.exe"));
    // Object names are compared with their case.
    EXPECT_FALSE(Exists(u"brivex.exe"));
    // The section is taken, for another holder and for THold.
    EXPECT_EQ(THolderProcess(L"Brivex.exe").Said(), "busy");
    EXPECT_FALSE(THold::TryAcquire(u"Brivex.exe"));
    holder.Stop();
    EXPECT_EQ(holder.Wait(), 0u);
    EXPECT_FALSE(Exists(u"Brivex.exe"));
}

TEST(Presence, AKilledHolderStopsCountingAtOnce)
{
    THolderProcess holder(L"Brivex.exe");
    ASSERT_TRUE(Exists(u"Brivex.exe"));
    EXPECT_EQ(holder.Kill(), 99u);
    EXPECT_FALSE(Exists(u"Brivex.exe"));
    EXPECT_EQ(THolderProcess(L"Brivex.exe").Said(), "held");
}

TEST(Presence, AHoldCountsForOtherProcessesUntilItIsDropped)
{
    auto hold = THold::TryAcquire(u"Brivex.exe");
    ASSERT_TRUE(hold);
    EXPECT_EQ(THolderProcess(L"Brivex.exe").Said(), "busy");
    hold.reset();
    EXPECT_EQ(THolderProcess(L"Brivex.exe").Said(), "held");
}

TEST(Presence, TheBridgeProbesForTheFileNamePartOfItsViewerPath)
{
    TFreshViewer viewer;
    THolderProcess holder(L"Brivex.exe");
    const struct {
        const char16_t* ViewerApp;
        bool Showing;
    } cases[] = {
        {u"C:\\Program Files\\Varnel\\Brivex.exe", true},
        {u"D:Brivex.exe", true},
        {u"Brivex.exe", true},
        // A forward slash is no delimiter: the name holds it and matches nothing.
        {u"C:/Varnel/Brivex.exe", false},
        {u"C:\\Varnel\\Other.exe", false},
    };
    for (const auto& c : cases) {
        viewer->SetViewerApp(c.ViewerApp);
        EXPECT_EQ(viewer->IsShowingHelp(u"x.varnel"), c.Showing) << System::SysUtils::Utf8(c.ViewerApp);
    }
}

TEST(Presence, NamesThatAreNotObjectNamesAreRefused)
{
    for (const String& name : {String(), String(u"Global\\Brivex.exe"), String(u"x\0y", 3), String(300, u'n')}) {
        SCOPED_TRACE(System::SysUtils::Utf8(name));
        EXPECT_FALSE(Exists(name));
        EXPECT_THROW(THold::TryAcquire(name), EPresenceError);
    }
}

TEST(Presence, AProbeThatCreatedTheSectionRemovesItAgain)
{
    for (int i = 0; i < 1000; ++i)
        ASSERT_FALSE(Exists(u"Missing.exe"));
    // A handle left open by any probe would keep the section, and this would fail.
    EXPECT_TRUE(THold::TryAcquire(u"Missing.exe"));
}
