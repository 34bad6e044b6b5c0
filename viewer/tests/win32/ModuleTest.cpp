// The bridge's start-up and finalization in a real program of its own, on
// Windows: finalization starts the viewer program through the shell while the
// process is ending.
#include "ProgramRun.hpp"
#include "RecordedCommandLines.hpp"
#include "TestSupport.hpp"

#include "System.Presence.hpp"

#include <windows.h>

#include <algorithm>
#include <fstream>

using namespace TestSupport;
using System::String;

namespace {

// Runs the bridge program to its end with standard output into a file.
TProgramRun RunBridgeProgram(const std::vector<std::filesystem::path>& args, const std::filesystem::path& output)
{
    return RunProgram(BRIDGE_PROGRAM_PATH, args, output);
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
    auto showing = System::Presence::THold::TryAcquire(u"Recorder.exe");
    ASSERT_TRUE(showing);
    const TProgramRun run = RunBridgeProgram({recorder, "/srv/help/x.varnel"}, scratch.Path() / "out");
    EXPECT_EQ(run.Status, 0u);
    EXPECT_EQ(RecordedParameters(),
              (std::vector<String>{u"\"/srv/help/second.varnel\" 1001", u"\"/srv/help/second.varnel\" close",
                                   u"\"/srv/help/x.varnel\" \"index.html?topic1.html#anchor1\"",
                                   u"\"/srv/help/x.varnel\" close"}));
    // The help system outlived the bridge: it found only the witness to shut down.
    EXPECT_EQ(run.Output, "witness shut down; bridge object gone\n");
}

TEST_F(Module, NothingIsClosedWhenNoHelpIsShowing)
{
    const TProgramRun run = RunBridgeProgram({recorder, "/srv/help/x.varnel"}, scratch.Path() / "out");
    EXPECT_EQ(run.Status, 0u);
    EXPECT_EQ(RecordedParameters(),
              (std::vector<String>{u"\"/srv/help/second.varnel\" 1001",
                                   u"\"/srv/help/x.varnel\" \"index.html?topic1.html#anchor1\""}));
}

TEST_F(Module, AFailureDuringFinalizationIsDroppedNotACrash)
{
    auto showing = System::Presence::THold::TryAcquire(u"Recorder.exe");
    const TProgramRun run = RunBridgeProgram(
        {recorder, "/srv/help/x.varnel", "--unstartable-at-exit", scratch.Path() / "gone" / "Recorder.exe"},
        scratch.Path() / "out");
    EXPECT_EQ(run.Status, 0u);
    EXPECT_EQ(run.Output, "witness shut down; bridge object gone\n");
}
