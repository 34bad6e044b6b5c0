// The bridge's start-up and finalization in a real program of its own.
#include "Child.hpp"
#include "Recorder.hpp"
#include "TestSupport.hpp"

#include "System.Presence.hpp"

#include <algorithm>

using namespace TestSupport;

namespace {

// Runs the program to its end.
TRun RunProgram(const std::vector<std::string>& args) { return TestSupport::Run(BRIDGE_PROGRAM_PATH, args); }

// The arguments of `count` starts, sorted.
std::vector<std::string> RecordedArguments(const TRecorder& recorder, std::size_t count)
{
    auto out = TRecorder::Arguments(recorder.WaitForRecords(count));
    std::sort(out.begin(), out.end());
    return out;
}

class Module : public ::testing::Test {
protected:
    Module() : runtimeEnv("XDG_RUNTIME_DIR", runtime.Path().string()) {}
    TTempDir runtime, scratch;
    TScopedEnv runtimeEnv;
    TRecorder recorder;
};

}  // namespace

TEST_F(Module, FinalizationClosesShowingHelpAfterTheProgramsOwnCodeAndExitsCleanly)
{
    auto showing = System::Presence::THold::TryAcquire(u"Recorder");
    const TRun run = RunProgram({RecorderProgram(), "/srv/help/x.varnel"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(RecordedArguments(recorder, 4),
              (std::vector<std::string>{"\"/srv/help/second.varnel\" 1001", "\"/srv/help/second.varnel\" close",
                                        "\"/srv/help/x.varnel\" \"index.html?topic1.html#anchor1\"",
                                        "\"/srv/help/x.varnel\" close"}));
    // The help system outlived the bridge: it found only the witness to shut down.
    EXPECT_EQ(run.Out, "witness shut down; bridge object gone\n");
}

// A viewer program still running at exit is help about to show and is closed;
// here every one has ended first.
TEST_F(Module, NothingIsClosedWhenNoHelpIsShowingOrStarting)
{
    const TRun run = RunProgram({RecorderProgram(), "/srv/help/x.varnel", "--after-the-viewers-end"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(RecordedArguments(recorder, 2),
              (std::vector<std::string>{"\"/srv/help/second.varnel\" 1001",
                                        "\"/srv/help/x.varnel\" \"index.html?topic1.html#anchor1\""}));
}

TEST_F(Module, AFailureDuringFinalizationIsDroppedNotACrash)
{
    auto showing = System::Presence::THold::TryAcquire(u"Recorder");
    const TRun run = RunProgram({RecorderProgram(), "/srv/help/x.varnel", "--unstartable-at-exit",
                                 (scratch.Path() / "gone" / "Recorder").string()});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "witness shut down; bridge object gone\n");
}
