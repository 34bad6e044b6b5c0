#include "PresenceShare.hpp"

#include "RuntimeFiles.hpp"
#include "WireFormat.hpp"

#include "TempDir.hpp"

#include <gtest/gtest.h>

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
        const int probe = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        const bool free = ::flock(probe, LOCK_EX | LOCK_NB) == 0;
        ::close(probe);
        return free;
    }

    TestSupport::TTempDir FFolder;
    const fs::path& FDirectory = FFolder.Path();
};

TEST_F(PresenceShare, TheHandedOverDescriptorHoldsTheSameLock)
{
    const fs::path lockFile = FDirectory / "presence";
    const int held = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    const std::string socketPath = (FDirectory / "instance.socket").string();
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    std::thread instance([&] {
        const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        std::string received(64, '\0');
        received.resize(
            static_cast<std::size_t>(std::max<ssize_t>(0, ::read(connection, received.data(), received.size()))));
        std::size_t consumed = 0;
        const auto fields = DecodeFrame(TFrameKind::Request, received, consumed);
        if (fields && IsPresenceAsk(*fields))
            HandOverPresence(connection, held);
        ::close(connection);
    });
    const auto shared = AskForPresence(socketPath, 5s);
    instance.join();
    ::close(listener);
    ASSERT_TRUE(shared);
    EXPECT_NE(::fcntl(*shared, F_GETFD) & FD_CLOEXEC, 0);

    ::close(held);
    EXPECT_FALSE(IsFree(lockFile)) << "the lock ended with the first holder";
    ::close(*shared);
    EXPECT_TRUE(IsFree(lockFile));
}

TEST_F(PresenceShare, NobodyListeningHandsOverNothing)
{
    EXPECT_FALSE(AskForPresence((FDirectory / "gone.socket").string(), 1s));
}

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
    if (second)
        ::close(*second);
    const auto again = TryElectInstance(lockPath);
    EXPECT_TRUE(again) << "after the instance ended";
    if (again)
        ::close(*again);
}

}  // namespace
}  // namespace Brivex
