// Real starts of a recorder program through the bridge.
#include "ProcessSupport.hpp"
#include "TestSupport.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace TestSupport;
using System::String;
using System::HelpIntfs::EHelpSystemException;
using System::SysUtils::Utf16;

namespace {

std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RealLaunch : public ::testing::Test {
protected:
    RealLaunch() : env("RECORDER_DIR", records.Path().string())
    {
        // A relative program path works from the current directory, as a
        // bare file name would; copy the recorder where a blank is in the path.
        std::filesystem::copy_file(RECORDER_PATH, programs.Path() / "Brivex viewer.exe");
        viewer->SetViewerApp(programs.U("Brivex viewer.exe"));
    }

    // Waits for `count` records and returns them (argument, info) by start order.
    static std::vector<std::pair<std::string, std::string>> Records(const std::filesystem::path& dir, std::size_t count)
    {
        std::vector<std::filesystem::path> infos;
        Eventually([&] {
            infos.clear();
            for (const auto& entry : std::filesystem::directory_iterator(dir))
                if (entry.path().extension() == ".info")
                    infos.push_back(entry.path());
            return infos.size() >= count;
        });
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& info : infos) {
            auto arg = info;
            out.emplace_back(ReadAll(arg.replace_extension(".arg")), ReadAll(info));
        }
        return out;
    }

    TTempDir records, programs;
    TScopedEnv env;
    TFreshViewer viewer;
};

}  // namespace

TEST_F(RealLaunch, TheProgramReceivesTheParameterStringByteForByte)
{
    const struct {
        const char* Name;
        String File, Page;
        int Context;
    } cases[] = {
        {"blanks", u"/srv/my help/Varnel Kodo.varnel", u"index.html?topic one.html#a b", 0},
        {"double quotes", u"/srv/\"q\"/x.varnel", u"index.html?\"t\".html", 0},
        {"non-ASCII", u"/srv/Hülfe/ÄÖÜ-日本.varnel", u"", -5},
        {"leading minus", u"-rf", u"--help", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTempDir fresh;
        TScopedEnv into("RECORDER_DIR", fresh.Path().string());
        viewer->CallVarnelHelp(c.File, c.Page, c.Context, false);
        const auto got = Records(fresh.Path(), 1);
        ASSERT_EQ(got.size(), 1u);
        String expected = u"\"" + c.File + u"\"";
        if (c.Context != 0)
            expected += System::SysUtils::Format(u" %d", {c.Context});
        else if (!c.Page.empty())
            expected += u" \"" + c.Page + u"\"";
        EXPECT_EQ(got[0].first, System::SysUtils::Utf8(expected));
        const std::string& info = got[0].second;
        EXPECT_NE(info.find("argc 2\n"), std::string::npos) << info;
        EXPECT_NE(info.find("argv0 " + (programs.Path() / "Brivex viewer.exe").string() + "\n"), std::string::npos)
            << info;
        EXPECT_NE(info.find("fds 0 1 2\n"), std::string::npos) << info;
    }
}

TEST_F(RealLaunch, ARelativeViewerPathIsTakenFromTheCurrentDirectory)
{
    const auto saved = std::filesystem::current_path();
    std::filesystem::current_path(programs.Path());
    viewer->SetViewerApp(u"Brivex viewer.exe");
    viewer->CallVarnelHelp(u"x.varnel", u"", 0, false);
    std::filesystem::current_path(saved);
    const auto records_ = Records(records.Path(), 1);
    ASSERT_EQ(records_.size(), 1u);
    EXPECT_EQ(records_[0].first, "\"x.varnel\"");
}

TEST_F(RealLaunch, BadProgramsAndParametersAreRefusedWithTheReason)
{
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
        try {
            fresh->CallVarnelHelp(u"x.varnel", c.Page, 0, false);
            ADD_FAILURE() << "no exception";
        } catch (const EHelpSystemException& e) {
            EXPECT_EQ(e.Message(), u"Unable to start help viewer \"" + c.App + u"\": " + c.Reason);
        }
        EXPECT_EQ(fresh->HelpFilesOpened().Count(), 0);
    }
}

TEST(RealLaunchLeaks, AThousandStartsLeaveNoDescriptorAndNoZombie)
{
    TFreshViewer viewer;
    viewer->SetViewerApp(u"/bin/true");
    // The first start makes the process's reaper, which keeps one descriptor
    // for good, and one for each child until it has ended.
    viewer->CallVarnelHelp(u"x.varnel", u"", 1, false);
    ASSERT_TRUE(Eventually([] { return CountZombieChildren() == 0; }));
    // The reaper closes a child's descriptor just after reaping it, so count
    // once two readings a moment apart agree.
    int descriptors = -1;
    ASSERT_TRUE(Eventually([&] {
        const int before = CountOpenDescriptors();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return (descriptors = CountOpenDescriptors()) == before;
    }));
    for (int i = 0; i < 1000; ++i)
        viewer->CallVarnelHelp(u"x.varnel", u"", i + 1, false);
    EXPECT_TRUE(Eventually([&] { return CountOpenDescriptors() == descriptors; })) << CountOpenDescriptors();
    EXPECT_TRUE(Eventually([] { return CountZombieChildren() <= 1; })) << CountZombieChildren() << " zombies";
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
        const pid_t helper = Spawn(START_UNDER_PROCESS_LIMIT_PATH, {user, std::to_string(limit), "/bin/true", "5"});
        EXPECT_EQ(WaitForExit(helper), 0);
    }
}
