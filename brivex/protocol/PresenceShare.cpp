#include "PresenceShare.hpp"

#include "WireFormat.hpp"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Brivex {

namespace {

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

bool WaitFor(int descriptor, short events, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd wait{descriptor, events, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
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
    const int lock = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0)
        return std::nullopt;
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        ::close(lock);
        return std::nullopt;
    }
    return lock;
}

std::string PresenceAskFrame() { return EncodeFrame(TFrameKind::Request, {AskField}); }

bool IsPresenceAsk(const std::vector<std::string>& fields) { return fields.size() == 1 && fields[0] == AskField; }

std::optional<int> AskForPresence(const std::string& socketPath, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0)
        return std::nullopt;
    std::optional<int> received;
    const std::string ask = PresenceAskFrame();
    if (::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::send(connection, ask.data(), ask.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(ask.size()) &&
        WaitFor(connection, POLLIN, deadline)) {
        // The descriptor rides on the reply's first bytes; the reply is short.
        char bytes[256];
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
        iovec data{bytes, sizeof bytes};
        msghdr message{};
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        if (::recvmsg(connection, &message, MSG_CMSG_CLOEXEC) > 0) {
            for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
                if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS && c->cmsg_len == CMSG_LEN(sizeof(int))) {
                    int descriptor = -1;
                    std::memcpy(&descriptor, CMSG_DATA(c), sizeof descriptor);
                    received = descriptor;
                }
        }
    }
    ::close(connection);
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
    return ::sendmsg(connection, &message, MSG_NOSIGNAL) == static_cast<ssize_t>(reply.size());
}

}  // namespace Brivex
