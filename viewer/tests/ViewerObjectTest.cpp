// The viewer object: defaults, settings, the help file a request is about, and
// the one-time check that the viewer program exists.
#include "MissingViewer.hpp"
#include "TestSupport.hpp"

#include <filesystem>

using namespace TestSupport;
using System::String;
using System::HelpIntfs::EHelpSystemException;
using Vcl::VarnelHelpViewer::HelpViewer;
using Vcl::VarnelHelpViewer::HelpViewerIntf;
using Vcl::VarnelHelpViewer::TPoint;

TEST(ViewerObject, StartsWithItsDefaultsAndTakesTheGlobalReference)
{
    TFreshViewer viewer;
    EXPECT_EQ(viewer->ViewerID(), 0);
    EXPECT_FALSE(viewer->HelpManager());
    EXPECT_EQ(viewer->ViewerApp(), u"Brivex.exe");
    EXPECT_EQ(viewer->UrlSyntax(), u"index.html?%s.html%s");
    EXPECT_EQ(viewer->DefWindowPos(), (TPoint{0, 0}));
    EXPECT_EQ(viewer->DefWindowSize(), (TPoint{0, 0}));
    EXPECT_FALSE(viewer->DefStayOnTop());
    EXPECT_EQ(viewer->HelpFilesOpened().Count(), 0);
    EXPECT_EQ(viewer->GetViewerName(), u"VarnelHelpViewer");
    // The cast turns the object's address into that of its interface part, which is what the
    // global reference holds and which may differ from the object's own address.
    EXPECT_EQ(HelpViewerIntf.get(), static_cast<System::HelpIntfs::IExtendedHelpViewer*>(&*viewer));
    EXPECT_EQ(viewer->RefCount(), 2);  // the global's and the test's
}

TEST(ViewerObject, DestructionClearsTheGlobalPointer)
{
    // Saved by hand, because TFreshViewer restores the pointer itself and would hide what the
    // destructor does to it.
    auto* savedViewer = HelpViewer;
    auto savedIntf = HelpViewerIntf;
    {
        System::Ref<Vcl::VarnelHelpViewer::TVarnelHelpViewer> own(new Vcl::VarnelHelpViewer::TVarnelHelpViewer);
        HelpViewer = own.get();
        // The constructor also stored a reference here. Dropping it leaves own as the last one, so
        // the object is destroyed at the end of this block and not later.
        HelpViewerIntf = nullptr;
    }
    EXPECT_EQ(HelpViewer, nullptr);
    HelpViewer = savedViewer;
    HelpViewerIntf = savedIntf;
}

TEST(ViewerObject, NotifyIDStoresTheIdentifier)
{
    TFreshViewer viewer;
    viewer->NotifyID(7);
    EXPECT_EQ(viewer->ViewerID(), 7);
}

TEST(ViewerObject, GetHelpFilePrefersTheNameThenTheManager)
{
    TFreshViewer viewer;
    // With neither a name nor a manager the answer is an empty string, not an exception.
    EXPECT_EQ(viewer->GetHelpFile(u""), u"");
    System::Ref<TFakeHelpManager> manager(new TFakeHelpManager);
    manager->HelpFile = u"current.varnel";
    viewer->SetHelpManager(manager);
    EXPECT_EQ(viewer->GetHelpFile(u""), u"current.varnel");
    EXPECT_EQ(viewer->GetHelpFile(u"x.varnel"), u"x.varnel");
    // Passing null takes the manager away again, and the answer falls back to the empty string.
    viewer->SetHelpManager(nullptr);
    EXPECT_EQ(viewer->GetHelpFile(u""), u"");
}

namespace {
// The lambdas capture nothing, so they convert to the plain function pointer in Make; whatever a
// case needs must come from dir.
const TMissingViewerCase MissingViewerCases[] = {
    // clang-format off
    {"empty path", [](const TTempDir&) { return String(); }},
    {"missing file", [](const TTempDir& dir) { return dir.U("Brivex.exe"); }},
    {"directory", [](const TTempDir& dir) {
         // Something exists at this path, but it is not a file, so a check for mere existence
         // would wrongly pass. The shared helper removes the directory before it puts a file
         // there.
         std::filesystem::create_directory(dir.Path() / "Brivex.exe");
         return dir.U("Brivex.exe");
     }},
    // clang-format on
};
}  // namespace

TEST(EnsureInitialized, RaisesForEveryKindOfMissingViewerAndChecksAgain)
{
    for (const auto& c : MissingViewerCases)
        ExpectRaisesUntilTheViewerIsInPlace(c);
}

TEST(EnsureInitialized, EmptyViewerPathLeavesTwoQuotesSideBySide)
{
    TFreshViewer viewer;
    viewer->SetViewerApp(u"");
    try {
        // The check also guards this request, not just CallVarnelHelp, and an empty path still
        // gets its pair of quotes in the message.
        viewer->ShowTableOfContents();
        FAIL();
    } catch (const EHelpSystemException& e) {
        EXPECT_STREQ(e.what(), "Unable to locate help viewer \"\"");
    }
}

TEST(EnsureInitialized, ChecksOnceSoALaterRemovalGoesUnnoticedByTheCheck)
{
    TTempDir dir;
    TFreshViewer viewer;
    TLaunchRecorder recorder;
    viewer->SetViewerApp(dir.File("Brivex.exe"));
    viewer->CallVarnelHelp(u"x.varnel", u"", 0, false);
    std::filesystem::remove(dir.Path() / "Brivex.exe");
    // Even a new path does not bring the check back: the object remembers that it has passed, not
    // which path it passed for. Neither the old file nor the new one exists by now.
    viewer->SetViewerApp(dir.U("elsewhere.exe"));
    EXPECT_NO_THROW(viewer->CallVarnelHelp(u"x.varnel", u"", 1001, false));
    // Both requests reached the starter, so the second was launched and not silently skipped.
    EXPECT_EQ(recorder.Launches.size(), 2u);
}
