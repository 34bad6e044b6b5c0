// The presence object on Windows, a named section: the bridge probes for the
// file name part of its viewer path, names that are not object names are
// refused, and a probe leaves no section behind.
#include "PresenceHolders.hpp"
#include "TestSupport.hpp"

#include "System.Presence.hpp"

using namespace TestSupport;
using System::String;
using System::Presence::EPresenceError;
using System::Presence::Exists;
using System::Presence::THold;

TEST_F(Presence, TheBridgeProbesForTheFileNamePartOfItsViewerPath)
{
    TFreshViewer viewer;
    THolderProcess holder("Brivex.exe");
    const struct {
        const char16_t* ViewerApp;
        bool Showing;
    } cases[] = {
        {u"C:\\Program Files\\Varnel\\Brivex.exe", true},
        {u"D:Brivex.exe", true},
        {u"Brivex.exe", true},
        // A forward slash is no delimiter: the name holds it and matches nothing.
        {u"C:/Varnel/Brivex.exe", false},
        {u"C:\\Varnel\\Other.exe", false},
    };
    for (const auto& c : cases) {
        viewer->SetViewerApp(c.ViewerApp);
        EXPECT_EQ(viewer->IsShowingHelp(u"x.varnel"), c.Showing) << System::SysUtils::Utf8(c.ViewerApp);
    }
}

TEST_F(Presence, NamesThatAreNotObjectNamesAreRefused)
{
    for (const String& name : {String(), String(u"Global\\Brivex.exe"), String(u"x\0y", 3), String(300, u'n')}) {
        SCOPED_TRACE(System::SysUtils::Utf8(name));
        EXPECT_FALSE(Exists(name));
        EXPECT_THROW(THold::TryAcquire(name), EPresenceError);
    }
}

TEST_F(Presence, AProbeThatCreatedTheSectionRemovesItAgain)
{
    for (int i = 0; i < 1000; ++i)
        ASSERT_FALSE(Exists(u"Missing.exe"));
    // A handle left open by any probe would keep the section, and this would fail.
    EXPECT_TRUE(THold::TryAcquire(u"Missing.exe"));
}
