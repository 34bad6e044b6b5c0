// Probing for the viewer program and closing the help windows the bridge opened.
#include "TestSupport.hpp"

#include "System.Presence.hpp"

using namespace TestSupport;
using System::String;
using System::HelpIntfs::EHelpSystemException;

namespace {

// Gives each test a viewer whose program file exists, a recorder in place of real starts, a fake
// manager, and a runtime directory of its own, so that presence objects held outside the test are
// not found.
class ShutDown : public ::testing::Test {
protected:
    ShutDown() : env("XDG_RUNTIME_DIR", runtime.Path().string())
    {
        viewer->SetViewerApp(dir.File("Brivex.exe"));
        manager = new TFakeHelpManager;
        // The identifier that InternalShutDown has to hand back through the manager's Release.
        viewer->NotifyID(4);
        viewer->SetHelpManager(manager);
    }

    // The viewer program "shows help" while this holds its presence object.
    std::unique_ptr<System::Presence::THold> ShowHelp() { return System::Presence::THold::TryAcquire(u"Brivex.exe"); }
    // Opens each file through a recorded start. The recorder marks such starts as ended, so the
    // files count as showing only while ShowHelp's object is held.
    void Open(std::initializer_list<const char16_t*> files)
    {
        for (const char16_t* file : files)
            viewer->CallVarnelHelp(file, u"", 0, false);
        // Forgets the opening starts, so that the tests compare only the close commands that
        // follow.
        recorder.Launches.clear();
    }

    // runtime has to stay ahead of env: members are built in this order, and env's initializer
    // reads runtime's path.
    TTempDir runtime, dir;
    TScopedEnv env;
    TFreshViewer viewer;
    TLaunchRecorder recorder;
    System::Ref<TFakeHelpManager> manager;
};

}  // namespace

TEST_F(ShutDown, TheProbeAnswersForAnyFileFromThePresenceObjectAlone)
{
    manager->HelpFile = u"";
    EXPECT_FALSE(viewer->IsShowingHelp(u"never-opened.varnel"));
    // The object is held until this variable goes out of scope, so every later check in the test
    // runs with the viewer present.
    auto showing = ShowHelp();
    EXPECT_TRUE(viewer->IsShowingHelp(u"never-opened.varnel"));
    // Only the empty-file check looks at the help file.
    EXPECT_FALSE(viewer->IsShowingHelp(u""));
    manager->HelpFile = u"current.varnel";
    EXPECT_TRUE(viewer->IsShowingHelp(u""));
    // No viewer program file needed, and none checked: the name is what counts.
    const auto nowhere = dir.Path() / "nowhere";
    TFreshViewer unchecked;
    unchecked->SetViewerApp((nowhere / "Brivex.exe").u16string());
    EXPECT_TRUE(unchecked->IsShowingHelp(u"x.varnel"));
    // The held object is named Brivex.exe, so the same folder with another file name gives the
    // answer no.
    unchecked->SetViewerApp((nowhere / "Other.exe").u16string());
    EXPECT_FALSE(unchecked->IsShowingHelp(u"x.varnel"));
    EXPECT_TRUE(recorder.Launches.empty());
}

TEST_F(ShutDown, SoftShutDownClosesShowingFilesFromTheLastEntryDown)
{
    // Opened as b, c, a but closed as c, b, a: the entries stand in sorted order and are walked
    // from the end. Plain reverse opening order would have given a, c, b.
    Open({u"b.varnel", u"c.varnel", u"a.varnel"});
    auto showing = ShowHelp();
    viewer->SoftShutDown();
    EXPECT_EQ(recorder.Parameters(),
              (std::vector<String>{u"\"c.varnel\" close", u"\"b.varnel\" close", u"\"a.varnel\" close"}));
    EXPECT_EQ(viewer->HelpFilesOpened().Count(), 0);
}

TEST_F(ShutDown, SoftShutDownLeavesFilesWhoseProbeSaysNo)
{
    Open({u"a.varnel", u"b.varnel"});
    // Nobody holds the presence object and both recorded starts have ended, so neither file is
    // closed and both keep their entries.
    viewer->SoftShutDown();
    EXPECT_TRUE(recorder.Launches.empty());
    EXPECT_EQ(Texts(viewer->HelpFilesOpened()), (std::vector<String>{u"a.varnel", u"b.varnel"}));
}

TEST_F(ShutDown, SoftShutDownBeforeTheFirstLaunchDoesNothing)
{
    auto showing = ShowHelp();
    TFreshViewer fresh;
    // A launch with this path would raise, so the absence of an exception shows that an empty list
    // of opened files never gets as far as the viewer check.
    fresh->SetViewerApp(u"/nowhere/Brivex.exe");
    EXPECT_NO_THROW(fresh->SoftShutDown());
    EXPECT_TRUE(recorder.Launches.empty());
}

TEST_F(ShutDown, ShutDownForgetsTheViewerCheckAndDropsTheManagerWithoutReleasing)
{
    Open({u"a.varnel"});
    auto showing = ShowHelp();
    viewer->ShutDown();
    EXPECT_EQ(recorder.Parameters(), std::vector<String>{u"\"a.varnel\" close"});
    EXPECT_FALSE(viewer->HelpManager());
    // The fixture's own reference keeps the manager alive after the viewer lets go of it, so its
    // record can still be read here.
    EXPECT_TRUE(manager->Released.empty());
    // The next request checks the viewer program file again.
    std::filesystem::remove(dir.Path() / "Brivex.exe");
    EXPECT_THROW(viewer->CallVarnelHelp(u"a.varnel", u"", 0, false), EHelpSystemException);
}

TEST_F(ShutDown, InternalShutDownReleasesTheViewerAndKeepsTheViewerCheck)
{
    Open({u"a.varnel"});
    auto showing = ShowHelp();
    viewer->InternalShutDown();
    EXPECT_EQ(recorder.Parameters(), std::vector<String>{u"\"a.varnel\" close"});
    EXPECT_EQ(manager->Released, std::vector<System::Integer>{4});
    EXPECT_FALSE(viewer->HelpManager());
    // Open has already passed the check. With the file gone a new check would raise, so a request
    // that goes through proves that InternalShutDown kept the earlier result.
    std::filesystem::remove(dir.Path() / "Brivex.exe");
    EXPECT_NO_THROW(viewer->CallVarnelHelp(u"a.varnel", u"", 0, false));
}

// A viewer program started for a file and still running may not hold the
// presence object yet: help for that file is about to show, and is closed with
// what the probe finds showing. The probe's own answer does not change.
TEST_F(ShutDown, ShowsStillStartingAreClosedAsHelpAboutToShow)
{
    struct TShow {
        const char16_t* File;
        bool StillStarting;
    };
    // In the third case b.varnel and B.varnel share one entry, as names differing only in case are
    // the same file. It is closed under its first spelling, and the later start, already ended,
    // does not hide the earlier one that still runs. In the second case only b.varnel is closed,
    // since a.varnel has ended and no presence object is held.
    const struct {
        const char* Name;
        std::vector<TShow> Shows;
        bool Showing;
        std::vector<String> Closes;
        std::vector<String> Left;
    } cases[] = {
        {"every start ended", {{u"a.varnel", false}, {u"b.varnel", false}}, false, {}, {u"a.varnel", u"b.varnel"}},
        {"one still starting",
         {{u"a.varnel", false}, {u"b.varnel", true}},
         false,
         {u"\"b.varnel\" close"},
         {u"a.varnel"}},
        {"an earlier start of the file still starting",
         {{u"b.varnel", true}, {u"B.varnel", false}},
         false,
         {u"\"b.varnel\" close"},
         {}},
        {"one starting, the viewer showing",
         {{u"a.varnel", false}, {u"b.varnel", true}},
         true,
         {u"\"b.varnel\" close", u"\"a.varnel\" close"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFreshViewer fresh;
        fresh->SetViewerApp(dir.File("Brivex.exe"));
        for (const TShow& show : c.Shows) {
            fresh->CallVarnelHelp(show.File, u"", 0, false);
            *recorder.Launches.back().Running = show.StillStarting;
        }
        // Clearing the list does not end the starts held in flight: the function given to the
        // bridge shares ownership of each Running flag.
        recorder.Launches.clear();
        const auto showing = c.Showing ? ShowHelp() : nullptr;
        EXPECT_EQ(fresh->IsShowingHelp(u"b.varnel"), c.Showing);
        fresh->InternalShutDown();
        EXPECT_EQ(recorder.Parameters(), c.Closes);
        EXPECT_EQ(Texts(fresh->HelpFilesOpened()), c.Left);
    }
}
