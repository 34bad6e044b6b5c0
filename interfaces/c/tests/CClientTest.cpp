// A C program on the library, run to its end: the library closes at exit what
// still shows, maps no Qt, and a viewer program that is not there is looked
// for at each request. POSIX.
#include "Child.hpp"
#include "Recorder.hpp"
#include "TestSupport.hpp"

#include "System.Presence.hpp"

#include <algorithm>

using namespace TestSupport;

namespace {

class CClient : public ::testing::Test {
protected:
    CClient() : runtimeEnv("XDG_RUNTIME_DIR", runtime.Path().string()) {}

    TRun RunClient(const std::string& mode, const std::string& program)
    {
        return TestSupport::Run(C_CLIENT_PATH, {mode, program, "/srv/help/Notes Help.varnel"});
    }

    TTempDir runtime;
    TScopedEnv runtimeEnv;
    TRecorder recorder;
    const std::string viewer = recorder.Install("Brivex.exe").string();
};

}  // namespace

TEST_F(CClient, RequestsAreTheBridgesAndWhatStillShowsIsClosedAtExit)
{
    const auto showing = System::Presence::THold::TryAcquire(u"Brivex.exe");
    ASSERT_TRUE(showing);
    const TRun run = RunClient("requests", viewer);
    EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
    EXPECT_EQ(run.Out, "viewer 0 \ncontents 0 \ncontext 0 \nkeyword 0 \ntopic 0 \nplacement 0 \ncontext 0 \n");
    auto arguments = TRecorder::Arguments(recorder.WaitForRecords(6));
    std::sort(arguments.begin(), arguments.end());
    const std::string file = "\"/srv/help/Notes Help.varnel\"";
    EXPECT_EQ(arguments, (std::vector<std::string>{file, file + " \"index.html?topic1.html#anchor1\"",
                                                   file + " \"index.html?topic3.html\"", file + " 1001",
                                                   file + " 1001 /defpos:900,120,774,598,stayontop", file + " close"}));
}

TEST_F(CClient, CloseEndsWhatTheLibraryOpenedThroughAnyHandleAndExitClosesNoMore)
{
    const auto showing = System::Presence::THold::TryAcquire(u"Brivex.exe");
    ASSERT_TRUE(showing);
    const TRun run = RunClient("close", viewer);
    EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
    EXPECT_EQ(run.Out, "viewer 0 \ncontents 0 \nfile 0 \ncontext 0 \nshowing 0 \nshowing 1\nviewer 0 \nclose 0 \n");
    auto arguments = TRecorder::Arguments(recorder.WaitForRecords(4));
    std::sort(arguments.begin(), arguments.end());
    EXPECT_EQ(arguments,
              (std::vector<std::string>{"\"/srv/help/Notes Help.varnel\"", "\"/srv/help/Notes Help.varnel\" close",
                                        "\"/srv/help/other.varnel\" 7", "\"/srv/help/other.varnel\" close"}));
}

TEST_F(CClient, AMissingViewerIsLookedForAtEachRequest)
{
    const std::string missing = (runtime.Path() / "no such folder" / "Brivex.exe").string();
    const TRun run = RunClient("missing", missing);
    const std::string refused = "5 Unable to locate help viewer \"" + missing + "\"\n";
    EXPECT_EQ(run.Out, "viewer 0 \ncontents " + refused + "contents " + refused);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(recorder.Records().empty());
}
