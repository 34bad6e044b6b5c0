// Real starts of a recorder program through the bridge, on every system: the
// program is the one asked for, and the parameter string arrives unchanged.
#include "RecordedStarts.hpp"
#include "TestSupport.hpp"

using namespace TestSupport;
using System::String;
using System::SysUtils::Utf8;

TEST_F(RealLaunch, TheProgramReceivesTheParameterStringUnchanged)
{
    // What a shell, or the rules a program splits its command line by, would
    // change.
    const struct {
        const char* Name;
        String File, Page;
        int Context;
    } cases[] = {
        {"blanks", u"/srv/my help/Varnel Kodo.varnel", u"index.html?topic one.html#a b", 0},
        {"blanks between backslashes", u"C:\\my help\\Varnel Kodo.varnel", u"index.html?topic one.html#a b", 0},
        {"double quotes", u"/srv/\"q\"/x.varnel", u"index.html?\"t\".html", 0},
        {"double quotes and backslashes", u"C:\\\"q\\\"\\x.varnel\\\\", u"index.html?\"t\".html", 0},
        {"non-ASCII", u"/srv/Hülfe/ÄÖÜ-日本.varnel", u"", -5},
        {"leading minus", u"-rf", u"--help", 0},
        {"leading minus and slash", u"-rf", u"/help", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        viewer->CallVarnelHelp(c.File, c.Page, c.Context, false);
        // Take waits for this one start and forgets its record, so each case compares only its own
        // launch.
        const auto got = recorder.Take(1);
        ASSERT_EQ(got.size(), 1u);
        // The expected string puts quotes around the file and escapes nothing inside it: -rf
        // becomes "-rf", and a quote within the path stays as it is.
        String parameters = u"\"" + c.File + u"\"";
        // A context other than zero takes precedence over the page and follows without quotes, so
        // the non-ASCII case ends in a blank and -5.
        if (c.Context != 0)
            parameters += System::SysUtils::Format(u" %d", {c.Context});
        else if (!c.Page.empty())
            parameters += u" \"" + c.Page + u"\"";
        EXPECT_EQ(got[0].Program, viewer->ViewerApp());
        EXPECT_EQ(got[0].Parameters, parameters) << Utf8(got[0].Parameters);
    }
}

TEST_F(RealLaunch, ARelativeViewerPathIsTakenFromTheCurrentDirectory)
{
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(recorder.Program().parent_path());
    viewer->SetViewerApp(u"Brivex viewer.exe");
    viewer->CallVarnelHelp(u"x.varnel", u"", 0, false);
    // The current directory belongs to the whole process. It is put back before the assertions,
    // since a failed ASSERT_EQ returns at once and would leave later tests in the recorder's
    // folder.
    std::filesystem::current_path(saved);
    const auto got = recorder.Take(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Program, recorder.NameWhenStartedByFileName());
    EXPECT_EQ(got[0].Parameters, u"\"x.varnel\"") << Utf8(got[0].Parameters);
}
