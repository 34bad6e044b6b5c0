// The library loaded and unloaded at run time: it stays loaded, and closes at
// the process's exit what it opened and still shows.
#include "Child.hpp"
#include "Recorder.hpp"
#include "TestSupport.hpp"

#include "System.Presence.hpp"

#include <algorithm>

using namespace TestSupport;

TEST(LoadedLibrary, UnloadingLeavesItToCloseAtExit)
{
    const TTempDir runtime;
    const TScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.Path().string());
    const TRecorder recorder;
    const std::string viewer = recorder.Install("Brivex.exe").string();
    const auto showing = System::Presence::THold::TryAcquire(u"Brivex.exe");
    ASSERT_TRUE(showing);
    const TRun run = TestSupport::Run(C_LOADER_PATH, {C_LIBRARY_PATH, viewer, "/srv/help/x.varnel"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "context shown\nafter unloading: still mapped\n");
    auto arguments = TRecorder::Arguments(recorder.WaitForRecords(2));
    std::sort(arguments.begin(), arguments.end());
    EXPECT_EQ(arguments, (std::vector<std::string>{"\"/srv/help/x.varnel\" 1001", "\"/srv/help/x.varnel\" close"}));
}
