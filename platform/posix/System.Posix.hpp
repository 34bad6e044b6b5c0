// The operating-system calls every POSIX part of the program makes, each made
// one way: a descriptor has one owner that closes it once, every descriptor
// opened is close-on-exec, a call a signal interrupted is made again, and a
// system error reads the same everywhere. Private to this tree: no installed
// header names it.
#pragma once

#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <poll.h>
#include <span>
#include <string>
#include <sys/types.h>
#include <sys/un.h>
#include <utility>

namespace System::Posix {

// The system's words for the errno value `error`.
std::string ErrorText(int error);

// Makes `call`, a system call that fails with -1 and errno, again for as long
// as a signal interrupts it; returns what the last call returned. Not for
// close: Linux frees the descriptor even when close reports EINTR, and by
// then another thread may have been given the same number.
template <class TCall>
auto RetryInterrupted(TCall&& call)
{
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR)
            return result;
    }
}

// Closes `fd` once, and leaves errno as it was, so that the reason for a
// failure met before the close still reads right after it.
void Close(int fd) noexcept;

// The one owner of an open descriptor, closing it when it ends; none (-1)
// after a failed open, which leaves errno saying why.
class TDescriptor {
public:
    TDescriptor() noexcept = default;
    explicit TDescriptor(int fd) noexcept : FFd(fd) {}
    TDescriptor(TDescriptor&& other) noexcept : FFd(other.Release()) {}
    TDescriptor& operator=(TDescriptor&& other) noexcept
    {
        Reset(other.Release());
        return *this;
    }
    ~TDescriptor() { Reset(); }

    explicit operator bool() const noexcept { return FFd >= 0; }
    int Get() const noexcept { return FFd; }
    // Hands the descriptor to the caller, who closes it from then on.
    int Release() noexcept { return std::exchange(FFd, -1); }
    // Closes the descriptor held, if any, and owns `fd` instead.
    void Reset(int fd = -1) noexcept;

private:
    int FFd = -1;
};

// open and openat, always close-on-exec, made again when interrupted (opening
// a FIFO or a device may wait).
TDescriptor Open(const char* path, int flags, mode_t mode = 0);
TDescriptor OpenAt(int directory, const char* path, int flags, mode_t mode = 0);
// A second descriptor of what `fd` is open on, close-on-exec.
TDescriptor Duplicate(int fd);

// read and write, made again when interrupted; what the call returned: the
// bytes it moved, or -1 with errno. Read serves a socket too, where recv
// without flags is read; a socket is written with Send.
ssize_t Read(int fd, void* bytes, std::size_t size);
ssize_t Write(int fd, const void* bytes, std::size_t size);
// Write for a descriptor the program was handed (standard error), whose
// reader may have gone: that is EPIPE for the caller, never SIGPIPE, which
// would end the process. The signal is held back for the write alone, on the
// calling thread, so that what the program starts still gets it as usual.
ssize_t WriteWithoutSignal(int fd, const void* bytes, std::size_t size);

// With TZ unset, the C library reads the system's zone from /etc/localtime
// and looks at that file again on every conversion to local time, to see
// whether it changed: libzip converts each entry's date as it opens an
// archive, a stat an entry, milliseconds for a large help file. This names
// the same file in TZ, where TZ is unset, so that it is read once: the same
// local times, in this process and in those it starts; a change of the
// system's zone is seen from the next start on. A TZ already set is kept.
// First thing in main, before any thread: the environment is not safe to
// change once there are others.
void ReadTimeZoneOnce();

// The first `length` bytes of the file `fd`, mapped read-only and shared;
// unmapped once the last copy of what this returns is gone. Null when the
// system refuses; errno says why. The bytes are the file's as it changes,
// and never end the process: where another program cuts the file short, the
// pages past its new end read as zeros (Mapping.cpp).
std::shared_ptr<const void> MapReadOnly(int fd, std::size_t length);

// A lock file that is removed once nobody needs it: takes flock `operation`
// (LOCK_EX or LOCK_SH, never waiting) on `fd` and keeps it only while `name`
// in `directory` (AT_FDCWD for a path) is still the file `fd` is open on.
// False otherwise, errno saying why: EWOULDBLOCK while another holds it,
// ESTALE when the name was removed or given to another file meanwhile. Whoever
// removes such a file does so while holding it exclusively; the next to lock
// it then finds the name gone, opens it again and makes a new one, so that
// two processes never both hold "the" lock.
bool LockWhileNamed(int fd, int directory, const char* name, int operation);

// The address of the local socket file `path`; none when the path is longer
// than a local socket address can hold.
std::optional<sockaddr_un> LocalAddress(const std::string& path);
// A new local stream socket, close-on-exec, and non-blocking when `flags` is
// SOCK_NONBLOCK; none when the system has none to give.
TDescriptor LocalSocket(int flags = 0);
// False when the call failed; errno says why. A local socket's connect that a
// signal interrupted has not begun, so it is simply made again.
bool Connect(int socket, const sockaddr_un& address);
bool Bind(int socket, const sockaddr_un& address);
// The next connection waiting on `listener`: close-on-exec, and non-blocking,
// so that one peer that stops sending never holds up a server of many. None
// with errno saying why: EAGAIN when none waits on a non-blocking listener.
TDescriptor Accept(int listener);
// send, made again when interrupted. A peer that went away is EPIPE, for the
// caller to answer, never SIGPIPE, which would end the process.
ssize_t Send(int socket, const void* bytes, std::size_t size);

// The bytes with a descriptor of what `fd` is open on riding on them
// (SCM_RIGHTS); false unless every byte went, errno saying why when the call
// failed.
bool SendDescriptor(int socket, const void* bytes, std::size_t size, int fd);
// Receives what `socket` has, at most `size` bytes, and the descriptor riding
// on it, close-on-exec from the moment it arrives. None when nothing came, or
// it carried none or more than one; those it carried are closed, never left
// open without an owner.
TDescriptor ReceiveDescriptor(int socket, void* bytes, std::size_t size);

enum class TReadiness { Ready, TimedOut, Failed };
// Waits until one of `waits` has one of its poll events (or an error or
// hang-up to report), or until `deadline`; Ready leaves poll's revents saying
// which. A deadline already passed is TimedOut without looking. A wait a
// signal interrupts goes on for the time that is left. Failed: errno says why.
TReadiness WaitUntil(std::span<pollfd> waits, std::chrono::steady_clock::time_point deadline);
TReadiness WaitUntil(int fd, short events, std::chrono::steady_clock::time_point deadline);
// Whether `fd` has one of poll's `events` now, without waiting; an error or
// hang-up alone is not one of them.
bool ReadyNow(int fd, short events);

}  // namespace System::Posix
