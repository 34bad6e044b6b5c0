// The viewer check on links, which only the POSIX systems let every user make.
#include "MissingViewer.hpp"
#include "TestSupport.hpp"

#include <filesystem>

using namespace TestSupport;
using System::String;

namespace {
const TMissingViewerCase LinkCases[] = {
    // clang-format off
    {"dangling link", [](const TTempDir& dir) {
         // The link can be made although its target never existed. The entry is there, but
         // following it leads nowhere.
         std::filesystem::create_symlink(dir.Path() / "gone", dir.Path() / "Brivex.exe");
         return dir.U("Brivex.exe");
     }},
    {"link to a directory", [](const TTempDir& dir) {
         // The link points back at the directory that holds it. The helper's remove_all deletes a
         // link without following it, so the directory survives for the file that comes next.
         std::filesystem::create_symlink(dir.Path(), dir.Path() / "Brivex.exe");
         return dir.U("Brivex.exe");
     }},
    // clang-format on
};
}  // namespace

TEST(EnsureInitialized, RaisesForALinkThatLeadsToNoFileAndChecksAgain)
{
    for (const auto& c : LinkCases)
        ExpectRaisesUntilTheViewerIsInPlace(c);
}

TEST(EnsureInitialized, AcceptsAFileOrALinkToAReadableFile)
{
    TTempDir dir;
    const String file = dir.File("Brivex.exe");
    std::filesystem::create_symlink(dir.Path() / "Brivex.exe", dir.Path() / "link.exe");
    // Each path gets a viewer of its own, since one that had passed the check would not look at
    // the link.
    for (const String& app : {file, dir.U("link.exe")}) {
        TFreshViewer viewer;
        TLaunchRecorder recorder;
        viewer->SetViewerApp(app);
        EXPECT_TRUE(viewer->CallVarnelHelp(u"x.varnel", u"", 0, false));
        // The program is started under the path as given, with the link not resolved to its
        // target.
        EXPECT_EQ(recorder.Launches.at(0).Program, app);
    }
}
