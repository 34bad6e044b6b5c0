/*
 * Wraps the system calls for descriptors, lock files, local sockets and poll, so that a failed
 * call shows in the result and its reason stays in errno. Calls that yield a descriptor hand it
 * straight to a TDescriptor, whose clean-up goes through Close and so keeps an earlier errno.
 * Close-on-exec is asked for in the creating call itself, which leaves no gap in which another
 * thread could start a program that inherits the descriptor.
 */
#include "System.Posix.hpp"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <pthread.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace System::Posix {

std::string ErrorText(int error) { return std::error_code(error, std::generic_category()).message(); }

void Close(int fd) noexcept
{
    if (fd < 0)
        return;
    const int error = errno;
    ::close(fd);
    errno = error;
}

void TDescriptor::Reset(int fd) noexcept
{
    // Holding 5, Reset(5) does nothing, since closing would leave the owner with a dead number;
    // Reset(7) stores 7, then closes 5.
    if (fd != FFd)
        Close(std::exchange(FFd, fd));
}

TDescriptor Open(const char* path, int flags, mode_t mode)
{
    return TDescriptor(RetryInterrupted([&] { return ::open(path, flags | O_CLOEXEC, mode); }));
}

TDescriptor OpenAt(int directory, const char* path, int flags, mode_t mode)
{
    return TDescriptor(RetryInterrupted([&] { return ::openat(directory, path, flags | O_CLOEXEC, mode); }));
}

bool LockWhileNamed(int fd, int directory, const char* name, int operation)
{
    // The lock comes before the look at the name: checked first, the name could be removed or
    // replaced before the lock was taken.
    if (RetryInterrupted([&] { return ::flock(fd, operation | LOCK_NB); }) != 0)
        return false;
    struct stat held {
    }, named{};
    // Device and inode together identify a file. A symbolic link now standing at the name is
    // compared as itself, not as what it points to.
    if (::fstat(fd, &held) == 0 && ::fstatat(directory, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        return true;
    ::flock(fd, LOCK_UN);
    // Set after the unlock, which could change errno; a failed stat reads as ESTALE too.
    errno = ESTALE;
    return false;
}

TDescriptor Duplicate(int fd) { return TDescriptor(::fcntl(fd, F_DUPFD_CLOEXEC, 0)); }

ssize_t Read(int fd, void* bytes, std::size_t size)
{
    return RetryInterrupted([&] { return ::read(fd, bytes, size); });
}

void ReadTimeZoneOnce()
{
    // The leading colon: a file, where a TZ without it is a rule to parse.
    if (!std::getenv("TZ"))
        ::setenv("TZ", ":/etc/localtime", 0);
}

ssize_t Write(int fd, const void* bytes, std::size_t size)
{
    return RetryInterrupted([&] { return ::write(fd, bytes, size); });
}

ssize_t WriteWithoutSignal(int fd, const void* bytes, std::size_t size)
{
    sigset_t pipe, previous, pending;
    ::sigemptyset(&pipe);
    ::sigaddset(&pipe, SIGPIPE);
    // One that was waiting already is the program's, not this write's.
    ::sigemptyset(&pending);
    ::sigpending(&pending);
    // A standard signal does not queue: a SIGPIPE from the write would merge with one already
    // pending, and taking it would lose the program's own.
    const bool waiting = ::sigismember(&pending, SIGPIPE) == 1;
    ::pthread_sigmask(SIG_BLOCK, &pipe, &previous);
    const ssize_t written = Write(fd, bytes, size);
    const int error = errno;
    if (written < 0 && error == EPIPE && !waiting) {
        // The write raised it on this thread, where it waits, held back: taken
        // now, before the mask that would let it through comes back.
        const timespec now{};
        // The zero timeout matters where SIGPIPE is ignored: nothing is pending then, and a plain
        // wait would never return.
        RetryInterrupted([&] { return ::sigtimedwait(&pipe, nullptr, &now); });
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // sigtimedwait may have changed errno, so the write's own error is put back for the caller.
    errno = error;
    return written;
}

std::optional<sockaddr_un> LocalAddress(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equal length is refused too, as the terminating NUL needs a byte: with the 108 bytes Linux
    // gives, 107 characters fit and 108 do not.
    if (path.size() >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

TDescriptor LocalSocket(int flags) { return TDescriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0)); }

bool Connect(int socket, const sockaddr_un& address)
{
    return RetryInterrupted(
               [&] { return ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address); }) == 0;
}

bool Bind(int socket, const sockaddr_un& address)
{
    return ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

TDescriptor Accept(int listener)
{
    return TDescriptor(
        RetryInterrupted([&] { return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK); }));
}

ssize_t Send(int socket, const void* bytes, std::size_t size)
{
    return RetryInterrupted([&] { return ::send(socket, bytes, size, MSG_NOSIGNAL); });
}

bool SendDescriptor(int socket, const void* bytes, std::size_t size, int fd)
{
    iovec data{const_cast<void*>(bytes), size};
    // Aligned because the bytes are accessed as a cmsghdr. CMSG_SPACE counts the padding after the
    // data, while CMSG_LEN below does not.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof fd)] = {};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* riding = CMSG_FIRSTHDR(&message);
    riding->cmsg_level = SOL_SOCKET;
    riding->cmsg_type = SCM_RIGHTS;
    riding->cmsg_len = CMSG_LEN(sizeof fd);
    std::memcpy(CMSG_DATA(riding), &fd, sizeof fd);
    return RetryInterrupted([&] { return ::sendmsg(socket, &message, MSG_NOSIGNAL); }) == static_cast<ssize_t>(size);
}

TDescriptor ReceiveDescriptor(int socket, void* bytes, std::size_t size)
{
    iovec data{bytes, size};
    // Room for one, and on some systems a second; the kernel closes those that
    // find no room, and says so.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    if (RetryInterrupted([&] { return ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC); }) <= 0)
        return TDescriptor();
    // Each one that came is owned at once, so that none is left open, whatever
    // the peer sent.
    TDescriptor received;
    int carried = 0;
    for (cmsghdr* riding = CMSG_FIRSTHDR(&message); riding; riding = CMSG_NXTHDR(&message, riding)) {
        if (riding->cmsg_level != SOL_SOCKET || riding->cmsg_type != SCM_RIGHTS)
            continue;
        // cmsg_len includes the header: on 64-bit Linux, two descriptors give 24, less 16 for the
        // header, divided by 4.
        const std::size_t count = (riding->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int fd = -1;
            std::memcpy(&fd, CMSG_DATA(riding) + i * sizeof fd, sizeof fd);
            // Reset closes the one received before, so after two only the second is open, and the
            // check below closes that.
            received.Reset(fd);
            ++carried;
        }
    }
    // The count alone is not enough: where a second descriptor found no room, carried is 1 and
    // only MSG_CTRUNC tells.
    if (carried != 1 || (message.msg_flags & MSG_CTRUNC) != 0)
        received.Reset();
    return received;
}

TReadiness WaitUntil(std::span<pollfd> waits, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        // The cast drops fractions: with 0.4 ms left the count is 0 and the wait ends, up to a
        // millisecond early.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return TReadiness::TimedOut;
        // A deadline further off than poll can count to is waited for in turns.
        const auto turn = std::min<std::chrono::milliseconds::rep>(left.count(), std::numeric_limits<int>::max());
        const int ready = ::poll(waits.data(), waits.size(), static_cast<int>(turn));
        if (ready > 0)
            return TReadiness::Ready;
        // A turn that ran out (0) and an interrupted one both loop, and the time left is worked
        // out afresh from the deadline.
        if (ready < 0 && errno != EINTR)
            return TReadiness::Failed;
    }
}

TReadiness WaitUntil(int fd, short events, std::chrono::steady_clock::time_point deadline)
{
    pollfd wait{fd, events, 0};
    return WaitUntil(std::span(&wait, 1), deadline);
}

bool ReadyNow(int fd, short events)
{
    pollfd now{fd, events, 0};
    // poll reports POLLERR and POLLHUP unasked, so a result of 1 does not suffice and revents is
    // checked against the events wanted.
    return RetryInterrupted([&] { return ::poll(&now, 1, 0); }) == 1 && (now.revents & events) != 0;
}

}  // namespace System::Posix
