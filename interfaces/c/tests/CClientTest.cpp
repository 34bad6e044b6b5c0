// A C program on the library, run to its end: its requests are the bridge's,
// the library closes at exit what still shows, it maps no Qt, and a viewer
// program that is not there is looked for at each request.
#include "ClientRun.hpp"
#include "RecordedStarts.hpp"
#include "TestSupport.hpp"

#include "System.Presence.hpp"

#include <algorithm>

using namespace TestSupport;
using System::String;
using System::SysUtils::Utf16;
using System::SysUtils::Utf8;

namespace {

class CClient : public ::testing::Test {
protected:
    TClientRun Client(const std::string& mode, const std::string& program)
    {
        return RunClient({mode, program, Utf8(helpFile.u16string())}, scratch);
    }

    // The parameter strings of `count` starts, sorted: the starts run side by side.
    std::vector<String> Recorded(std::size_t count)
    {
        std::vector<String> out;
        for (const TRecordedStart& start : recorder.Take(count))
            out.push_back(start.Parameters);
        std::sort(out.begin(), out.end());
        return out;
    }

    TTempDir runtime;
    TScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.Path().string()};
    TTempDir scratch;
    const std::filesystem::path helpFile = scratch.Path() / "Notes Help.varnel";
    const String file = u"\"" + helpFile.u16string() + u"\"";
    TRecordedStarts recorder;
    const std::string viewer = Utf8(recorder.Program().u16string());
    const std::unique_ptr<System::Presence::THold> showing = System::Presence::THold::TryAcquire(
        recorder.Program().filename().u16string());
};

}  // namespace

TEST_F(CClient, RequestsAreTheBridgesAndWhatStillShowsIsClosedAtExit)
{
    ASSERT_TRUE(showing);
    const TClientRun run = Client("requests", viewer);
    EXPECT_EQ(run.Status, 0) << run.Out;
    EXPECT_EQ(run.Out, "viewer 0 \ncontents 0 \ncontext 0 \nkeyword 0 \ntopic 0 \nplacement 0 \ncontext 0 \n");
    EXPECT_EQ(Recorded(6), (std::vector<String>{file, file + u" \"index.html?topic1.html#anchor1\"",
                                                file + u" \"index.html?topic3.html\"", file + u" 1001",
                                                file + u" 1001 /defpos:900,120,774,598,stayontop", file + u" close"}));
}

TEST_F(CClient, CloseEndsWhatTheLibraryOpenedThroughAnyHandleAndExitClosesNoMore)
{
    ASSERT_TRUE(showing);
    const TClientRun run = Client("close", viewer);
    EXPECT_EQ(run.Status, 0) << run.Out;
    EXPECT_EQ(run.Out, "viewer 0 \ncontents 0 \nfile 0 \ncontext 0 \nshowing 0 \nshowing 1\nviewer 0 \nclose 0 \n");
    const String other = u"\"" + (std::filesystem::path(TEST_PROGRAM_DIRECTORY) / "").make_preferred().u16string() +
                         u"other.varnel\"";
    // Where the two files sort depends on where the build lives.
    std::vector<String> expected{file, file + u" close", other + u" 7", other + u" close"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Recorded(4), expected);
}

TEST_F(CClient, AMissingViewerIsLookedForAtEachRequest)
{
    const std::string missing = Utf8((scratch.Path() / "no such folder" / "Brivex.exe").u16string());
    const TClientRun run = Client("missing", missing);
    const std::string refused = "5 Unable to locate help viewer \"" + missing + "\"\n";
    EXPECT_EQ(run.Out, "viewer 0 \ncontents " + refused + "contents " + refused);
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(recorder.Take(0).empty());
}
