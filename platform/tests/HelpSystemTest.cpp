// The help system on its own, with viewers that record what reaches them.
#include "System.HelpIntfs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace System;
using namespace System::HelpIntfs;

namespace {

// Writes a line "name: call" for a request into a log that the viewers of a test share, so that
// one vector shows the order of calls across viewers. GetHelpStrings and NotifyID leave no line.
// The log is held by reference and must outlive the viewer.
class TRecordingViewer : public TInterfacedObject, public IExtendedHelpViewer {
public:
    TRecordingViewer(std::string name, std::vector<std::string>& log, bool understands = true)
        : FName(std::move(name)), FLog(log), FUnderstands(understands)
    {
    }
    // Points at the variable RegisterViewer is to fill while a registration runs; null before and
    // after, as that variable is local to the fixture's Register.
    Ref<IHelpManager>* ManagerDuringNotify = nullptr;
    // Starts true, so that a test expecting false also fails when NotifyID was never called.
    bool ManagerWasSetDuringNotify = true;
    Integer ID = 0;

    String GetViewerName() override { return Log("GetViewerName"), u"recording"; }
    Integer UnderstandsKeyword(const String&) override { return Log("UnderstandsKeyword"), FUnderstands ? 1 : 0; }
    std::unique_ptr<Classes::TStringList> GetHelpStrings(const String&) override { return nullptr; }
    bool CanShowTableOfContents() override { return Log("CanShowTableOfContents"), FUnderstands; }
    void ShowTableOfContents() override { Log("ShowTableOfContents"); }
    void ShowHelp(const String& s) override { Log("ShowHelp " + SysUtils::Utf8(s)); }
    void NotifyID(const Integer id) override
    {
        ID = id;
        // False while the manager to be handed back is still empty, and also when no variable is
        // being watched.
        ManagerWasSetDuringNotify = ManagerDuringNotify && *ManagerDuringNotify;
    }
    void SoftShutDown() override { Log("SoftShutDown"); }
    void ShutDown() override { Log("ShutDown"); }
    bool UnderstandsTopic(const String&) override { return Log("UnderstandsTopic"), FUnderstands; }
    void DisplayTopic(const String& s) override { Log("DisplayTopic " + SysUtils::Utf8(s)); }
    bool UnderstandsContext(const THelpContext, const String&) override
    {
        return Log("UnderstandsContext"), FUnderstands;
    }
    void DisplayHelpByContext(const THelpContext id, const String& file) override
    {
        Log("DisplayHelpByContext " + std::to_string(id) + " " + SysUtils::Utf8(file));
    }

private:
    void Log(const std::string& what) { FLog.push_back(FName + ": " + what); }
    std::string FName;
    std::vector<std::string>& FLog;
    bool FUnderstands;
};

// Registers viewers for one test and releases them afterwards, so that the
// process's one help system is left as it was found.
class HelpSystem : public ::testing::Test {
protected:
    HelpSystem() { EXPECT_TRUE(GetHelpSystem(helpSystem)); }
    ~HelpSystem() override
    {
        for (auto& [viewer, manager] : registered)
            manager->Release(viewer->ID);
    }
    Ref<TRecordingViewer> Register(const std::string& name, bool understands = true)
    {
        Ref<TRecordingViewer> viewer(new TRecordingViewer(name, log, understands));
        Ref<IHelpManager> manager;
        viewer->ManagerDuringNotify = &manager;
        const Integer id = RegisterViewer(viewer, manager);
        // The variable ends with this function, so the viewer must not keep pointing at it.
        viewer->ManagerDuringNotify = nullptr;
        EXPECT_EQ(id, viewer->ID);
        EXPECT_TRUE(manager);
        registered.emplace_back(viewer, manager);
        return viewer;
    }
    // Hands over the lines so far and empties the log, so that the next comparison sees what the
    // next request caused and nothing older.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    // Declared before `registered`, so that it is destroyed after it: a viewer called during the
    // teardown still has a log to write to.
    std::vector<std::string> log;
    Ref<IHelpSystem> helpSystem;
    std::vector<std::pair<Ref<TRecordingViewer>, Ref<IHelpManager>>> registered;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(HelpSystem, RegistrationNumbersViewersAndNotifiesBeforeHandingBackTheManager)
{
    auto first = Register("a");
    auto second = Register("b");
    EXPECT_EQ(second->ID, first->ID + 1);
    EXPECT_FALSE(first->ManagerWasSetDuringNotify);
    // The help system holds exactly one reference per registered viewer.
    const Integer held = first->RefCount();
    // `held` also counts the references of this test and of `registered`, so it is the drop by one
    // that shows the help system's own.
    registered.front().second->Release(first->ID);
    EXPECT_EQ(first->RefCount(), held - 1);
}

// A viewer is asked whether it understands before it is told to show. Keyword and topic calls do
// not carry the file to the viewer; it is read back from the manager, which names the file of the
// latest request.
TEST_F(HelpSystem, DeliversEachKindOfRequestInItsOrder)
{
    auto viewer = Register("a");
    Ref<IHelpManager> manager = registered.front().second;

    helpSystem->ShowContextHelp(1001, u"f.varnel");
    EXPECT_EQ(Take(), (Log{"a: UnderstandsContext", "a: DisplayHelpByContext 1001 f.varnel"}));
    EXPECT_EQ(manager->GetHelpFile(), u"f.varnel");

    helpSystem->ShowHelp(u"topic2", u"g.varnel");
    EXPECT_EQ(Take(), (Log{"a: UnderstandsKeyword", "a: ShowHelp topic2"}));
    EXPECT_EQ(manager->GetHelpFile(), u"g.varnel");

    helpSystem->ShowTableOfContents();
    EXPECT_EQ(Take(), (Log{"a: CanShowTableOfContents", "a: GetViewerName", "a: ShowTableOfContents"}));

    helpSystem->ShowTopicHelp(u"topic3", u"h.varnel");
    EXPECT_EQ(Take(), (Log{"a: UnderstandsTopic", "a: DisplayTopic topic3"}));
    EXPECT_EQ(manager->GetHelpFile(), u"h.varnel");
}

// Viewer "b" understands nothing, and its absence from the other lists shows that the search ends
// at "a"; of these codes, 2 alone reaches both. Codes 1 and 8 pass Data on as the context, sign
// included (-3 stays -3). Codes 4 and 257 return false and reach no viewer.
TEST_F(HelpSystem, OldStyleCommandCodes)
{
    Register("a");
    Register("b", false);
    const struct {
        Word Command;
        NativeInt Data;
        bool Result;
        Log Expected;
    } cases[] = {
        {1, 1001, true, {"a: UnderstandsContext", "a: DisplayHelpByContext 1001 k.varnel"}},
        {8, -3, true, {"a: UnderstandsContext", "a: DisplayHelpByContext -3 k.varnel"}},
        {2, 0, true, {"a: SoftShutDown", "b: SoftShutDown"}},
        {3, 0, true, {"a: CanShowTableOfContents", "a: GetViewerName", "a: ShowTableOfContents"}},
        {4, 0, false, {}},
        {257, 0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command);
        EXPECT_EQ(helpSystem->Hook(0, u"k.varnel", c.Command, c.Data), c.Result);
        EXPECT_EQ(Take(), c.Expected);
        EXPECT_EQ(registered.front().second->GetHelpFile(), u"k.varnel");
    }
}

// "also" understands too but is not even asked, as the search stops at "yes".
TEST_F(HelpSystem, TheFirstViewerThatUnderstandsWins)
{
    Register("no", false);
    Register("yes");
    Register("also");
    helpSystem->ShowTopicHelp(u"t", u"f");
    EXPECT_EQ(Take(), (Log{"no: UnderstandsTopic", "yes: UnderstandsTopic", "yes: DisplayTopic t"}));
}

TEST_F(HelpSystem, NoViewerThatUnderstandsIsAnError)
{
    Register("no", false);
    const struct {
        void (*Request)(IHelpSystem&);
        const char* Message;
    } cases[] = {
        {[](IHelpSystem& h) { h.ShowContextHelp(5, u"f.varnel"); },
         "No help viewer understands the help context 5 of \"f.varnel\""},
        {[](IHelpSystem& h) { h.ShowHelp(u"kw", u"f.varnel"); }, "No help viewer understands the keyword \"kw\""},
        {[](IHelpSystem& h) { h.ShowTopicHelp(u"t", u"f.varnel"); },
         "No help viewer understands the topic \"t\" of \"f.varnel\""},
        {[](IHelpSystem& h) { h.ShowTableOfContents(); }, "No help viewer can show a table of contents"},
    };
    for (const auto& c : cases) {
        // Caught by hand instead of with EXPECT_THROW, because the text is compared as well; a
        // request that throws nothing is recorded and the next case still runs.
        try {
            c.Request(*helpSystem);
            ADD_FAILURE() << "no exception for " << c.Message;
        } catch (const EHelpSystemException& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
}

TEST_F(HelpSystem, AReleasedViewerGetsNoMoreRequests)
{
    auto viewer = Register("a");
    registered.front().second->Release(viewer->ID);
    // Emptied so that the fixture's destructor does not release the same number again; `viewer`
    // keeps the object alive.
    registered.clear();
    EXPECT_THROW(helpSystem->ShowTopicHelp(u"t", u"f"), EHelpSystemException);
    // Nothing was taken from the log since the registration, so this also shows that releasing
    // logged no ShutDown.
    EXPECT_TRUE(Take().empty());
}
