// The POSIX calls as the tree makes them: one owner per descriptor, close-on-exec,
// interrupted calls made again.
#include "System.Posix.hpp"

#include "TempDir.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

using namespace System::Posix;
using namespace std::chrono_literals;

namespace {

bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(Posix, ADescriptorHasOneOwnerThatClosesItOnce)
{
    int fd = -1;
    {
        TDescriptor first = Open("/dev/null", O_RDONLY);
        ASSERT_TRUE(first);
        fd = first.Get();
        TDescriptor second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(second.Get(), fd);
        TDescriptor third;
        third = std::move(second);
        EXPECT_TRUE(IsOpen(fd)) << "moving closed it";
        // The reason for a failure met before the owner ends still reads right after it.
        errno = ENOENT;
    }
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(IsOpen(fd));

    TDescriptor owner = Open("/dev/null", O_RDONLY);
    fd = owner.Get();
    const int released = owner.Release();
    EXPECT_FALSE(owner);
    EXPECT_EQ(released, fd);
    EXPECT_TRUE(IsOpen(fd)) << "the caller closes what was released";
    owner.Reset(released);
    const int next = Open("/dev/null", O_RDONLY).Release();
    owner.Reset(next);
    EXPECT_FALSE(IsOpen(fd)) << "a reset closes the descriptor held before";
    owner.Reset(next);
    EXPECT_TRUE(IsOpen(next)) << "a reset to the descriptor held keeps it";
}

TEST(Posix, WhatItOpensIsCloseOnExec)
{
    const TDescriptor file = Open("/dev/null", O_RDONLY);
    const TDescriptor directory = Open("/", O_RDONLY | O_DIRECTORY);
    const TDescriptor inDirectory = OpenAt(directory.Get(), "dev", O_RDONLY | O_DIRECTORY);
    const TDescriptor socket = LocalSocket();
    for (const TDescriptor* opened : {&file, &directory, &inDirectory, &socket}) {
        ASSERT_TRUE(*opened);
        EXPECT_NE(::fcntl(opened->Get(), F_GETFD) & FD_CLOEXEC, 0);
    }
    const TDescriptor missing = Open("/nonexistent/file", O_RDONLY);
    EXPECT_FALSE(missing);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(ErrorText(ENOENT), "No such file or directory");
}

TEST(Posix, ALocalAddressHoldsAPathShorterThanItsRoom)
{
    const std::size_t room = sizeof(sockaddr_un::sun_path);
    const auto fits = LocalAddress("/" + std::string(room - 2, 's'));
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->sun_family, AF_UNIX);
    EXPECT_EQ(std::string(fits->sun_path), "/" + std::string(room - 2, 's'));
    EXPECT_FALSE(LocalAddress("/" + std::string(room - 1, 's'))) << "no room left for the terminating NUL";
}

TEST(Posix, AnInterruptedCallIsMadeAgain)
{
    int calls = 0;
    EXPECT_EQ(RetryInterrupted([&] {
                  errno = EINTR;
                  return ++calls < 3 ? -1 : 7;
              }),
              7);
    EXPECT_EQ(calls, 3);

    calls = 0;
    EXPECT_EQ(RetryInterrupted([&] {
                  ++calls;
                  errno = EBADF;
                  return -1L;
              }),
              -1L);
    EXPECT_EQ(calls, 1) << "another failure is the caller's";
}

TEST(Posix, AWaitEndsWhenReadyOrAtItsDeadline)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    const TDescriptor reader(pair[0]), writer(pair[1]);

    // Signals arriving meanwhile, which end poll with EINTR, do not end the
    // wait; one every 10 ms, so that some come while it waits however late
    // this thread gets to it.
    struct sigaction ignore {};
    ignore.sa_handler = [](int) {};
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGALRM, &ignore, &previous), 0);
    itimerval alarm{};
    alarm.it_value.tv_usec = alarm.it_interval.tv_usec = 10'000;
    ASSERT_EQ(::setitimer(ITIMER_REAL, &alarm, nullptr), 0);
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitUntil(reader.Get(), POLLIN, began + 200ms), TReadiness::TimedOut);
    EXPECT_GE(std::chrono::steady_clock::now() - began, 199ms);
    const itimerval off{};
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &previous, nullptr);

    ASSERT_EQ(::write(writer.Get(), "x", 1), 1);
    EXPECT_EQ(WaitUntil(reader.Get(), POLLIN, std::chrono::steady_clock::now() + 10s), TReadiness::Ready);
}

// What may happen to a lock file between its open and its lock, and whether
// the lock is then kept.
TEST(Posix, ALockIsKeptOnlyOnTheFileItsNameStillNames)
{
    const struct {
        const char* Name;
        // Done after the open, before the lock; returns a descriptor to hold meanwhile.
        std::function<TDescriptor(const std::string& path)> Meanwhile;
        int Operation;
        bool Kept;
        int Error;
    } cases[] = {
        {"nothing", [](const std::string&) { return TDescriptor(); }, LOCK_EX, true, 0},
        {"another holds it",
         [](const std::string& path) {
             TDescriptor other = Open(path.c_str(), O_RDWR);
             ::flock(other.Get(), LOCK_EX);
             return other;
         },
         LOCK_EX, false, EWOULDBLOCK},
        {"another shares it",
         [](const std::string& path) {
             TDescriptor other = Open(path.c_str(), O_RDWR);
             ::flock(other.Get(), LOCK_SH);
             return other;
         },
         LOCK_SH, true, 0},
        {"removed by its last holder",
         [](const std::string& path) {
             ::unlink(path.c_str());
             return TDescriptor();
         },
         LOCK_EX, false, ESTALE},
        {"removed, and made anew by the next",
         [](const std::string& path) {
             ::unlink(path.c_str());
             TDescriptor next = Open(path.c_str(), O_RDWR | O_CREAT, 0600);
             ::flock(next.Get(), LOCK_EX);
             return next;
         },
         LOCK_EX, false, ESTALE},
        {"removed, and made anew but not yet locked",
         [](const std::string& path) {
             ::unlink(path.c_str());
             return Open(path.c_str(), O_RDWR | O_CREAT, 0600);
         },
         LOCK_EX, false, ESTALE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TestSupport::TTempDir folder;
        const std::string path = folder / "a.lock";
        const TDescriptor fd = Open(path.c_str(), O_RDWR | O_CREAT, 0600);
        const TDescriptor meanwhile = c.Meanwhile(path);
        errno = 0;
        EXPECT_EQ(LockWhileNamed(fd.Get(), AT_FDCWD, path.c_str(), c.Operation), c.Kept);
        if (!c.Kept) {
            EXPECT_EQ(errno, c.Error);
            EXPECT_EQ(::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0, c.Error == ESTALE)
                << "a lock on a file its name no longer names is let go";
        }
    }
}

}  // namespace
