// The presence object on POSIX systems: a file in the user's private runtime
// directory, held with flock. The kernel drops the lock with the holder's last
// descriptor, so a holder that crashes or is killed stops counting at once.
#include "System.Presence.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace System::Presence {

using System::SysUtils::Utf16;
using System::SysUtils::Utf8Exact;

namespace {

// The lock file stays behind when its holder ends: removing it would race with
// a new holder that already opened it. An unlocked file means "not present".
constexpr const char* LockSuffix = ".presence";

String Describe(int error) { return Utf16(std::error_code(error, std::generic_category()).message()); }

[[noreturn]] void Refuse(const std::string& directory, const String& why)
{
    throw EPresenceError(u"Unable to use the runtime directory \"" + Utf16(directory) + u"\": " + why);
}

class TDescriptor {
public:
    explicit TDescriptor(int fd) : FFd(fd) {}
    ~TDescriptor()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return FFd; }
    int Release() { return std::exchange(FFd, -1); }

private:
    int FFd;
};

std::string CandidateDirectory()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        return runtime;
    return "/tmp/varnel-" + std::to_string(::geteuid());
}

// Opens the directory and checks that only this user can have put anything in
// it. Returns the open directory, or the reason it cannot be trusted.
int OpenTrustedDirectory(const std::string& path, String& why, bool create)
{
    if (create && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        why = Describe(errno);
        return -1;
    }
    TDescriptor dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.Get() < 0) {
        why = errno == ELOOP || errno == ENOTDIR ? u"not a directory of its own" : Describe(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(dir.Get(), &st) != 0) {
        why = Describe(errno);
        return -1;
    }
    if (st.st_uid != ::geteuid()) {
        why = u"owned by another user";
        return -1;
    }
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        why = u"writable by other users";
        return -1;
    }
    return dir.Release();
}

std::string LockFileName(const String& name) { return *Utf8Exact(name) + LockSuffix; }

// Opens the lock file of `name` in `dir`, checking that it is a plain file of
// this user's; -1 when it is missing or not to be trusted.
int OpenLockFile(int dir, const std::string& file, bool create)
{
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | (create ? O_CREAT : 0);
    TDescriptor fd(::openat(dir, file.c_str(), flags, 0600));
    if (fd.Get() < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        errno = EPERM;
        return -1;
    }
    return fd.Release();
}

}  // namespace

bool IsUsableName(const String& name) noexcept
{
    if (name.empty() || name == u"." || name == u"..")
        return false;
    if (name.find_first_of(String(u"/\0", 2)) != String::npos)
        return false;
    const auto native = Utf8Exact(name);
    return native && native->size() + std::char_traits<char>::length(LockSuffix) <= NAME_MAX;
}

bool Exists(const String& name) noexcept
{
    try {
        if (!IsUsableName(name))
            return false;
        String why;
        TDescriptor dir(OpenTrustedDirectory(CandidateDirectory(), why, false));
        if (dir.Get() < 0)
            return false;
        TDescriptor lock(OpenLockFile(dir.Get(), LockFileName(name), false));
        if (lock.Get() < 0)
            return false;
        // A shared lock is refused exactly while a holder keeps its exclusive one.
        if (::flock(lock.Get(), LOCK_SH | LOCK_NB) == 0)
            return false;
        return errno == EWOULDBLOCK;
    } catch (...) {
        return false;
    }
}

std::string UserRuntimeDirectory()
{
    const std::string path = CandidateDirectory();
    String why;
    const int dir = OpenTrustedDirectory(path, why, true);
    if (dir < 0)
        Refuse(path, why);
    ::close(dir);
    return path;
}

std::unique_ptr<THold> THold::TryAcquire(const String& name)
{
    if (!IsUsableName(name))
        throw EPresenceError(u"Unable to hold the presence object \"" + name + u"\": not a usable file name");
    const std::string path = CandidateDirectory();
    String why;
    TDescriptor dir(OpenTrustedDirectory(path, why, true));
    if (dir.Get() < 0)
        Refuse(path, why);
    TDescriptor lock(OpenLockFile(dir.Get(), LockFileName(name), true));
    if (lock.Get() < 0)
        throw EPresenceError(u"Unable to hold the presence object \"" + name + u"\" in \"" + Utf16(path) + u"\": " +
                             Describe(errno));
    if (::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return nullptr;
        throw EPresenceError(u"Unable to hold the presence object \"" + name + u"\": " + Describe(errno));
    }
    return std::unique_ptr<THold>(new THold(lock.Release()));
}

THold::~THold() { ::close(static_cast<int>(FHandle)); }

}  // namespace System::Presence
