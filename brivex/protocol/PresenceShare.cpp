#include "PresenceShare.hpp"

#include "WireFormat.hpp"

#include "System.Posix.hpp"

#include <cstring>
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

}  // namespace

std::optional<int> TryElectInstance(const std::string& lockPath)
{
    TDescriptor lock = System::Posix::Open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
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
