#include "PresenceShare.hpp"

#include "InstanceSocket.hpp"
#include "WireFormat.hpp"

#include "System.Posix.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>

namespace Brivex {

namespace {

using System::Posix::TDescriptor;

constexpr const char* AskField = "hand over presence";

}  // namespace

std::optional<int> TryElectInstance(const std::string& lockPath)
{
    // A lock file removed between the open and the lock is gone for good: the
    // next attempt opens the new one.
    TDescriptor lock = System::Posix::Open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
    if (!lock || !System::Posix::LockWhileNamed(lock.Get(), AT_FDCWD, lockPath.c_str(), LOCK_EX))
        return std::nullopt;
    // Release keeps the descriptor open past this scope; closing it would give the lock up.
    return lock.Release();
}

std::string PresenceAskFrame() { return EncodeFrame(TFrameKind::Request, {AskField}); }

// A viewer request has eleven fields, so a single field with this text cannot be mistaken for one.
bool IsPresenceAsk(const std::vector<std::string>& fields) { return fields.size() == 1 && fields[0] == AskField; }

namespace {

// The instance's answer on `connection`: the descriptor riding on its first
// bytes, or none.
TDescriptor ReceivePresence(int connection)
{
    char bytes[256];  // the reply is short
    return System::Posix::ReceiveDescriptor(connection, bytes, sizeof bytes);
}

}  // namespace

std::optional<int> AskForPresence(const std::vector<std::string>& socketPaths, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // Asked all at once: an instance that takes the ask and never answers
    // costs the others nothing.
    std::vector<TDescriptor> asked;
    for (const int connection : SendToEach(socketPaths, PresenceAskFrame()))
        asked.emplace_back(connection);
    while (!asked.empty()) {
        std::vector<pollfd> waits;
        for (const TDescriptor& connection : asked)
            waits.push_back({connection.Get(), POLLIN, 0});
        if (System::Posix::WaitUntil(waits, deadline) != System::Posix::TReadiness::Ready)
            break;
        for (std::size_t i = waits.size(); i-- > 0;) {
            if (waits[i].revents == 0)
                continue;
            if (TDescriptor received = ReceivePresence(waits[i].fd))
                return received.Release();
            // Answered without a hold, or went away.
            asked.erase(asked.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return std::nullopt;
}

bool HandOverPresence(int connection, int presence)
{
    const std::string reply = EncodeFrame(TFrameKind::Reply, ReplyFields(TReply{}));
    return System::Posix::SendDescriptor(connection, reply.data(), reply.size(), presence);
}

}  // namespace Brivex
