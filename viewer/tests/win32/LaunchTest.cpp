// Real starts of a recorder program through the bridge and the shell.
#include "RecordedCommandLines.hpp"
#include "TestSupport.hpp"

using namespace TestSupport;
using System::String;
using System::HelpIntfs::EHelpSystemException;

namespace {

class RealLaunch : public ::testing::Test {
protected:
    // The recorder inherits RECORDER_DIR from this process, so its records land in the fixture's
    // own directory unless a test sets the variable again.
    RealLaunch() : env("RECORDER_DIR", System::SysUtils::Utf8(records.Path().u16string()))
    {
        WatchStartedPrograms();
        // A blank in the path: the shell must quote it.
        std::filesystem::copy_file(RECORDER_PATH, programs.Path() / "Brivex viewer.exe");
        viewer->SetViewerApp(programs.U("Brivex viewer.exe"));
    }

    // The order matters: env takes its value from records, which must exist first. Destruction
    // runs backwards, so the viewer goes first and the variable is restored before the directories
    // are destroyed.
    TTempDir records, programs;
    TScopedEnv env;
    TFreshViewer viewer;
};

}  // namespace

TEST_F(RealLaunch, TheParameterStringFollowsTheQuotedProgramUnchanged)
{
    const struct {
        const char* Name;
        String File, Page;
        int Context;
    } cases[] = {
        {"blanks", u"C:\\my help\\Varnel Kodo.varnel", u"index.html?topic one.html#a b", 0},
        {"double quotes and backslashes", u"C:\\\"q\\\"\\x.varnel\\\\", u"index.html?\"t\".html", 0},
        {"non-ASCII", u"C:\\Hülfe\\ÄÖÜ-日本.varnel", u"", -5},
        {"leading minus and slash", u"-rf", u"/help", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir fresh;
        // Each case records into a directory of its own, so exactly one command line is expected
        // there. This value replaces the fixture's for one pass of the loop and is put back before
        // fresh is destroyed.
        TScopedEnv into("RECORDER_DIR", System::SysUtils::Utf8(fresh.Path().u16string()));
        viewer->CallVarnelHelp(c.File, c.Page, c.Context, false);
        const auto got = RecordedCommandLines(fresh.Path());
        ASSERT_EQ(got.size(), 1u);
        // Quotes and backslashes inside the file name are copied without escaping, because the
        // bridge has to pass them on as they are. A nonzero context takes precedence over a page:
        // the third case expects "C:\Hülfe\ÄÖÜ-日本.varnel" -5.
        String parameters = u"\"" + c.File + u"\"";
        if (c.Context != 0)
            parameters += System::SysUtils::Format(u" %d", {c.Context});
        else if (!c.Page.empty())
            parameters += u" \"" + c.Page + u"\"";
        EXPECT_EQ(got[0], u"\"" + viewer->ViewerApp() + u"\" " + parameters) << System::SysUtils::Utf8(got[0]);
    }
}

TEST_F(RealLaunch, ARelativeViewerPathIsTakenFromTheCurrentDirectory)
{
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(programs.Path());
    viewer->SetViewerApp(u"Brivex viewer.exe");
    viewer->CallVarnelHelp(u"x.varnel", u"", 0, false);
    // Restored before the first ASSERT, which would leave the function at once on failure and let
    // later tests run in the wrong directory.
    std::filesystem::current_path(saved);
    const auto got = RecordedCommandLines(records.Path());
    ASSERT_EQ(got.size(), 1u);
    // Started by its full path, so that no search finds another program.
    EXPECT_EQ(got[0], u"\"" + programs.U("Brivex viewer.exe") + u"\" \"x.varnel\"") << System::SysUtils::Utf8(got[0]);
}

TEST_F(RealLaunch, AFailedStartIsReportedWithTheReason)
{
    // Found once, then removed: the check does not run again, the start fails.
    viewer->CallVarnelHelp(u"x.varnel", u"", 0, false);
    // The recorder's program file stays in use until the recorder has ended.
    ASSERT_EQ(RecordedCommandLines(records.Path()).size(), 1u);
    std::filesystem::remove(programs.Path() / "Brivex viewer.exe");
    // The program file is missing in both cases, yet the second expects the NUL reason, so the
    // parameter string's own fault must be reported ahead of the missing file. Its length is given
    // as 3 because the literal would otherwise end at the NUL.
    const struct {
        const char* Name;
        String Page;
        const char16_t* Reason;
    } cases[] = {
        {"program removed", u"", u"The program file was not found"},
        {"NUL character", String(u"a\0b", 3),
         u"the parameter string holds a NUL character, which a command line cannot carry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            viewer->CallVarnelHelp(u"y.varnel", c.Page, 0, false);
            ADD_FAILURE() << "no exception";
        } catch (const EHelpSystemException& e) {
            EXPECT_EQ(e.Message(), u"Unable to start help viewer \"" + viewer->ViewerApp() + u"\": " + c.Reason);
        }
    }
    // Neither failed call may add y.varnel to the opened files; the one successful start remains
    // the single entry.
    EXPECT_EQ(Texts(viewer->HelpFilesOpened()), std::vector<String>{u"x.varnel"});
}
