// The bridge's start-up and finalization in a real program of its own, on
// Windows: finalization starts the viewer program through the shell while the
// process is ending.
#include "RecordedCommandLines.hpp"
#include "TestSupport.hpp"

#include "System.Presence.hpp"

#include <windows.h>

#include <algorithm>
#include <fstream>

using namespace TestSupport;
using System::String;

namespace {

// Status is the program's exit code, or stays 1000 when the program did not end in time. Output is
// its standard output with carriage returns removed.
struct TRun {
    DWORD Status;
    std::string Output;
};

// Does no escaping, so a path ending in a backslash must not be passed: the backslash would escape
// the closing quote when the command line is split into arguments.
std::wstring Quoted(const std::filesystem::path& path) { return L"\"" + path.wstring() + L"\""; }

// Runs the bridge program to its end with standard output into a file.
TRun RunBridgeProgram(const std::vector<std::filesystem::path>& args, const std::filesystem::path& output)
{
    // The child can write to the file only if the handle is inheritable and CreateProcessW is told
    // to inherit handles; both are needed.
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
    const std::filesystem::path program = std::filesystem::path(BRIDGE_PROGRAM_PATH).make_preferred();
    // Kept in a mutable string because CreateProcessW may write to the command line buffer. The
    // program's path comes first, as the child expects in argv[0].
    std::wstring commandLine = Quoted(program);
    for (const auto& arg : args)
        commandLine += L" " + Quoted(arg);
    PROCESS_INFORMATION process{};
    const bool started = ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &process);
    ::CloseHandle(out);
    // This process's copy of the output handle is already closed here, so neither the throw nor
    // the later reading of the file leaves it open.
    if (!started)
        throw std::runtime_error("cannot start the bridge program");
    ::CloseHandle(process.hThread);
    DWORD status = 1000;
    // A program that hangs is ended after a minute, and the caller then sees status 1000 instead
    // of waiting forever.
    if (::WaitForSingleObject(process.hProcess, 60'000) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(process.hProcess, &status);
    else
        ::TerminateProcess(process.hProcess, 1000);
    ::CloseHandle(process.hProcess);
    std::ifstream in(output, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Text output on Windows ends lines with CR LF, while the tests compare with a plain line
    // feed.
    std::erase(text, '\r');
    return {status, text};
}

class Module : public ::testing::Test {
protected:
    Module() : recorderEnv("RECORDER_DIR", System::SysUtils::Utf8(records.Path().u16string()))
    {
        WatchStartedPrograms();
    }

    // The parameter strings of the recorded starts, sorted, each checked to
    // follow the recorder's quoted path and a blank.
    std::vector<String> RecordedParameters() const
    {
        const String prefix = u"\"" + recorder.u16string() + u"\" ";
        std::vector<String> out;
        for (const String& line : RecordedCommandLines(records.Path())) {
            EXPECT_EQ(line.substr(0, prefix.size()), prefix);
            // A line shorter than the prefix would make substr throw; the limit turns it into an
            // empty string, and the EXPECT above has already recorded the mismatch.
            out.push_back(line.substr(std::min(prefix.size(), line.size())));
        }
        // The records come in no fixed order, so the expected lists in the tests are in sorted
        // order and say nothing about which start came first. For second.varnel, 1001 precedes
        // close because '1' sorts before 'c'.
        std::sort(out.begin(), out.end());
        return out;
    }

    // With backslashes: a forward slash does not separate the presence name.
    const std::filesystem::path recorder = std::filesystem::path(RECORDER_PATH).make_preferred();
    // Declared before recorderEnv, whose initial value is the path of records.
    TTempDir records, scratch;
    TScopedEnv recorderEnv;
};

}  // namespace

TEST_F(Module, FinalizationClosesShowingHelpAfterTheProgramsOwnCodeAndExitsCleanly)
{
    // Holding the recorder's file name makes help count as showing for the whole run, which is
    // what brings the two close commands into the expected list.
    auto showing = System::Presence::THold::TryAcquire(u"Recorder.exe");
    ASSERT_TRUE(showing);
    const TRun run = RunBridgeProgram({recorder, "/srv/help/x.varnel"}, scratch.Path() / "out");
    EXPECT_EQ(run.Status, 0u);
    EXPECT_EQ(RecordedParameters(),
              (std::vector<String>{u"\"/srv/help/second.varnel\" 1001", u"\"/srv/help/second.varnel\" close",
                                   u"\"/srv/help/x.varnel\" \"index.html?topic1.html#anchor1\"",
                                   u"\"/srv/help/x.varnel\" close"}));
    // The help system outlived the bridge: it found only the witness to shut down.
    EXPECT_EQ(run.Output, "witness shut down; bridge object gone\n");
}

// The same run without a hold on the name: the two ordinary starts remain and both close commands
// are absent.
TEST_F(Module, NothingIsClosedWhenNoHelpIsShowing)
{
    const TRun run = RunBridgeProgram({recorder, "/srv/help/x.varnel"}, scratch.Path() / "out");
    EXPECT_EQ(run.Status, 0u);
    EXPECT_EQ(RecordedParameters(),
              (std::vector<String>{u"\"/srv/help/second.varnel\" 1001",
                                   u"\"/srv/help/x.varnel\" \"index.html?topic1.html#anchor1\""}));
}

TEST_F(Module, AFailureDuringFinalizationIsDroppedNotACrash)
{
    // With the name held, finalization has help to close. The path passed below keeps the file
    // name Recorder.exe but lies in a directory that is not created, so a start from it fails; the
    // exit status and output must still match those of a normal run.
    auto showing = System::Presence::THold::TryAcquire(u"Recorder.exe");
    const TRun run = RunBridgeProgram(
        {recorder, "/srv/help/x.varnel", "--unstartable-at-exit", scratch.Path() / "gone" / "Recorder.exe"},
        scratch.Path() / "out");
    EXPECT_EQ(run.Status, 0u);
    EXPECT_EQ(run.Output, "witness shut down; bridge object gone\n");
}
