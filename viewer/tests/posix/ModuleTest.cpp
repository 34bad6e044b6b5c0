// The bridge's start-up and finalization in a real program of its own.
#include "ProcessSupport.hpp"
#include "TestSupport.hpp"

#include "System.Presence.hpp"

#include <fcntl.h>
#include <fstream>
#include <spawn.h>

using namespace TestSupport;

extern char** environ;

namespace {

struct TRun {
    int Status;
    std::string Output;
};

// Runs the program to its end with standard output into a file.
TRun RunProgram(const std::vector<std::string>& args, const std::filesystem::path& output)
{
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string program = BRIDGE_PROGRAM_PATH;
    std::vector<char*> argv{program.data()};
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return {-1000, {}};
    const int status = WaitForExit(pid);
    std::ifstream in(output);
    return {status, std::string(std::istreambuf_iterator<char>(in), {})};
}

std::vector<std::string> RecordedArguments(const std::filesystem::path& dir, std::size_t count)
{
    std::vector<std::string> out;
    Eventually([&] {
        out.clear();
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() != ".info")
                continue;
            auto arg = entry.path();
            std::ifstream in(arg.replace_extension(".arg"));
            out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return out.size() >= count;
    });
    std::sort(out.begin(), out.end());
    return out;
}

class Module : public ::testing::Test {
protected:
    Module()
        : runtimeEnv("XDG_RUNTIME_DIR", runtime.Path().string()), recorderEnv("RECORDER_DIR", records.Path().string())
    {
    }
    TTempDir runtime, records, scratch;
    TScopedEnv runtimeEnv, recorderEnv;
};

}  // namespace

TEST_F(Module, FinalizationClosesShowingHelpAfterTheProgramsOwnCodeAndExitsCleanly)
{
    auto showing = System::Presence::THold::TryAcquire(u"Recorder");
    const TRun run = RunProgram({RECORDER_PATH, "/srv/help/x.varnel"}, scratch.Path() / "out");
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(RecordedArguments(records.Path(), 4),
              (std::vector<std::string>{"\"/srv/help/second.varnel\" 1001", "\"/srv/help/second.varnel\" close",
                                        "\"/srv/help/x.varnel\" \"index.html?topic1.html#anchor1\"",
                                        "\"/srv/help/x.varnel\" close"}));
    // The help system outlived the bridge: it found only the witness to shut down.
    EXPECT_EQ(run.Output, "witness shut down; bridge object gone\n");
}

TEST_F(Module, NothingIsClosedWhenNoHelpIsShowing)
{
    const TRun run = RunProgram({RECORDER_PATH, "/srv/help/x.varnel"}, scratch.Path() / "out");
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(RecordedArguments(records.Path(), 2),
              (std::vector<std::string>{"\"/srv/help/second.varnel\" 1001",
                                        "\"/srv/help/x.varnel\" \"index.html?topic1.html#anchor1\""}));
}

TEST_F(Module, AFailureDuringFinalizationIsDroppedNotACrash)
{
    auto showing = System::Presence::THold::TryAcquire(u"Recorder");
    const TRun run = RunProgram(
        {RECORDER_PATH, "/srv/help/x.varnel", "--unstartable-at-exit", (scratch.Path() / "gone" / "Recorder").string()},
        scratch.Path() / "out");
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Output, "witness shut down; bridge object gone\n");
}
