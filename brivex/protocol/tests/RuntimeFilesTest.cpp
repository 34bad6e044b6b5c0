/*
 * Pins down how a directory, a program name and a display's name become the paths of a socket, a
 * lock and a shared record, and which of those files get listed or deleted. The naming tests need
 * no files, while the others fill a temporary folder with empty ones and compare what is found or
 * left. A held lock, not a file's mere presence, marks a display as in use. RemoveAbandoned spares
 * the caller's own files, which RemoveOwn takes afterwards.
 */
#include "RuntimeFiles.hpp"

#include "InstanceSocket.hpp"
#include "PresenceShare.hpp"

#include "TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/un.h>
#include <unistd.h>

namespace Brivex {
namespace {

// Users, scripts and older starts find the files by these names.
TEST(RuntimeFiles, NamesOnDisk)
{
    // Each ':' and '/' becomes '_' while '-' stays, so "x11::1" gives "x11__1"; an empty display
    // name falls back to "default".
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
    // The directory has 101 characters and "/Brivex.exe.x11__1.socket" adds 25, making 126, where
    // Linux has 108 bytes for a socket's path.
    EXPECT_THROW(TRuntimeFiles("/" + std::string(100, 'd'), "Brivex.exe", "x11::1"), ESocketError);
}

// A display's name of any length (a host's name may be 253 characters) names
// an instance whose socket fits, one per name.
TEST(RuntimeFiles, ALongDisplayNameIsCutAndTellsItselfApartByADigest)
{
    const std::string host(253, 'h');
    // The two names differ only in their last character, far beyond what fits, so a cut alone
    // would make them equal.
    const TRuntimeFiles first("/run/user/1000", "Brivex.exe", "x11:" + host + ":0");
    const TRuntimeFiles second("/run/user/1000", "Brivex.exe", "x11:" + host + ":1");
    // Strictly less, which leaves room for the terminating NUL.
    EXPECT_LT(first.Socket().size(), sizeof(sockaddr_un::sun_path));
    EXPECT_TRUE(first.Socket().starts_with("/run/user/1000/Brivex.exe.x11_hhh")) << first.Socket();
    EXPECT_NE(first.Socket(), second.Socket());
    // Seven is the length of ".socket": the lock and the socket share the same cut name.
    EXPECT_EQ(first.ElectionLock(), first.Socket().substr(0, first.Socket().size() - 7) + ".lock");
    EXPECT_EQ(first.Socket(), TRuntimeFiles("/run/user/1000", "Brivex.exe", "x11:" + host + ":0").Socket())
        << "every start names the same instance";
}

// What an instance removes when it ends: its own display's files, and those
// of displays none is elected for; never a file of a display whose lock is
// held, nor another program's.
TEST(RuntimeFiles, AnEndingInstanceRemovesWhatNobodyHolds)
{
    const TestSupport::TTempDir folder;
    folder.Write({{"Brivex.exe.x11__1.socket", ""},
                  {"Brivex.exe.x11__1.lock", ""},
                  {"Brivex.exe.x11__2.socket", ""},  // killed instance
                  {"Brivex.exe.x11__2.lock", ""},
                  {"Brivex.exe.x11__3.lock", ""},  // a start that gave up
                  {"Brivex.exe.x11__4.socket", ""},
                  {"Brivex.exe.x11__5.socket", ""},  // running
                  {"Brivex.exe.x11__5.lock", ""},
                  {"Brivex.exe.closed", ""},
                  {"Brivex.exe.presence", ""},
                  {"Other.exe.x11__6.socket", ""},
                  {"Other.exe.x11__6.lock", ""}});
    // Held over both removals below; closing it sooner would make display 5 look abandoned.
    const auto running = TryElectInstance(folder / "Brivex.exe.x11__5.lock");
    ASSERT_TRUE(running);
    const TRuntimeFiles files(folder.Path().string(), "Brivex.exe", "x11::1");

    files.RemoveAbandoned();
    // Reads the folder anew at each call and sorts, since a directory is listed in no set order.
    const auto left = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    // Display 4 shows that a socket without a lock file goes too, and display 1 that the caller's
    // own files stay though nobody holds their lock.
    EXPECT_EQ(left(), (std::vector<std::string>{"Brivex.exe.closed", "Brivex.exe.presence", "Brivex.exe.x11__1.lock",
                                                "Brivex.exe.x11__1.socket", "Brivex.exe.x11__5.lock",
                                                "Brivex.exe.x11__5.socket", "Other.exe.x11__6.lock",
                                                "Other.exe.x11__6.socket"}));
    files.RemoveOwn();
    ::close(*running);
    EXPECT_EQ(left(), (std::vector<std::string>{"Brivex.exe.closed", "Brivex.exe.presence", "Brivex.exe.x11__5.lock",
                                                "Brivex.exe.x11__5.socket", "Other.exe.x11__6.lock",
                                                "Other.exe.x11__6.socket"}));
}

TEST(RuntimeFiles, ListsTheOtherDisplaysSockets)
{
    const TestSupport::TTempDir folder;
    // "Brivex.exe-old" begins with the program's name but lacks the dot after it, so its socket
    // must not be listed.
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
