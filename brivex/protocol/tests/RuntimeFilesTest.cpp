#include "RuntimeFiles.hpp"

#include "InstanceSocket.hpp"

#include "TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace Brivex {
namespace {

// Users, scripts and older starts find the files by these names.
TEST(RuntimeFiles, NamesOnDisk)
{
    const struct {
        const char* Display;
        const char* Instance;
    } cases[] = {
        {"x11::1", "Brivex.exe.x11__1"},
        {"wayland:/run/user/1000/wayland-0", "Brivex.exe.wayland__run_user_1000_wayland-0"},
        {"offscreen", "Brivex.exe.offscreen"},
        {"", "Brivex.exe.default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Display);
        const TRuntimeFiles files("/run/user/1000", "Brivex.exe", c.Display);
        EXPECT_EQ(files.Socket(), "/run/user/1000/" + std::string(c.Instance) + ".socket");
        EXPECT_EQ(files.ElectionLock(), "/run/user/1000/" + std::string(c.Instance) + ".lock");
        EXPECT_EQ(files.ClosesRecord(), "/run/user/1000/Brivex.exe.closed") << "one record for all displays";
    }
}

TEST(RuntimeFiles, ASocketPathTooLongForASocketIsRefused)
{
    EXPECT_THROW(TRuntimeFiles("/" + std::string(100, 'd'), "Brivex.exe", "x11::1"), ESocketError);
}

TEST(RuntimeFiles, ListsTheOtherDisplaysSockets)
{
    const TestSupport::TTempDir folder;
    folder.Write({{"Brivex.exe.x11__1.socket", ""},
                  {"Brivex.exe.x11__2.socket", ""},
                  {"Brivex.exe.wayland_0.socket", ""},
                  {"Brivex.exe.x11__2.lock", ""},
                  {"Brivex.exe.closed", ""},
                  {"Other.exe.x11__3.socket", ""},
                  {"Brivex.exe-old.x11__4.socket", ""}});
    const TRuntimeFiles files(folder.Path().string(), "Brivex.exe", "x11::1");

    std::vector<std::string> others = files.OtherDisplaySockets();
    std::sort(others.begin(), others.end());
    EXPECT_EQ(others,
              (std::vector<std::string>{folder / "Brivex.exe.wayland_0.socket", folder / "Brivex.exe.x11__2.socket"}));
    EXPECT_TRUE(TRuntimeFiles(folder / "missing", "Brivex.exe", "x11::1").OtherDisplaySockets().empty())
        << "no directory, no other instances";
}

}  // namespace
}  // namespace Brivex
