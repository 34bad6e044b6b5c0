// Real starts through the bridge as only POSIX systems make them: refusals
// with the system's reasons, and every started program collected.
#include "Child.hpp"
#include "Processes.hpp"
#include "RecordedStarts.hpp"
#include "TestSupport.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;
using System::String;
using System::SysUtils::Utf16;

TEST_F(RealLaunch, BadProgramsAndParametersAreRefusedWithTheReason)
{
    const TTempDir programs;
    const String notRunnable = programs.File("not-runnable.exe");
    std::filesystem::permissions(programs.Path() / "not-runnable.exe", std::filesystem::perms::owner_read);
    const struct {
        const char* Name;
        String App;
        String Page;
        const char16_t* Reason;
    } cases[] = {
        {"no run permission", notRunnable, u"", u"Permission denied"},
        {"longer than the system takes", viewer->ViewerApp(), String(200'000, u'x'), u"Argument list too long"},
        {"lone surrogate", viewer->ViewerApp(), String(u"a\xD800"),
         u"the parameter string holds a lone surrogate, which UTF-8 cannot carry"},
        {"NUL character", viewer->ViewerApp(), String(u"a\0b", 3),
         u"the parameter string holds a NUL character, which a command line cannot carry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFreshViewer fresh;
        fresh->SetViewerApp(c.App);
        ExpectStartRefused(*fresh, u"x.varnel", c.Page, c.Reason);
        EXPECT_EQ(fresh->HelpFilesOpened().Count(), 0);
    }
}

// A started program counts as running until it has ended and been collected:
// here, until it has read to the end of a FIFO that this test writes.
TEST(StartedProgram, RunsUntilItHasEndedAndBeenCollected)
{
    TTempDir dir;
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    System::Process::TRunning running;
    ASSERT_FALSE(System::Process::StartProgram(u"/bin/cat", Utf16(fifo), &running));
    ASSERT_TRUE(running);
    EXPECT_TRUE(running());
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);  // until cat opens it
    ASSERT_GE(writer, 0);
    EXPECT_TRUE(running());
    ::close(writer);
    EXPECT_TRUE(Eventually([&] { return !running(); }));
    EXPECT_TRUE(Eventually([] { return CountZombieChildren() == 0; }));
}

TEST(RealLaunchLeaks, AThousandStartsLeaveNoDescriptorAndNoZombie)
{
    TFreshViewer viewer;
    viewer->SetViewerApp(u"/bin/true");
    // The first start makes the process's reaper, which keeps one descriptor
    // for good, and a process descriptor for each child, which it closes
    // just after collecting the child; so the count is taken once both are gone.
    const auto collected = [] { return CountChildren() == 0; };
    viewer->CallVarnelHelp(u"x.varnel", u"", 1, false);
    ASSERT_TRUE(Eventually(collected, std::chrono::seconds(30)));
    ASSERT_TRUE(Eventually([] { return CountProcessDescriptors() == 0; }));
    const int descriptors = CountOpenDescriptors();
    for (int i = 0; i < 1000; ++i)
        viewer->CallVarnelHelp(u"x.varnel", u"", i + 1, false);
    EXPECT_TRUE(Eventually(collected, std::chrono::seconds(60)))
        << CountChildren() << " children left, " << CountZombieChildren() << " of them zombies";
    EXPECT_TRUE(Eventually([&] { return CountOpenDescriptors() == descriptors; })) << CountOpenDescriptors();
}

// Near the user's process limit, a start either happens and its child is
// reaped, or is refused with the reason; it never leaves a zombie for want of
// a thread to wait for it.
TEST(RealLaunchLeaks, NoZombieWhenTheProcessLimitIsNear)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    // A user of its own, so that only the helper counts against the limit.
    const std::string user = std::to_string(60000 + ::getpid() % 5000);
    for (const int limit : {2, 3, 4}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        const TRun helper = TestSupport::Run(START_UNDER_PROCESS_LIMIT_PATH,
                                             {user, std::to_string(limit), "/bin/true", "5"});
        EXPECT_EQ(helper.Status, 0) << helper.Out << helper.Err;
    }
}
