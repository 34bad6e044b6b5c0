// The C interface as a program meets it: every request starts the viewer
// program with the command line the C++ bridge gives the same request, and
// every failure is a status with the bridge's words, never an exception.
// This program links the bridge too, statically: its own copy, beside the
// library's, which keeps its symbols to itself.
#include "varnel-help.h"

#include "RecordedStarts.hpp"
#include "TestSupport.hpp"

#include "System.HelpIntfs.hpp"
#include "System.Presence.hpp"

#include <functional>

using namespace TestSupport;
using System::String;
using System::HelpIntfs::IHelpSystem;
using System::SysUtils::Utf16;
using System::SysUtils::Utf8;
using Vcl::VarnelHelpViewer::HelpViewer;

namespace {

std::string Text(const std::filesystem::path& path) { return Utf8(path.u16string()); }

// Sets up one C handle and the bridge linked into this program with the same help file and the
// same recording program, so that a request made either way can be compared. No help file is
// created at helpFile: the tests look only at the starts and the statuses.
class CInterface : public ::testing::Test {
protected:
    // Uses EXPECT because GoogleTest's ASSERT macros return from the function, which a constructor
    // does not allow.
    CInterface()
    {
        EXPECT_EQ(varnel_help_new(Text(helpFile).c_str(), &help), VARNEL_HELP_OK);
        EXPECT_EQ(varnel_help_set_viewer(help, Text(recorder.Program()).c_str()), VARNEL_HELP_OK);
        // The handle's viewer reaches only the library's copy of the bridge, so this program's
        // copy has to be given the same program separately.
        HelpViewer->SetViewerApp(recorder.Program().u16string());
        System::HelpIntfs::GetHelpSystem(helpSystem);
    }
    // Also runs after a failed varnel_help_new, where help is null and freeing does nothing.
    ~CInterface() override { varnel_help_free(help); }

    // The one start `request` made, checked to be one.
    TRecordedStart Started(const std::function<void()>& request)
    {
        // The request has to run before Take. An empty result is reported and then replaced by a
        // blank start, since front() on an empty vector is undefined.
        request();
        auto starts = recorder.Take(1);
        EXPECT_EQ(starts.size(), 1u);
        return starts.empty() ? TRecordedStart{} : starts.front();
    }

    // The presence object of this test's own.
    TTempDir runtime;
    // Declared after runtime, whose path it reads; members are initialized in the order of their
    // declaration.
    TScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.Path().string()};
    TTempDir dir;
    // A blank and a letter beyond ASCII, which the command line carries as they are.
    const std::filesystem::path helpFile = dir.Path() / u"help" / u"Notes Hilfe-\u00e4.varnel";
    TRecordedStarts recorder;
    varnel_help* help = nullptr;
    System::Ref<IHelpSystem> helpSystem;
};

// An empty initializer makes every field zero or false, which asks for no placement.
struct TPlacement {
    int Left, Top, Width, Height;
    bool OnTop;
};

// One request in both its forms, C and Bridge. Expected is written out by hand, so a mistake that
// both forms share still fails.
struct TRequestCase {
    const char* Name;
    TPlacement Placement;
    std::function<varnel_help_status(varnel_help*)> C;
    std::function<void(IHelpSystem&, const String& file)> Bridge;
    const char16_t* Expected;  // after the quoted help file
};

// The topic rows fix where ".html" goes: before the first "#", with the rest kept, so "a#b#c"
// gives a.html#b#c and an empty keyword gives just ".html". The last rows fix what a placement
// needs: 900,120 without a size gives /defpos:900,120 and drops stayontop, while a size at 0,0
// gives no /defpos at all.
const TRequestCase RequestCases[] = {
    // clang-format off
    {"contents", {}, varnel_help_show_contents,
     [](IHelpSystem& h, const String& f) { h.Hook(0, f, System::HelpIntfs::HELP_CONTENTS, 0); }, u""},
    {"context", {}, [](varnel_help* c) { return varnel_help_show_context(c, 1001); },
     [](IHelpSystem& h, const String& f) { h.ShowContextHelp(1001, f); }, u" 1001"},
    {"negative context", {}, [](varnel_help* c) { return varnel_help_show_context(c, -5); },
     [](IHelpSystem& h, const String& f) { h.ShowContextHelp(-5, f); }, u" -5"},
    {"keyword", {}, [](varnel_help* c) { return varnel_help_show_keyword(c, "topic2"); },
     [](IHelpSystem& h, const String& f) { h.ShowHelp(u"topic2", f); }, u" \"index.html?topic2.html\""},
    {"keyword with anchor", {}, [](varnel_help* c) { return varnel_help_show_keyword(c, "topic1#anchor1"); },
     [](IHelpSystem& h, const String& f) { h.ShowHelp(u"topic1#anchor1", f); },
     u" \"index.html?topic1.html#anchor1\""},
    {"empty keyword", {}, [](varnel_help* c) { return varnel_help_show_keyword(c, ""); },
     [](IHelpSystem& h, const String& f) { h.ShowHelp(u"", f); }, u" \"index.html?.html\""},
    {"topic", {}, [](varnel_help* c) { return varnel_help_show_topic(c, "topic3"); },
     [](IHelpSystem& h, const String& f) { h.ShowTopicHelp(u"topic3", f); }, u" \"index.html?topic3.html\""},
    {"topic with anchors", {}, [](varnel_help* c) { return varnel_help_show_topic(c, "a#b#c"); },
     [](IHelpSystem& h, const String& f) { h.ShowTopicHelp(u"a#b#c", f); }, u" \"index.html?a.html#b#c\""},
    {"topic beyond ASCII", {}, [](varnel_help* c) { return varnel_help_show_topic(c, "\xc3\x9c" "bersicht#\xe2\x82\xac"); },
     [](IHelpSystem& h, const String& f) { h.ShowTopicHelp(u"\u00dcbersicht#\u20ac", f); },
     u" \"index.html?\u00dcbersicht.html#\u20ac\""},
    {"placed, on top", {900, 120, 774, 598, true}, [](varnel_help* c) { return varnel_help_show_context(c, 1001); },
     [](IHelpSystem& h, const String& f) { h.ShowContextHelp(1001, f); }, u" 1001 /defpos:900,120,774,598,stayontop"},
    {"placed contents", {-120, 40, 774, 598, false}, varnel_help_show_contents,
     [](IHelpSystem& h, const String& f) { h.Hook(0, f, System::HelpIntfs::HELP_CONTENTS, 0); },
     u" /defpos:-120,40,774,598"},
    {"a position alone", {900, 120, 0, 0, true}, [](varnel_help* c) { return varnel_help_show_keyword(c, "k"); },
     [](IHelpSystem& h, const String& f) { h.ShowHelp(u"k", f); }, u" \"index.html?k.html\" /defpos:900,120"},
    {"a size without a position", {0, 0, 774, 598, true}, varnel_help_show_contents,
     [](IHelpSystem& h, const String& f) { h.Hook(0, f, System::HelpIntfs::HELP_CONTENTS, 0); }, u""},
    // clang-format on
};

}  // namespace

// Each row is asked first through the C handle and then through the bridge, and one start is taken
// after each, so the two command lines cannot be mixed up.
TEST_F(CInterface, EveryRequestStartsTheViewerWithTheBridgesCommandLine)
{
    const String file = helpFile.u16string();
    for (const TRequestCase& c : RequestCases) {
        SCOPED_TRACE(c.Name);
        const TPlacement& p = c.Placement;
        // Set for every row, the all-zero ones included, because the handle keeps its placement:
        // without this, the row after a placed one would inherit its /defpos.
        ASSERT_EQ(varnel_help_set_placement(help, p.Left, p.Top, p.Width, p.Height, p.OnTop), VARNEL_HELP_OK);
        const TRecordedStart fromC = Started([&] {
            EXPECT_EQ(c.C(help), VARNEL_HELP_OK);
            EXPECT_STREQ(varnel_help_message(help), "");
        });

        // The bridge takes in three calls what varnel_help_set_placement takes in one. These are
        // also kept between rows and so are set each time.
        HelpViewer->SetDefWindowPos({p.Left, p.Top});
        HelpViewer->SetDefWindowSize({p.Width, p.Height});
        HelpViewer->SetDefStayOnTop(p.OnTop);
        const TRecordedStart fromBridge = Started([&] { c.Bridge(*helpSystem, file); });

        EXPECT_EQ(fromC.Parameters, fromBridge.Parameters);
        // For the row "context" this is the quoted help file followed by a blank and 1001.
        EXPECT_EQ(fromC.Parameters, u"\"" + file + u"\"" + c.Expected);
        EXPECT_EQ(fromC.Program, fromBridge.Program);
    }
}

// With help showing, CClient's test sees the closes: the list of opened files
// is the process's, which this program's other tests share.
TEST_F(CInterface, WhileNoHelpShowsTheProbeSaysSoAndCloseStartsNothing)
{
    // Gives the library an opened file, so that the close below has something to pass over.
    // Started also takes this start from the recorder, which leaves Take(0) to see only later
    // ones.
    Started([&] { varnel_help_show_contents(help); });
    int showing = -1;
    EXPECT_EQ(varnel_help_is_showing(help, &showing), VARNEL_HELP_OK);
    EXPECT_EQ(showing, 0);
    EXPECT_EQ(varnel_help_close(help), VARNEL_HELP_OK);
    EXPECT_TRUE(recorder.Take(0).empty());

    // Stands in for a viewer showing help: the presence is held under the program's file name, and
    // the probe must find it. It has to stay alive until the probe has answered.
    const auto hold = System::Presence::THold::TryAcquire(recorder.Program().filename().u16string());
    ASSERT_TRUE(hold);
    EXPECT_EQ(varnel_help_is_showing(help, &showing), VARNEL_HELP_OK);
    EXPECT_EQ(showing, 1);
}

TEST(CInterfaceFailures, ANullHandleIsAStatusForEveryFunction)
{
    // Starts at -1, which is neither answer, so the check for 0 below proves that the call wrote
    // it even with a null handle.
    int showing = -1;
    const std::pair<const char*, varnel_help_status> calls[] = {
        {"set_file", varnel_help_set_file(nullptr, "x.varnel")},
        {"set_viewer", varnel_help_set_viewer(nullptr, "Brivex.exe")},
        {"set_placement", varnel_help_set_placement(nullptr, 1, 2, 3, 4, 1)},
        {"show_contents", varnel_help_show_contents(nullptr)},
        {"show_context", varnel_help_show_context(nullptr, 1001)},
        {"show_keyword", varnel_help_show_keyword(nullptr, "k")},
        {"show_topic", varnel_help_show_topic(nullptr, "t")},
        {"is_showing", varnel_help_is_showing(nullptr, &showing)},
        {"close", varnel_help_close(nullptr)},
    };
    for (const auto& [name, status] : calls)
        EXPECT_EQ(status, VARNEL_HELP_NULL_HANDLE) << name;
    EXPECT_EQ(showing, 0);
    EXPECT_STREQ(varnel_help_message(nullptr), "The help handle is null");
    EXPECT_STREQ(varnel_help_file(nullptr), "");
    EXPECT_STREQ(varnel_help_viewer(nullptr), "");
    varnel_help_free(nullptr);
    EXPECT_EQ(varnel_help_new("x.varnel", nullptr), VARNEL_HELP_NULL_ARGUMENT);
}

// Checks for each refused argument that the status and the message name the right failure and that
// the handle keeps its help file and viewer.
TEST_F(CInterface, ArgumentsThatAreNullOrNotUtf8AreRefusedAndChangeNothing)
{
    int showing = 0;
    const struct {
        const char* Name;
        std::function<varnel_help_status(varnel_help*)> Call;
        varnel_help_status Status;
        const char* Message;
    } cases[] = {
        {"null keyword", [](varnel_help* h) { return varnel_help_show_keyword(h, nullptr); }, VARNEL_HELP_NULL_ARGUMENT,
         "The argument keyword is null"},
        {"null topic", [](varnel_help* h) { return varnel_help_show_topic(h, nullptr); }, VARNEL_HELP_NULL_ARGUMENT,
         "The argument topic is null"},
        {"null answer", [](varnel_help* h) { return varnel_help_is_showing(h, nullptr); }, VARNEL_HELP_NULL_ARGUMENT,
         "The argument showing is null"},
        // A lone continuation byte, an overlong "/", a surrogate, a sequence cut short.
        {"keyword", [](varnel_help* h) { return varnel_help_show_keyword(h, "a\x80"); }, VARNEL_HELP_INVALID_UTF8,
         "The argument keyword is not UTF-8"},
        {"topic", [](varnel_help* h) { return varnel_help_show_topic(h, "\xc0\xaf"); }, VARNEL_HELP_INVALID_UTF8,
         "The argument topic is not UTF-8"},
        {"help file", [](varnel_help* h) { return varnel_help_set_file(h, "/srv/\xed\xa0\x80.varnel"); },
         VARNEL_HELP_INVALID_UTF8, "The argument help_file is not UTF-8"},
        {"viewer", [](varnel_help* h) { return varnel_help_set_viewer(h, "/usr/bin/\xe2\x82"); },
         VARNEL_HELP_INVALID_UTF8, "The argument viewer_program is not UTF-8"},
    };
    // Copied into strings because a returned pointer is valid only until the next call with the
    // handle.
    const std::string file = varnel_help_file(help), viewer = varnel_help_viewer(help);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Call(help), c.Status);
        EXPECT_STREQ(varnel_help_message(help), c.Message);
        EXPECT_EQ(varnel_help_file(help), file);
        EXPECT_EQ(varnel_help_viewer(help), viewer);
    }
    // The next call that succeeds says so; nothing was started before it.
    EXPECT_EQ(varnel_help_is_showing(help, &showing), VARNEL_HELP_OK);
    EXPECT_STREQ(varnel_help_message(help), "");
    EXPECT_TRUE(recorder.Take(0).empty());

    // A pointer that is not null and is never dereferenced; it shows that a failed varnel_help_new
    // sets the result to null rather than leaving it as it was.
    varnel_help* none = reinterpret_cast<varnel_help*>(1);
    EXPECT_EQ(varnel_help_new("\xff.varnel", &none), VARNEL_HELP_INVALID_UTF8);
    EXPECT_EQ(none, nullptr);
}

// An empty help file clears the one the fixture set. The four requests to show help then fail
// before any start, while the probe answers 0 and close succeeds.
TEST_F(CInterface, WithoutAHelpFileNothingIsShownButTheProbeAndCloseWork)
{
    ASSERT_EQ(varnel_help_set_file(help, ""), VARNEL_HELP_OK);
    EXPECT_STREQ(varnel_help_file(help), "");
    const std::function<varnel_help_status()> requests[] = {
        [&] { return varnel_help_show_contents(help); },
        [&] { return varnel_help_show_context(help, 1001); },
        [&] { return varnel_help_show_keyword(help, "k"); },
        [&] { return varnel_help_show_topic(help, "t"); },
    };
    for (const auto& request : requests) {
        EXPECT_EQ(request(), VARNEL_HELP_NO_HELP_FILE);
        EXPECT_STREQ(varnel_help_message(help), "Unable to show help: no help file is set");
    }
    int showing = -1;
    EXPECT_EQ(varnel_help_is_showing(help, &showing), VARNEL_HELP_OK);
    EXPECT_EQ(showing, 0);
    EXPECT_EQ(varnel_help_close(help), VARNEL_HELP_OK);
    EXPECT_TRUE(recorder.Take(0).empty());
}

// The first request must succeed: only once a viewer has been found does a vanished program give
// VIEWER_NOT_STARTED instead of VIEWER_NOT_FOUND.
TEST_F(CInterface, AViewerThatCannotBeStartedIsAStatusWithTheSystemsReason)
{
    Started([&] { varnel_help_show_contents(help); });
    // Found once, then gone: the bridge does not look again, the start fails.
    std::filesystem::remove(recorder.Program());
    EXPECT_EQ(varnel_help_show_context(help, 1001), VARNEL_HELP_VIEWER_NOT_STARTED);
    const std::string prefix = "Unable to start help viewer \"" + Text(recorder.Program()) + "\": ";
    const std::string message = varnel_help_message(help);
    EXPECT_EQ(message.substr(0, prefix.size()), prefix);
    // The reason is the system's own text and differs between systems, so it is only required not
    // to be empty.
    EXPECT_GT(message.size(), prefix.size());
}

// Gets the program's directory by cutting the ten characters of "Brivex.exe" off the full viewer
// path, which leaves the closing separator in place.
TEST_F(CInterface, RelativePathsAreTakenFromTheProgramsDirectory)
{
    ASSERT_EQ(varnel_help_set_file(help, "help/Notes.varnel"), VARNEL_HELP_OK);
    ASSERT_EQ(varnel_help_set_viewer(help, "Brivex.exe"), VARNEL_HELP_OK);
    const String viewer = Utf16(varnel_help_viewer(help));
    const String directory = viewer.substr(0, viewer.size() - String(u"Brivex.exe").size());
    // Appending an empty path adds the closing separator that directory has.
    EXPECT_EQ(directory, (std::filesystem::path(TEST_PROGRAM_DIRECTORY) / "").make_preferred().u16string());
    // The relative part keeps its "/" as given, whatever separator the directory uses.
    EXPECT_EQ(Utf16(varnel_help_file(help)), directory + u"help/Notes.varnel");
    // Without one of its own, a handle starts the viewer beside the program
    // where none is installed, as this test's build installs none.
    varnel_help* fresh = nullptr;
    // A new handle is needed here, since the fixture's has had its viewer set.
    ASSERT_EQ(varnel_help_new(nullptr, &fresh), VARNEL_HELP_OK);
    EXPECT_EQ(Utf16(varnel_help_viewer(fresh)), viewer);
    varnel_help_free(fresh);
}
