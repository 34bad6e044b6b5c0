// The POSIX calls as the tree makes them: one owner per descriptor, close-on-exec,
// interrupted calls made again.
#include "System.Posix.hpp"

#include "TempDir.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <poll.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace System::Posix;
using namespace std::chrono_literals;

namespace {

bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }
bool IsCloseOnExec(int fd) { return (::fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0; }
bool IsNonBlocking(int fd) { return (::fcntl(fd, F_GETFL) & O_NONBLOCK) != 0; }

struct TPair {
    TDescriptor A, B;
};
TPair SocketPair()
{
    int pair[2] = {-1, -1};
    ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair);
    return {TDescriptor(pair[0]), TDescriptor(pair[1])};
}
// Non-blocking, so that a read finding nothing says so rather than hangs.
TPair Pipe()
{
    int pair[2] = {-1, -1};
    ::pipe2(pair, O_CLOEXEC | O_NONBLOCK);
    return {TDescriptor(pair[0]), TDescriptor(pair[1])};
}

// Whether thread `thread` of this process is blocked in poll now.
bool InPoll(pid_t thread)
{
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    if (!(in >> number))
        return false;  // running
#ifdef SYS_poll
    if (number == SYS_poll)
        return true;
#endif
    return number == SYS_ppoll;
}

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
        // The target was empty, so this closes nothing; the descriptor passes through Release,
        // which leaves `second` with -1.
        third = std::move(second);
        EXPECT_TRUE(IsOpen(fd)) << "moving closed it";
        // The reason for a failure met before the owner ends still reads right after it.
        errno = ENOENT;
    }
    // `third` closed the descriptor at the brace above. errno is checked before IsOpen, whose
    // fcntl fails on a closed descriptor and would overwrite it with EBADF.
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(IsOpen(fd));

    TDescriptor owner = Open("/dev/null", O_RDONLY);
    fd = owner.Get();
    const int released = owner.Release();
    EXPECT_FALSE(owner);
    EXPECT_EQ(released, fd);
    EXPECT_TRUE(IsOpen(fd)) << "the caller closes what was released";
    owner.Reset(released);
    // Opened while `fd` is still open, so it gets another number. Had `fd` been closed first, the
    // system could have given its number out again and the check below would see it open.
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
    const TDescriptor nonBlocking = LocalSocket(SOCK_NONBLOCK);
    for (const TDescriptor* opened : {&file, &directory, &inDirectory, &socket, &nonBlocking}) {
        ASSERT_TRUE(*opened);
        EXPECT_TRUE(IsCloseOnExec(opened->Get()));
    }
    EXPECT_FALSE(IsNonBlocking(socket.Get()));
    EXPECT_TRUE(IsNonBlocking(nonBlocking.Get()));
    const TDescriptor missing = Open("/nonexistent/file", O_RDONLY);
    EXPECT_FALSE(missing);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(ErrorText(ENOENT), "No such file or directory");
}

// Where sun_path has 108 bytes, as on Linux, "/" and 106 letters make 107 characters and leave one
// byte for the NUL; one letter more fills all 108 and is refused.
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
    // The third call returns 7 with errno still EINTR. That ends the loop, since errno counts only
    // when the result is -1.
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

TEST(Posix, AWaitOnManyEndsWhenOneIsReadyOrAtItsDeadline)
{
    const struct {
        const char* Name;
        // Done to the far ends of the three connections waited on.
        std::function<void(std::vector<TPair>& connections)> Meanwhile;
        TReadiness Readiness;
        int ReadyOne;  // -1: none
        short Reported;
    } cases[] = {
        {"nothing comes", [](std::vector<TPair>&) {}, TReadiness::TimedOut, -1, 0},
        {"the second is written to", [](std::vector<TPair>& c) { ASSERT_EQ(::write(c[1].B.Get(), "x", 1), 1); },
         TReadiness::Ready, 1, POLLIN},
        {"the last one's peer goes away", [](std::vector<TPair>& c) { c[2].B.Reset(); }, TReadiness::Ready, 2, POLLHUP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<TPair> connections;
        std::vector<pollfd> waits;
        for (int i = 0; i < 3; ++i) {
            connections.push_back(SocketPair());
            waits.push_back({connections.back().A.Get(), POLLIN, 0});
        }
        c.Meanwhile(connections);
        const auto began = std::chrono::steady_clock::now();
        EXPECT_EQ(WaitUntil(waits, began + (c.ReadyOne < 0 ? 200ms : 10s)), c.Readiness);
        if (c.ReadyOne < 0) {
            EXPECT_GE(std::chrono::steady_clock::now() - began, 199ms);
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(waits[i].revents & c.Reported, i == c.ReadyOne ? c.Reported : 0) << i;
    }
}

// A signal ends poll with EINTR; the wait goes on until what it waits for comes.
TEST(Posix, ASignalDoesNotEndAWaitOnMany)
{
    const pid_t waiter = ::gettid();
    if (!std::ifstream("/proc/self/task/" + std::to_string(waiter) + "/syscall"))
        GTEST_SKIP() << "the system does not say which call a thread is in";
    const pthread_t waiterThread = ::pthread_self();
    std::vector<TPair> connections;
    std::vector<pollfd> waits;
    for (int i = 0; i < 2; ++i) {
        connections.push_back(SocketPair());
        waits.push_back({connections.back().A.Get(), POLLIN, 0});
    }

    static std::atomic<int> delivered;
    delivered.store(0);
    struct sigaction count {};
    count.sa_handler = [](int) { delivered.fetch_add(1); };
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGALRM, &count, &previous), 0);
    std::atomic<bool> ended{false};
    std::thread interrupter([&] {
        const auto until = [&](const auto& condition) {
            while (!ended.load() && !condition())
                std::this_thread::sleep_for(1ms);
            return !ended.load();
        };
        if (!until([&] { return InPoll(waiter); }))
            return;
        ::pthread_kill(waiterThread, SIGALRM);
        // The handler ran, so poll was left; back in it, the wait went on.
        if (until([&] { return delivered.load() > 0 && InPoll(waiter); })) {
            EXPECT_EQ(::write(connections[1].B.Get(), "x", 1), 1);
        }
    });
    const TReadiness readiness = WaitUntil(waits, std::chrono::steady_clock::now() + 30s);
    ended.store(true);
    interrupter.join();
    ::sigaction(SIGALRM, &previous, nullptr);

    EXPECT_EQ(readiness, TReadiness::Ready);
    EXPECT_EQ(delivered.load(), 1);
    EXPECT_EQ(waits[0].revents, 0);
    EXPECT_NE(waits[1].revents & POLLIN, 0);
}

TEST(Posix, AWaitThatCannotBeMadeFailsAtOnce)
{
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_cur > (1u << 20))
        GTEST_SKIP() << "more descriptors allowed than this test would poll";
    // poll refuses to watch more descriptors than the process may have open.
    std::vector<pollfd> tooMany(limit.rlim_cur + 1, pollfd{-1, POLLIN, 0});
    errno = 0;
    EXPECT_EQ(WaitUntil(tooMany, std::chrono::steady_clock::now() + 10s), TReadiness::Failed);
    EXPECT_EQ(errno, EINVAL);
}

// What a writer of standard error may ask before a write that must never wait.
TEST(Posix, ReadyNowAsksWithoutWaiting)
{
    TPair full = Pipe();
    const std::string block(4096, 'x');
    while (::write(full.B.Get(), block.data(), block.size()) > 0) {
    }
    TPair emptied = Pipe();
    emptied.B.Reset();
    const TPair open = Pipe();
    const struct {
        const char* Name;
        int Fd;
        short Events;
        bool Ready;
    } cases[] = {
        {"room to write", open.B.Get(), POLLOUT, true},
        {"a full pipe", full.B.Get(), POLLOUT, false},
        {"nothing to read", open.A.Get(), POLLIN, false},
        {"a hang-up alone", emptied.A.Get(), POLLOUT, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadyNow(c.Fd, c.Events), c.Ready) << c.Name;
}

TEST(Posix, AnAcceptedConnectionIsCloseOnExecAndNeverBlocks)
{
    const TestSupport::TTempDir folder;
    const auto address = LocalAddress(folder / "s");
    ASSERT_TRUE(address);
    const TDescriptor listener = LocalSocket(SOCK_NONBLOCK);
    ASSERT_TRUE(IsNonBlocking(listener.Get())) << "an accept with none waiting would never return";
    ASSERT_TRUE(Bind(listener.Get(), *address));
    ASSERT_EQ(::listen(listener.Get(), 4), 0);

    errno = 0;
    EXPECT_FALSE(Accept(listener.Get()));
    EXPECT_EQ(errno, EAGAIN) << "none waits";

    const TDescriptor client = LocalSocket();
    ASSERT_TRUE(Connect(client.Get(), *address));
    const TDescriptor accepted = Accept(listener.Get());
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(IsCloseOnExec(accepted.Get()));
    EXPECT_TRUE(IsNonBlocking(accepted.Get())) << "a peer that sends nothing would hold up its reader";
}

TEST(Posix, ASendToAPeerGoneFailsWithoutEndingTheProcess)
{
    TPair connection = SocketPair();
    connection.B.Reset();
    errno = 0;
    EXPECT_EQ(Send(connection.A.Get(), "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
}

// A descriptor comes with the bytes it rides on; a message carrying none or
// more than one gives none, and leaves none of them open.
TEST(Posix, ADescriptorRidesOnTheBytesItIsSentWith)
{
    // Sends "ok" with `count` copies of `fd` riding on it, as any peer may.
    const auto sendCopies = [](int socket, int fd, int count) {
        char bytes[] = "ok";
        iovec data{bytes, 2};
        alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
        msghdr message{};
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        if (count > 0) {
            message.msg_control = control;
            message.msg_controllen = CMSG_SPACE(static_cast<std::size_t>(count) * sizeof(int));
            cmsghdr* riding = CMSG_FIRSTHDR(&message);
            riding->cmsg_level = SOL_SOCKET;
            riding->cmsg_type = SCM_RIGHTS;
            riding->cmsg_len = CMSG_LEN(static_cast<std::size_t>(count) * sizeof(int));
            for (int i = 0; i < count; ++i)
                std::memcpy(CMSG_DATA(riding) + static_cast<std::size_t>(i) * sizeof fd, &fd, sizeof fd);
        }
        return ::sendmsg(socket, &message, 0) == 2;
    };
    const struct {
        const char* Name;
        std::function<bool(int socket, int fd)> Send;
        bool Received;
    } cases[] = {
        {"bytes alone", [&](int socket, int fd) { return sendCopies(socket, fd, 0); }, false},
        {"one descriptor", [](int socket, int fd) { return SendDescriptor(socket, "ok", 2, fd); }, true},
        {"two descriptors", [&](int socket, int fd) { return sendCopies(socket, fd, 2); }, false},
        {"nothing: the peer went away", [](int, int) { return true; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TPair connection = SocketPair();
        TPair pipe = Pipe();
        ASSERT_TRUE(c.Send(connection.B.Get(), pipe.B.Get()));
        connection.B.Reset();
        pipe.B.Reset();  // from now on only what was received keeps the pipe open for writing

        char bytes[16] = {};
        const TDescriptor received = ReceiveDescriptor(connection.A.Get(), bytes, sizeof bytes);
        EXPECT_EQ(static_cast<bool>(received), c.Received);
        if (received) {
            EXPECT_STREQ(bytes, "ok");
            EXPECT_TRUE(IsCloseOnExec(received.Get()));
            ASSERT_EQ(Write(received.Get(), "!", 1), 1) << "it is the pipe that was sent";
            char got = 0;
            EXPECT_EQ(Read(pipe.A.Get(), &got, 1), 1);
            EXPECT_EQ(got, '!');
        } else {
            char got = 0;
            EXPECT_EQ(Read(pipe.A.Get(), &got, 1), 0) << "a copy of the pipe's writing end was left open";
        }
    }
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
        // Compared only when the lock is not kept.
        int Error;
    } cases[] = {
        {"nothing", [](const std::string&) { return TDescriptor(); }, LOCK_EX, true, 0},
        {"another holds it",
         [](const std::string& path) {
             // A flock belongs to the open file description, not to the process, so a second open
             // of the same path conflicts with the test's own descriptor as another process would.
             TDescriptor other = Open(path.c_str(), O_RDWR);
             ::flock(other.Get(), LOCK_EX);
             // Handed back still open, because closing it would drop the lock before
             // LockWhileNamed is tried.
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
             // A new file under the old name. Its lock does not stand in the way of the old file
             // `fd` is open on, so the answer is ESTALE and not EWOULDBLOCK.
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
        // Kept to the end of the pass, so that a lock taken in between is still held at both
        // attempts below.
        const TDescriptor meanwhile = c.Meanwhile(path);
        // Clears what the step in between may have left, so that the value compared below comes
        // from LockWhileNamed.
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

// Another program may cut a mapped file short, or write a smaller one over
// it in place: what lay past the new end reads as zeros, and the process
// goes on; what is still there reads as it is.
TEST(Posix, AMappedFileCutShortReadsAsZerosPastItsEnd)
{
    TestSupport::TTempDir folder;
    const std::string path = folder / "mapped";
    const long page = ::sysconf(_SC_PAGESIZE);
    std::ofstream(path, std::ios::binary) << std::string(std::size_t(3 * page), 'x');
    const TDescriptor fd = Open(path.c_str(), O_RDONLY);
    const auto mapping = MapReadOnly(fd.Get(), std::size_t(3 * page));
    ASSERT_TRUE(mapping);
    const auto* bytes = static_cast<const volatile char*>(mapping.get());
    ASSERT_EQ(::truncate(path.c_str(), 100), 0);
    EXPECT_EQ(bytes[10], 'x');
    EXPECT_EQ(bytes[page + 10], 0);
    EXPECT_EQ(bytes[3 * page - 1], 0);
    // The signal sent still ends the process, as it would have: by its
    // default, or by what a sanitizer that had it before makes of it.
    EXPECT_EXIT(
        {
            ::raise(SIGBUS);
            std::exit(0);
        },
        [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; }, "");
}

// The zone named once is the zone the library found by itself: the same
// local times on both sides of a summer-time change and far from it, and a
// zone the user set is theirs.
TEST(Posix, TheTimeZoneReadOnceGivesTheSameLocalTimes)
{
    const char* const set = std::getenv("TZ");
    const std::string before = set ? set : "";
    const auto local = [](int year, int month, int day, int hour) {
        std::tm time{};
        time.tm_year = year - 1900;
        time.tm_mon = month - 1;
        time.tm_mday = day;
        time.tm_hour = hour;
        time.tm_isdst = -1;  // as libzip asks
        return std::mktime(&time);
    };
    const int dates[][4] = {{1980, 1, 1, 0},   {2026, 3, 29, 1}, {2026, 3, 29, 3},
                            {2026, 10, 25, 2}, {2026, 7, 1, 12}, {2037, 12, 31, 23}};
    ::unsetenv("TZ");
    std::vector<std::time_t> unset;
    for (const auto& d : dates)
        unset.push_back(local(d[0], d[1], d[2], d[3]));
    ReadTimeZoneOnce();
    ASSERT_NE(std::getenv("TZ"), nullptr);
    for (std::size_t i = 0; i < std::size(dates); ++i)
        EXPECT_EQ(local(dates[i][0], dates[i][1], dates[i][2], dates[i][3]), unset[i]) << i;
    ::setenv("TZ", "UTC0", 1);
    ReadTimeZoneOnce();
    EXPECT_STREQ(std::getenv("TZ"), "UTC0");
    if (set)
        ::setenv("TZ", before.c_str(), 1);
    else
        ::unsetenv("TZ");
}
