// The parameter string handed to the viewer program, and the opened-files list.
#include "TestSupport.hpp"

using namespace TestSupport;
using System::String;
using System::HelpIntfs::EHelpSystemException;
using Vcl::VarnelHelpViewer::TPoint;

namespace {

const String HelpFile = u"/app/help/Varnel-Kodo-Help.varnel";

// Each test gets its own viewer whose program is a file in a temporary directory, while the
// recorder keeps the starts, so the tests compare strings without running a help viewer.
class CommandLine : public ::testing::Test {
protected:
    CommandLine() { viewer->SetViewerApp(dir.File("Brivex.exe")); }

    // Sets all three values on each call, because the table test sends its rows through one viewer
    // and a leftover position would show up in the next row.
    void Place(TPoint pos, TPoint size, bool onTop)
    {
        viewer->SetDefWindowPos(pos);
        viewer->SetDefWindowSize(size);
        viewer->SetDefStayOnTop(onTop);
    }
    // Makes one request that must succeed and returns its parameter string. The count is compared
    // with the one taken before the call, so it also works after earlier launches in the same
    // test.
    String Sent(const String& file, const String& page, int context, bool close)
    {
        const std::size_t before = recorder.Launches.size();
        EXPECT_TRUE(viewer->CallVarnelHelp(file, page, context, close));
        EXPECT_EQ(recorder.Launches.size(), before + 1);
        // A failed expectation does not end the function, so the list can still be empty here, and
        // back() on an empty list is undefined.
        return recorder.Launches.empty() ? String() : recorder.Launches.back().Parameters;
    }

    // Members are destroyed in reverse order: the recorder first and the directory last, after the
    // viewer whose program lies in it.
    TTempDir dir;
    TFreshViewer viewer;
    TLaunchRecorder recorder;
};

struct TCase {
    const char* Name;
    TPoint Pos, Size;
    bool OnTop;
    const char16_t* Page;
    int Context;
    bool Close;
    const char16_t* Expected;  // after the quoted help file
};

// A position of {0, 0} means none, so even a size of 774 by 598 adds nothing, while {0, 5} gives "
// /defpos:0,5" because one coordinate is not zero. Rows that set several things at once fix the
// precedence: close drops context, page and placement, and a context drops the page.
const TCase Cases[] = {
    // clang-format off
    // The examples of the command-line format.
    {"contents", {900, 120}, {774, 598}, true, u"", 0, false, u" /defpos:900,120,774,598,stayontop"},
    {"context", {900, 120}, {774, 598}, true, u"", 1001, false, u" 1001 /defpos:900,120,774,598,stayontop"},
    {"page", {900, 120}, {774, 598}, true, u"index.html?topic2.html", 0, false,
     u" \"index.html?topic2.html\" /defpos:900,120,774,598,stayontop"},
    {"close", {900, 120}, {774, 598}, true, u"", 0, true, u" close"},
    {"contents unplaced", {0, 0}, {0, 0}, true, u"", 0, false, u""},
    // A size goes only with a position, on-top only with a size.
    {"size without position", {0, 0}, {774, 598}, true, u"", 0, false, u""},
    {"position without size", {900, 120}, {0, 0}, true, u"", 0, false, u" /defpos:900,120"},
    {"position and size", {900, 120}, {774, 598}, false, u"", 0, false, u" /defpos:900,120,774,598"},
    {"only X requested", {0, 5}, {0, 0}, false, u"", 0, false, u" /defpos:0,5"},
    {"negative position", {-120, 40}, {0, 0}, false, u"", 0, false, u" /defpos:-120,40"},
    {"negative context", {0, 0}, {0, 0}, false, u"", -5, false, u" -5"},
    {"close wins over context and page", {900, 120}, {774, 598}, true, u"index.html?a.html", 1001, true, u" close"},
    {"context wins over page", {0, 0}, {0, 0}, false, u"index.html?a.html", 7, false, u" 7"},
    {"nothing escaped", {0, 0}, {0, 0}, false, u"a \"b\" %s", 0, false, u" \"a \"b\" %s\""},
    // clang-format on
};

}  // namespace

TEST_F(CommandLine, EveryShapeOfRequestGivesItsExactString)
{
    for (const TCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        Place(c.Pos, c.Size, c.OnTop);
        EXPECT_EQ(Sent(HelpFile, c.Page, c.Context, c.Close), u"\"" + HelpFile + u"\"" + c.Expected);
        EXPECT_EQ(recorder.Launches.back().Program, viewer->ViewerApp());
    }
}

TEST_F(CommandLine, UsesTheHelpSystemsCurrentFileWhenNoneIsGiven)
{
    // The manager supplies a file only when the request has none: "other.varnel" goes out as given
    // although the manager still names HelpFile.
    System::Ref<TFakeHelpManager> manager(new TFakeHelpManager);
    manager->HelpFile = HelpFile;
    viewer->SetHelpManager(manager);
    EXPECT_EQ(Sent(u"", u"", 1001, false), u"\"" + HelpFile + u"\" 1001");
    EXPECT_EQ(Sent(u"other.varnel", u"", 0, false), u"\"other.varnel\"");
}

TEST_F(CommandLine, NoHelpFileStartsNothingButTheViewerCheckStillComesFirst)
{
    // The viewer file exists here, so the call gets as far as the missing help file and reports it
    // by returning false, not by throwing.
    EXPECT_FALSE(viewer->CallVarnelHelp(u"", u"index.html?a.html", 0, false));
    EXPECT_TRUE(recorder.Launches.empty());
    EXPECT_EQ(viewer->HelpFilesOpened().Count(), 0);

    // A second viewer is needed because a viewer file that was found once is not looked for again.
    TFreshViewer missing;
    missing->SetViewerApp(dir.U("missing.exe"));
    EXPECT_THROW(missing->CallVarnelHelp(u"", u"", 0, false), EHelpSystemException);
}

TEST_F(CommandLine, OpenedFilesListFollowsOpensAndCloses)
{
    // B is opened before A to show that the list is sorted. The third request differs from
    // "A.varnel" only in case, so it adds no entry and the first spelling stays.
    Sent(u"B.varnel", u"", 0, false);
    Sent(u"A.varnel", u"", 0, false);
    Sent(u"a.varnel", u"", 1, false);
    EXPECT_EQ(Texts(viewer->HelpFilesOpened()), (std::vector<String>{u"A.varnel", u"B.varnel"}));

    Sent(u"a.VARNEL", u"", 0, true);
    EXPECT_EQ(Texts(viewer->HelpFilesOpened()), (std::vector<String>{u"B.varnel"}));
    // A close request for a file not in the list still goes out, and records it.
    EXPECT_EQ(Sent(u"A.varnel", u"", 0, true), u"\"A.varnel\" close");
    EXPECT_EQ(Texts(viewer->HelpFilesOpened()), (std::vector<String>{u"A.varnel", u"B.varnel"}));
}

TEST_F(CommandLine, AFailedStartIsReportedAndNotRecorded)
{
    // Puts one entry in the list, so that the failed close further down has something it must
    // leave alone.
    Sent(u"first.varnel", u"", 0, false);
    recorder.FailWith = u"Permission denied";
    try {
        viewer->CallVarnelHelp(u"second.varnel", u"", 0, false);
        FAIL() << "no exception";
    } catch (const EHelpSystemException& e) {
        EXPECT_EQ(e.Message(), u"Unable to start help viewer \"" + viewer->ViewerApp() + u"\": Permission denied");
    }
    // A close that could not be started must keep its entry, since the file may still be showing.
    EXPECT_THROW(viewer->CallVarnelHelp(u"first.varnel", u"", 0, true), EHelpSystemException);
    EXPECT_EQ(Texts(viewer->HelpFilesOpened()), (std::vector<String>{u"first.varnel"}));
    // The viewer file was found once; a failed start does not undo that.
    recorder.FailWith.reset();
    // With the program file gone, the next request would throw if the viewer looked for it again.
    std::filesystem::remove(dir.Path() / "Brivex.exe");
    EXPECT_NO_THROW(Sent(u"second.varnel", u"", 0, false));
}
