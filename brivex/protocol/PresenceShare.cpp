#include "PresenceShare.hpp"

#include "WireFormat.hpp"

#include "System.Posix.hpp"

#include <cctype>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace Brivex {

namespace {

using System::Posix::RetryInterrupted;
using System::Posix::TDescriptor;

constexpr const char* AskField = "hand over presence";
constexpr const char* SocketSuffix = ".socket";

// Display keys hold ':' and '/', which have no place in a file name.
std::string FileNamePart(const std::string& display)
{
    std::string part;
    for (const char c : display)
        part += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return part.empty() ? "default" : part;
}

}  // namespace

std::string DisplayInstanceName(const std::string& name, const std::string& display)
{
    return name + "." + FileNamePart(display);
}

std::vector<std::string> OtherDisplaySockets(const std::string& directory, const std::string& name,
                                             const std::string& own)
{
    std::vector<std::string> sockets;
    DIR* dir = ::opendir(directory.c_str());
    if (!dir)
        return sockets;
    const std::string prefix = name + ".";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string file = entry->d_name;
        const std::string path = directory + "/" + file;
        if (file.starts_with(prefix) && file.ends_with(SocketSuffix) && path != own)
            sockets.push_back(path);
    }
    ::closedir(dir);
    return sockets;
}

std::optional<int> TryElectInstance(const std::string& socketPath)
{
    const std::string path = socketPath.substr(0, socketPath.size() - std::strlen(SocketSuffix)) + ".lock";
    TDescriptor lock = System::Posix::Open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
    if (!lock || ::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0)
        return std::nullopt;
    return lock.Release();
}

std::string PresenceAskFrame() { return EncodeFrame(TFrameKind::Request, {AskField}); }

bool IsPresenceAsk(const std::vector<std::string>& fields) { return fields.size() == 1 && fields[0] == AskField; }

std::optional<int> AskForPresence(const std::string& socketPath, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    const auto address = System::Posix::LocalAddress(socketPath);
    if (!address)
        return std::nullopt;
    const TDescriptor connection = System::Posix::LocalSocket();
    if (!connection)
        return std::nullopt;
    std::optional<int> received;
    const std::string ask = PresenceAskFrame();
    if (System::Posix::Connect(connection.Get(), *address) &&
        RetryInterrupted([&] { return ::send(connection.Get(), ask.data(), ask.size(), MSG_NOSIGNAL); }) ==
            static_cast<ssize_t>(ask.size()) &&
        System::Posix::WaitUntil(connection.Get(), POLLIN, deadline) == System::Posix::TReadiness::Ready) {
        // The descriptor rides on the reply's first bytes; the reply is short.
        char bytes[256];
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
        iovec data{bytes, sizeof bytes};
        msghdr message{};
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        if (RetryInterrupted([&] { return ::recvmsg(connection.Get(), &message, MSG_CMSG_CLOEXEC); }) > 0) {
            for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
                if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS && c->cmsg_len == CMSG_LEN(sizeof(int))) {
                    int descriptor = -1;
                    std::memcpy(&descriptor, CMSG_DATA(c), sizeof descriptor);
                    received = descriptor;
                }
        }
    }
    return received;
}

bool HandOverPresence(int connection, int presence)
{
    const std::string reply = EncodeFrame(TFrameKind::Reply, ReplyFields(TReply{}));
    iovec data{const_cast<char*>(reply.data()), reply.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&message);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &presence, sizeof presence);
    return RetryInterrupted([&] { return ::sendmsg(connection, &message, MSG_NOSIGNAL); }) ==
           static_cast<ssize_t>(reply.size());
}

}  // namespace Brivex
