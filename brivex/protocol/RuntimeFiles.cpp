#include "RuntimeFiles.hpp"

#include "InstanceSocket.hpp"
#include "PresenceShare.hpp"

#include "System.Posix.hpp"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <dirent.h>
#include <memory>
#include <set>
#include <sys/un.h>
#include <unistd.h>

namespace Brivex {

namespace {

constexpr std::string_view SocketSuffix = ".socket";
constexpr std::string_view LockSuffix = ".lock";
// The part of a display's name a digest takes: a blank and 16 hex digits.
constexpr std::size_t DigestPart = 17;

// Display keys hold ':' and '/', which have no place in a file name.
std::string FileNamePart(const std::string& display)
{
    std::string part;
    for (const char c : display)
        part += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return part.empty() ? "default" : part;
}

// FNV-1a: the same in every start, whatever its build.
std::uint64_t Digest(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// The display's part of the instance's file names: whole where the socket's
// path holds it, else cut, with a digest of the whole key, so that two long
// keys still name two instances.
std::string InstancePart(const std::string& prefix, const std::string& display)
{
    const std::string part = FileNamePart(display);
    const std::size_t room = sizeof(sockaddr_un::sun_path) - 1;
    if (prefix.size() + part.size() + SocketSuffix.size() <= room)
        return part;
    const std::size_t used = prefix.size() + SocketSuffix.size() + DigestPart;
    char digest[DigestPart + 1];
    std::snprintf(digest, sizeof digest, "-%016" PRIx64, Digest(display));
    return part.substr(0, room > used ? room - used : 0) + digest;
}

}  // namespace

TRuntimeFiles::TRuntimeFiles(const std::string& directory, const std::string& program, const std::string& display)
    : FDirectory(directory), FProgram(program)
{
    const std::string prefix = directory + "/" + program + ".";
    const std::string instance = prefix + InstancePart(prefix, display);
    FSocket = instance + std::string(SocketSuffix);
    CheckSocketPath(FSocket);
    FElectionLock = instance + std::string(LockSuffix);
    FClosesRecord = directory + "/" + program + ".closed";
}

std::vector<std::string> TRuntimeFiles::OtherDisplaySockets() const
{
    std::vector<std::string> sockets;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(FDirectory.c_str()), ::closedir);
    if (!dir)
        return sockets;
    const std::string prefix = FProgram + ".";
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string file = entry->d_name;
        const std::string path = FDirectory + "/" + file;
        if (file.starts_with(prefix) && file.ends_with(SocketSuffix) && path != FSocket)
            sockets.push_back(path);
    }
    return sockets;
}

void TRuntimeFiles::RemoveOwn() const
{
    ::unlink(FSocket.c_str());
    ::unlink(FElectionLock.c_str());
}

void TRuntimeFiles::RemoveAbandoned() const
{
    // Each display once, by the part its files share: the socket or the lock
    // may be missing.
    std::set<std::string> instances;
    {
        const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(FDirectory.c_str()), ::closedir);
        if (!dir)
            return;
        const std::string prefix = FProgram + ".";
        while (const dirent* entry = ::readdir(dir.get())) {
            const std::string_view file = entry->d_name;
            for (const std::string_view suffix : {SocketSuffix, LockSuffix})
                if (file.size() > prefix.size() + suffix.size() && file.starts_with(prefix) && file.ends_with(suffix))
                    instances.insert(FDirectory + "/" + std::string(file.substr(0, file.size() - suffix.size())));
        }
    }
    for (const std::string& instance : instances) {
        const std::string lock = instance + std::string(LockSuffix);
        if (lock == FElectionLock)
            continue;
        // Elected for it, nobody else is, and nobody can be until this lets go.
        if (const auto elected = TryElectInstance(lock)) {
            const System::Posix::TDescriptor election(*elected);
            ::unlink((instance + std::string(SocketSuffix)).c_str());
            ::unlink(lock.c_str());
        }
    }
}

}  // namespace Brivex
