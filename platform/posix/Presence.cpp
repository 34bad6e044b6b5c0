// The presence object on POSIX systems: a file in the user's private runtime
// directory, held with flock. The kernel drops the lock with the holder's last
// descriptor, so a holder that crashes or is killed stops counting at once.
#include "System.Posix.hpp"
#include "System.Presence.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace System::Presence {

using System::Posix::TDescriptor;
using System::SysUtils::Utf16;
using System::SysUtils::Utf8Exact;

namespace {

// An unlocked file, or none, means "not present". The last holder removes the
// file while holding it (THold::Remove), and a holder keeps a lock only on the
// file its name still names (System::Posix::LockWhileNamed), so that a process
// that opened the file before its removal never holds a lock nobody probes.
constexpr const char* LockSuffix = ".presence";
// A removal makes whoever opened the file just before it open it again; more
// removals in a row than this are not a hand-over but a fault.
constexpr int OpenAttempts = 8;

String Describe(int error) { return Utf16(System::Posix::ErrorText(error)); }

[[noreturn]] void Refuse(const std::string& directory, const String& why)
{
    throw EPresenceError(u"Unable to use the runtime directory \"" + Utf16(directory) + u"\": " + why);
}

std::string CandidateDirectory()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/')
        return runtime;
    return "/tmp/varnel-" + std::to_string(::geteuid());
}

// Opens the directory and checks that only this user can have put anything in
// it. Returns the open directory, or none and the reason it cannot be trusted.
TDescriptor OpenTrustedDirectory(const std::string& path, String& why, bool create)
{
    if (create && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        why = Describe(errno);
        return {};
    }
    TDescriptor dir = System::Posix::Open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (!dir) {
        why = errno == ELOOP || errno == ENOTDIR ? u"not a directory of its own" : Describe(errno);
        return {};
    }
    struct stat st {};
    if (::fstat(dir.Get(), &st) != 0) {
        why = Describe(errno);
        return {};
    }
    if (st.st_uid != ::geteuid()) {
        why = u"owned by another user";
        return {};
    }
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        why = u"writable by other users";
        return {};
    }
    return dir;
}

std::string LockFileName(const String& name) { return *Utf8Exact(name) + LockSuffix; }

// Opens the lock file of `name` in `dir`, checking that it is a plain file of
// this user's; none when it is missing or not to be trusted.
TDescriptor OpenLockFile(int dir, const std::string& file, bool create)
{
    const int flags = O_RDWR | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | (create ? O_CREAT : 0);
    TDescriptor fd = System::Posix::OpenAt(dir, file.c_str(), flags, 0600);
    if (!fd)
        return fd;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        errno = EPERM;
        return {};
    }
    return fd;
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
        const TDescriptor dir = OpenTrustedDirectory(CandidateDirectory(), why, false);
        if (!dir)
            return false;
        const TDescriptor lock = OpenLockFile(dir.Get(), LockFileName(name), false);
        if (!lock)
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
    if (!OpenTrustedDirectory(path, why, true))
        Refuse(path, why);
    return path;
}

std::unique_ptr<THold> THold::TryAcquire(const String& name)
{
    if (!IsUsableName(name))
        throw EPresenceError(u"Unable to hold the presence object \"" + name + u"\": not a usable file name");
    const std::string path = CandidateDirectory();
    String why;
    const TDescriptor dir = OpenTrustedDirectory(path, why, true);
    if (!dir)
        Refuse(path, why);
    const std::string file = LockFileName(name);
    for (int attempt = 0; attempt < OpenAttempts; ++attempt) {
        TDescriptor lock = OpenLockFile(dir.Get(), file, true);
        if (!lock)
            throw EPresenceError(u"Unable to hold the presence object \"" + name + u"\" in \"" + Utf16(path) + u"\": " +
                                 Describe(errno));
        if (System::Posix::LockWhileNamed(lock.Get(), dir.Get(), file.c_str(), LOCK_EX))
            return std::unique_ptr<THold>(new THold(lock.Release(), name));
        if (errno == EWOULDBLOCK)
            return nullptr;
        if (errno != ESTALE)
            throw EPresenceError(u"Unable to hold the presence object \"" + name + u"\": " + Describe(errno));
    }
    // Removed under us again and again: as if held, so that the caller tries later.
    return nullptr;
}

THold::~THold() { System::Posix::Close(static_cast<int>(FHandle)); }

void THold::Remove() noexcept
try {
    if (FName.empty())
        return;
    String why;
    const TDescriptor dir = OpenTrustedDirectory(CandidateDirectory(), why, false);
    const std::string file = LockFileName(FName);
    struct stat held {
    }, named{};
    // The name is ours while we hold the lock on the file it names.
    if (dir && ::fstat(static_cast<int>(FHandle), &held) == 0 &&
        ::fstatat(dir.Get(), file.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
        ::unlinkat(dir.Get(), file.c_str(), 0);
} catch (...) {
    // Out of memory for a name: the file stays, unlocked, which reads as "not present".
}

}  // namespace System::Presence
