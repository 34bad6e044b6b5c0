/*
 * Tests how a start obtains another instance's hold on a lock and how one instance is elected per
 * display, using real sockets and lock files in a temporary folder. The fixture supplies the
 * folder and a probe that tells whether a lock is taken, and silent listeners play instances that
 * never answer. The time limits lie far from the expected durations, so that a slow machine does
 * not fail them while waiting for silent listeners one by one would.
 */
#include "PresenceShare.hpp"

#include "RuntimeFiles.hpp"
#include "WireFormat.hpp"

#include "TempDir.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace Brivex {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class PresenceShare : public testing::Test {
protected:
    // Whether another open of `file` could take its lock now.
    static bool IsFree(const fs::path& file)
    {
        // A flock belongs to the open file, not to the process, so a fresh open competes with
        // locks this same process holds. Closing the probe gives back a lock it may have won.
        const int probe = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        const bool free = ::flock(probe, LOCK_EX | LOCK_NB) == 0;
        ::close(probe);
        return free;
    }

    // Declared before FDirectory, which is initialized from it.
    TestSupport::TTempDir FFolder;
    const fs::path& FDirectory = FFolder.Path();
};

// A socket whose listener takes connections into its backlog and never
// answers: an instance that hangs, or another program's.
class TSilentListener {
public:
    explicit TSilentListener(const std::string& path) : FFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The structure starts zeroed and its last byte is never written, so the path stays
        // terminated.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        if (::bind(FFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(FFd, 8) != 0)
            throw std::runtime_error("Unable to listen on " + path);
    }
    ~TSilentListener() { ::close(FFd); }
    // A copy would close the same descriptor a second time.
    TSilentListener(const TSilentListener&) = delete;
    TSilentListener& operator=(const TSilentListener&) = delete;
    int Fd() const { return FFd; }

private:
    int FFd;
};

TEST_F(PresenceShare, TheHandedOverDescriptorHoldsTheSameLock)
{
    const fs::path lockFile = FDirectory / "presence";
    const int held = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    // Asked first, three that never answer.
    std::vector<std::string> sockets;
    std::vector<std::unique_ptr<TSilentListener>> silent;
    for (const char* name : {"a.socket", "b.socket", "c.socket"}) {
        sockets.push_back((FDirectory / name).string());
        silent.push_back(std::make_unique<TSilentListener>(sockets.back()));
    }
    sockets.push_back((FDirectory / "instance.socket").string());
    const TSilentListener listener(sockets.back());
    // Plays the one instance that answers: it takes a single connection, reads the ask and hands
    // over `held` only if the frame really is one.
    std::thread instance([&] {
        const int connection = ::accept4(listener.Fd(), nullptr, nullptr, SOCK_CLOEXEC);
        std::string received(64, '\0');
        // A failed read returns -1, which would turn into an enormous size; it becomes an empty
        // string instead, which decodes to no fields.
        received.resize(
            static_cast<std::size_t>(std::max<ssize_t>(0, ::read(connection, received.data(), received.size()))));
        std::size_t consumed = 0;
        const auto fields = DecodeFrame(TFrameKind::Request, received, consumed);
        if (fields && IsPresenceAsk(*fields))
            HandOverPresence(connection, held);
        ::close(connection);
    });
    const auto began = std::chrono::steady_clock::now();
    // A patience far above what answering takes anywhere, so that only
    // waiting for the silent ones could use half of it.
    const auto shared = AskForPresence(sockets, 60s);
    const auto took = std::chrono::steady_clock::now() - began;
    // Joined before the first assertion that can leave the test, because destroying a thread that
    // is still joinable ends the whole program. It also ensures that `held` is no longer in use
    // when it is closed below.
    instance.join();
    ASSERT_TRUE(shared);
    EXPECT_LT(took, 30s) << "the instances that never answer were waited for";
    // Close-on-exec belongs to the descriptor and does not travel with the open file, so the
    // receiving side has to set it; otherwise a program started later could keep the lock alive.
    EXPECT_NE(::fcntl(*shared, F_GETFD) & FD_CLOEXEC, 0);

    ::close(held);
    // Both descriptors refer to one open file, so the lock lasts until the second of them is
    // closed.
    EXPECT_FALSE(IsFree(lockFile)) << "the lock ended with the first holder";
    ::close(*shared);
    EXPECT_TRUE(IsFree(lockFile));
}

TEST_F(PresenceShare, NobodyAnsweringHandsOverNothingWithinThePatienceInAll)
{
    const struct {
        const char* Name;
        int Silent;
    } cases[] = {{"nobody listening", 0}, {"one silent instance", 1}, {"four silent instances", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Nothing ever listens at this path, so every case includes an address that cannot be
        // connected to.
        std::vector<std::string> sockets{(FDirectory / "gone.socket").string()};
        std::vector<std::unique_ptr<TSilentListener>> silent;
        for (int i = 0; i < c.Silent; ++i) {
            // The case's first three letters keep the names apart ("one0", "fou0"): closing a
            // listener leaves its socket file behind, and binding to an existing path fails.
            sockets.push_back((FDirectory / (std::string(c.Name).substr(0, 3) + std::to_string(i))).string());
            silent.push_back(std::make_unique<TSilentListener>(sockets.back()));
        }
        // Waited for one after another, four silent instances would take
        // four times the patience.
        const auto began = std::chrono::steady_clock::now();
        EXPECT_FALSE(AskForPresence(sockets, 2s));
        // Lies between the 2 s patience and the 8 s that four silent instances would take in turn.
        EXPECT_LT(std::chrono::steady_clock::now() - began, 6s);
    }
}

// The election lasts as long as the returned descriptor is open. The lock's path depends on the
// display, so starts compete only within one display.
TEST_F(PresenceShare, OneInstancePerDisplay)
{
    const std::string lockPath = TRuntimeFiles(FDirectory, "Brivex.exe", "x11::1").ElectionLock();
    const auto first = TryElectInstance(lockPath);
    ASSERT_TRUE(first);
    EXPECT_FALSE(TryElectInstance(lockPath)) << "a second start on the same display";
    const std::string other = TRuntimeFiles(FDirectory, "Brivex.exe", "x11::2").ElectionLock();
    const auto second = TryElectInstance(other);
    EXPECT_TRUE(second) << "another display";
    ::close(*first);
    // A failed EXPECT lets the test go on, so the optional may be empty here.
    if (second)
        ::close(*second);
    const auto again = TryElectInstance(lockPath);
    EXPECT_TRUE(again) << "after the instance ended";
    if (again)
        ::close(*again);
}

}  // namespace
}  // namespace Brivex
