/*
 * Puts one missing-viewer case through its whole course: two requests in a row must raise with the
 * path in the message and leave no launch and no opened file, and then the same viewer object must
 * succeed.
 */
#include "MissingViewer.hpp"

namespace TestSupport {

using System::HelpIntfs::EHelpSystemException;

void ExpectRaisesUntilTheViewerIsInPlace(const TMissingViewerCase& c)
{
    SCOPED_TRACE(c.Name);
    TTempDir dir;
    TFreshViewer viewer;
    TLaunchRecorder recorder;
    const String app = c.Make(dir);
    viewer->SetViewerApp(app);
    // The second pass proves that a failed check is not remembered as done.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            viewer->CallVarnelHelp(u"x.varnel", u"", 0, false);
            ADD_FAILURE() << "no exception";
        } catch (const EHelpSystemException& e) {
            EXPECT_EQ(e.Message(), u"Unable to locate help viewer \"" + app + u"\"");
        }
    }
    EXPECT_TRUE(recorder.Launches.empty());
    EXPECT_EQ(viewer->HelpFilesOpened().Count(), 0);
    // Put the viewer in place: the next request checks again and succeeds.
    std::filesystem::remove_all(dir.Path() / "Brivex.exe");
    // No file can be put at an empty path, so that case ends with the failures.
    if (!app.empty()) {
        dir.File("Brivex.exe");
        EXPECT_TRUE(viewer->CallVarnelHelp(u"x.varnel", u"", 0, false));
    }
}

}  // namespace TestSupport
