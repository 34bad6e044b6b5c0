// Help requests as the help system delivers them to the registered bridge, and
// the old-style command codes the bridge accepts itself.
#include "TestSupport.hpp"

#include "System.Presence.hpp"

using namespace TestSupport;
using System::Ref;
using System::String;
using System::HelpIntfs::EHelpSystemException;
using System::HelpIntfs::GetHelpSystem;
using System::HelpIntfs::IHelpSystem;
using Vcl::VarnelHelpViewer::HelpViewer;
using Vcl::VarnelHelpViewer::HelpViewerIntf;

namespace {

const String HelpFile = u"/app/help/Varnel-Kodo-Help.varnel";
// Built from HelpFile, so it has to stay below it: objects in one source file are initialized in
// the order of their definitions.
const String Q = u"\"" + HelpFile + u"\"";

// The module's own viewer, registered at start-up, with a viewer file in place.
class HelpRequests : public ::testing::Test {
protected:
    // Points the per-user runtime directory at a temporary one for the length of the test. The
    // variable is set from runtime's path, so runtime must be declared before env.
    HelpRequests() : env("XDG_RUNTIME_DIR", runtime.Path().string())
    {
        EXPECT_TRUE(GetHelpSystem(helpSystem));
        // HelpViewer is one object shared by all these tests, so each test names its own program
        // file and the destructor puts the plain name back.
        HelpViewer->SetViewerApp(dir.File("Brivex.exe"));
    }
    ~HelpRequests() override
    {
        // The name is reset before the shutdown, and the presence is then held under that same
        // name. The members outlive this body, so the recorder still catches the close requests
        // that SoftShutDown may send.
        HelpViewer->SetViewerApp(u"Brivex.exe");
        // Leave the module's list as it was found: empty.
        auto showing = System::Presence::THold::TryAcquire(u"Brivex.exe");
        HelpViewer->SoftShutDown();
    }

    // Makes `file` the help system's current file without showing anything.
    void MakeCurrent(const String& file)
    {
        // The file becomes current even when the request is refused, as it is for an empty name,
        // so the exception is of no interest here.
        try {
            helpSystem->ShowTopicHelp(u"", file);
        } catch (const EHelpSystemException&) {
        }
        // With a real file the request above does start the viewer. Clearing the record forgets
        // that launch, but the file stays in the viewer's list of opened files, which later close
        // requests go by.
        recorder.Launches.clear();
    }

    TTempDir runtime, dir;
    TScopedEnv env;
    TLaunchRecorder recorder;
    Ref<IHelpSystem> helpSystem;
};

}  // namespace

TEST(Registration, TheModuleRegisteredItsViewerAtStartUp)
{
    // Must be a fatal check, because the lines below dereference the pointer.
    ASSERT_NE(HelpViewer, nullptr);
    // The cast makes both sides pointers to the same interface part of the object, which has more
    // than one base class.
    EXPECT_EQ(HelpViewerIntf.get(), static_cast<System::HelpIntfs::IExtendedHelpViewer*>(HelpViewer));
    EXPECT_EQ(HelpViewer->ViewerID(), 1);
    EXPECT_TRUE(HelpViewer->HelpManager());
    // HelpViewerIntf and the help system hold one reference each.
    EXPECT_EQ(HelpViewer->RefCount(), 2);
}

TEST_F(HelpRequests, EachKindOfRequestWithACurrentHelpFile)
{
    // Seven requests give six launches, because command 257 is refused and adds none. Commands 1
    // and 8 both carry a context number in their data, and -7 keeps its sign on the way.
    helpSystem->ShowContextHelp(1001, HelpFile);
    helpSystem->ShowHelp(u"topic1#anchor1", HelpFile);
    helpSystem->ShowTopicHelp(u"topic3", HelpFile);
    helpSystem->Hook(0, HelpFile, 3, 0);
    helpSystem->Hook(0, HelpFile, 1, 1001);
    helpSystem->Hook(0, HelpFile, 8, -7);
    EXPECT_FALSE(helpSystem->Hook(0, HelpFile, 257, 0));
    EXPECT_EQ(recorder.Parameters(), (std::vector<String>{
                                         Q + u" 1001",
                                         Q + u" \"index.html?topic1.html#anchor1\"",
                                         Q + u" \"index.html?topic3.html\"",
                                         Q,
                                         Q + u" 1001",
                                         Q + u" -7",
                                     }));
    {
        // The result is kept in a named variable so that it lives to the end of the block; a
        // discarded one would be destroyed before the quit request. The requests all named one
        // file, so a single close empties the list.
        auto showing = System::Presence::THold::TryAcquire(u"Brivex.exe");
        helpSystem->Hook(0, HelpFile, 2, 0);
    }
    EXPECT_EQ(recorder.Parameters().back(), Q + u" close");
    EXPECT_EQ(HelpViewer->HelpFilesOpened().Count(), 0);
}

TEST_F(HelpRequests, WithoutACurrentHelpFileNothingStarts)
{
    // The help system outlives each test, so a file left current by an earlier one has to be
    // cleared first.
    MakeCurrent(u"");
    // Context and topic requests find no viewer that understands them.
    EXPECT_THROW(helpSystem->ShowContextHelp(1001, u""), EHelpSystemException);
    EXPECT_THROW(helpSystem->ShowTopicHelp(u"topic3", u""), EHelpSystemException);
    // Keyword and contents requests reach the bridge, which has no file to show.
    helpSystem->ShowHelp(u"topic2", u"");
    // Command 3 asks for the contents, the same request that ShowTableOfContents makes, and
    // neither has a file to send.
    helpSystem->Hook(0, u"", 3, 0);
    helpSystem->ShowTableOfContents();
    // Quit closes what is open whatever the current file.
    auto showing = System::Presence::THold::TryAcquire(u"Brivex.exe");
    // Nothing was opened in this test, so quitting has no file to close and the record stays
    // empty.
    helpSystem->Hook(0, u"", 2, 0);
    EXPECT_TRUE(recorder.Launches.empty());
}

TEST_F(HelpRequests, TheHelpSystemNamesWhatNoViewerUnderstood)
{
    MakeCurrent(u"");
    try {
        helpSystem->ShowContextHelp(1001, u"");
        FAIL();
    } catch (const EHelpSystemException& e) {
        EXPECT_EQ(e.Message(), u"No help viewer understands the help context 1001 of \"\"");
    }
}

TEST_F(HelpRequests, UnderstandingDependsOnlyOnTheCurrentFile)
{
    MakeCurrent(u"");
    // A keyword is accepted even without a current file. That is why ShowHelp reaches the bridge
    // and quietly does nothing, while context and topic requests are refused with an exception.
    EXPECT_EQ(HelpViewer->UnderstandsKeyword(u""), 1);
    // Naming a file in the question is not enough: "x.varnel" is given, yet the answer is false
    // because the current file is empty.
    EXPECT_FALSE(HelpViewer->UnderstandsContext(1001, u"x.varnel"));
    EXPECT_FALSE(HelpViewer->UnderstandsTopic(u"topic1"));
    MakeCurrent(HelpFile);
    // With a current file the arguments no longer matter, so context 0 with no file name is
    // accepted too.
    EXPECT_TRUE(HelpViewer->UnderstandsContext(0, u""));
    EXPECT_TRUE(HelpViewer->UnderstandsTopic(u""));
    EXPECT_TRUE(HelpViewer->CanShowTableOfContents());
    // The bridge offers no keyword matches, but it returns an empty list and not null, so the
    // caller can use the result directly.
    EXPECT_EQ(HelpViewer->GetHelpStrings(u"topic1")->Count(), 0);
}

TEST_F(HelpRequests, DisplayTopicSplitsTheAnchorOff)
{
    MakeCurrent(HelpFile);
    // The split is at the first "#", which stays with the anchor. So "a#b#c" gives topic "a" and
    // anchor "#b#c", "#top" leaves an empty topic before ".html", and "topic3#" keeps its lone
    // "#".
    const struct {
        const char16_t* Topic;
        const char16_t* Address;
    } cases[] = {
        // clang-format off
        {u"topic2", u"index.html?topic2.html"},
        {u"topic1#anchor1", u"index.html?topic1.html#anchor1"},
        {u"a#b#c", u"index.html?a.html#b#c"},
        {u"#top", u"index.html?.html#top"},
        {u"topic3#", u"index.html?topic3.html#"},
        // clang-format on
    };
    for (const auto& c : cases) {
        HelpViewer->DisplayTopic(String(c.Topic));
        EXPECT_EQ(recorder.Parameters().back(), Q + u" \"" + c.Address + u"\"") << System::SysUtils::Utf8(c.Topic);
    }
    // When the anchor is passed separately, a "#" is put in front only if the anchor is not empty
    // and does not already start with one.
    const struct {
        const char16_t *Topic, *Anchor, *Address;
    } pairs[] = {
        // clang-format off
        {u"t", u"x", u"index.html?t.html#x"},
        {u"t", u"#x", u"index.html?t.html#x"},
        {u"t", u"", u"index.html?t.html"},
        // clang-format on
    };
    for (const auto& c : pairs) {
        HelpViewer->DisplayTopic(c.Topic, c.Anchor);
        EXPECT_EQ(recorder.Parameters().back(), Q + u" \"" + c.Address + u"\"") << System::SysUtils::Utf8(c.Anchor);
    }
}

TEST_F(HelpRequests, UrlSyntaxTemplatesAreFilledOrRefusedByName)
{
    MakeCurrent(HelpFile);
    // Topic "t" and anchor "#a" fill the %s places in that order, and "%%" becomes "%". So
    // "%s%%20x%s" gives "t", "%", "20x" and "#a", which is "t%20x#a". A template with fewer places
    // simply drops the rest, while a third %s or any other character after "%" is refused.
    const struct {
        const char16_t* Template;
        const char16_t* Address;  // null: refused
    } cases[] = {
        // clang-format off
        {u"%s", u"t"},
        {u"page.html", u"page.html"},
        {u"%s%%20x%s", u"t%20x#a"},
        {u"p/%s.htm%s?100%%", u"p/t.htm#a?100%"},
        {u"%s%s%s", nullptr},
        {u"%d%s", nullptr},
        {u"%x", nullptr},
        {u"50%", nullptr},
        {u"%20%s", nullptr},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(System::SysUtils::Utf8(c.Template));
        HelpViewer->SetUrlSyntax(c.Template);
        if (c.Address) {
            HelpViewer->DisplayTopic(u"t#a");
            EXPECT_EQ(recorder.Parameters().back(), Q + u" \"" + c.Address + u"\"");
            continue;
        }
        // Taken for each refused row, because the record still holds the launches of the rows
        // before it.
        const std::size_t before = recorder.Launches.size();
        try {
            HelpViewer->DisplayTopic(u"t#a");
            ADD_FAILURE() << "no exception";
        } catch (const EHelpSystemException& e) {
            EXPECT_NE(e.Message().find(u"\"" + String(c.Template) + u"\""), String::npos)
                << System::SysUtils::Utf8(e.Message());
        }
        EXPECT_EQ(recorder.Launches.size(), before);
    }
    // The viewer is shared and the fixture's destructor does not restore the template, so later
    // tests would build their addresses from the last row.
    HelpViewer->SetUrlSyntax(u"index.html?%s.html%s");
}

TEST_F(HelpRequests, OldStyleWinHelpCodes)
{
    // The presence is held under a name other than the viewer's own, and the quit row below still
    // expects its close to go out.
    auto showing = System::Presence::THold::TryAcquire(u"Other.exe");
    // Data arrives unsigned but is sent as a signed 32-bit context: 0xFFFFFFFB is 4294967291, and
    // less 4294967296 that is -5. Command 8 is refused here, although the help system's Hook does
    // get a context shown for it. The quit row has to follow the rows that open the file.
    const struct {
        System::Word Command;
        System::NativeUInt Data;
        bool Result;
        const char16_t* Sent;  // after the quoted file; null: nothing
    } cases[] = {
        // clang-format off
        {1, 1001, true, u" 1001"},
        {1, 0xFFFFFFFBu, true, u" -5"},
        {3, 0, true, u""},
        {4, 0, true, u""},
        {11, 0, true, u""},
        {2, 0, true, u" close"},
        {8, 0, false, nullptr},
        {257, 0, false, nullptr},
        {0, 0, false, nullptr},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command);
        recorder.Launches.clear();
        EXPECT_EQ(HelpViewer->CallWinHelp(0, HelpFile, c.Command, c.Data), c.Result);
        // Null and an empty string differ: null means no launch at all, an empty string means a
        // launch with the quoted file alone.
        if (c.Sent)
            EXPECT_EQ(recorder.Parameters(), std::vector<String>{Q + c.Sent});
        else
            EXPECT_TRUE(recorder.Launches.empty());
    }
}

TEST_F(HelpRequests, HtmlHelpCodes)
{
    // The contents rows ignore the file name they are given, so a current file must be set.
    MakeCurrent(HelpFile);
    // Only code 15 uses its data. Code 1 comes with 5, yet the contents are requested and the 5 is
    // not sent.
    const struct {
        System::Integer Command;
        System::NativeUInt Data;
        const char16_t* Sent;
    } cases[] = {
        // clang-format off
        {15, 1001, u" 1001"},
        {0, 0, u""},
        {2, 0, u""},
        {1, 5, u""},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command);
        recorder.Launches.clear();
        // The result is 0 even for requests that were sent, so a caller cannot tell success from
        // it.
        EXPECT_EQ(HelpViewer->CallHtmlHelp(0, u"other.varnel", c.Command, c.Data), 0u);
        // A context request names its file; the contents use the current one.
        const String file = c.Command == 15 ? String(u"\"other.varnel\"") : Q;
        EXPECT_EQ(recorder.Parameters(), std::vector<String>{file + c.Sent});
    }
    recorder.Launches.clear();
    auto showing = System::Presence::THold::TryAcquire(u"Brivex.exe");
    // Code 18 closes all opened files whatever name is passed. There are two: "other.varnel" from
    // the first row and HelpFile from MakeCurrent and the contents rows. HelpFile starts with "/",
    // which sorts before "o", so it is closed last.
    EXPECT_EQ(HelpViewer->CallHtmlHelp(0, u"", 18, 0), 0u);
    // From the last entry of the sorted list down.
    EXPECT_EQ(recorder.Parameters(), (std::vector<String>{u"\"other.varnel\" close", Q + u" close"}));
}
