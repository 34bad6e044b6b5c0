// A start through the shell that fails after the viewer program was found.
#include "RecordedStarts.hpp"
#include "TestSupport.hpp"

using namespace TestSupport;
using System::String;

TEST_F(RealLaunch, AFailedStartIsReportedWithTheReason)
{
    // Found once, then removed: the check does not run again, the start fails.
    viewer->CallVarnelHelp(u"x.varnel", u"", 0, false);
    // The recorder's program file stays in use until the recorder has ended.
    ASSERT_EQ(recorder.Take(1).size(), 1u);
    std::filesystem::remove(recorder.Program());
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
        ExpectStartRefused(*viewer, u"y.varnel", c.Page, c.Reason);
    }
    EXPECT_EQ(Texts(viewer->HelpFilesOpened()), std::vector<String>{u"x.varnel"});
}
