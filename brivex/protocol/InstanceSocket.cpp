/*
 * Carries requests and replies between a start of the viewer and the running instance over a local
 * socket named by a path. ListenForRequests sets up the receiving end; ForwardRequest sends one
 * request and waits for its reply, while ForwardToEach sends to several sockets through SendToEach
 * and takes the first reply. AnswerWaiting gives the same reply to starts already queued on a
 * listener. Failures surface as ESocketError with a translatable message and its arguments, while
 * an empty result means that no reply came and the caller has to decide what to do next.
 */
#include "InstanceSocket.hpp"

#include "System.Posix.hpp"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Brivex {

namespace {

using System::Posix::ErrorText;
using System::Posix::TDescriptor;

// How long the starts waiting on a start that cannot become the instance have,
// all together, to finish sending their requests, which they do as they connect.
constexpr std::chrono::milliseconds WaitingRequestPatience{500};

TDescriptor LocalSocket()
{
    // The qualification matters: an unqualified call would find this function itself and recurse.
    TDescriptor socket = System::Posix::LocalSocket();
    if (!socket)
        throw ESocketError(BRIVEX_TRANSLATABLE("Brivex::Protocol", "Unable to create a local socket: %1"),
                           {ErrorText(errno)});
    return socket;
}

sockaddr_un Address(const std::string& path)
{
    const auto address = System::Posix::LocalAddress(path);
    if (!address)
        throw ESocketError(BRIVEX_TRANSLATABLE("Brivex::Protocol",
                                               "The socket path \"%1\" is longer than a local socket address can hold"),
                           {path});
    return *address;
}

// Expects a blocking socket: on a non-blocking one a full buffer would be reported as a failed
// send.
void SendAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = System::Posix::Send(fd, bytes.data(), bytes.size());
        if (sent < 0)
            throw ESocketError(
                BRIVEX_TRANSLATABLE("Brivex::Protocol", "Unable to send the request to the running viewer: %1"),
                {ErrorText(errno)});
        // One send may take only part of the bytes: if 4096 of 10000 go out, the remaining 5904
        // are offered on the next pass.
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

// Another user who can enter the directory can reach the socket in it, so a
// directory of ours that others may search is closed to them first.
void MakeDirectoryPrivate(const std::string& path)
{
    // Keeps the trailing slash, so "/a/b/sock" gives "/a/b/". Without a slash, npos + 1 wraps to 0
    // and the name is empty.
    const std::string directory = path.substr(0, path.find_last_of('/') + 1);
    const TDescriptor fd = System::Posix::Open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (!fd)
        throw ESocketError(BRIVEX_TRANSLATABLE("Brivex::Protocol", "Unable to open the socket's directory \"%1\": %2"),
                           {directory, ErrorText(errno)});
    struct stat st {};
    // Owner and mode are read through the open descriptor, as the mode is changed below, so all of
    // it concerns one directory even if the path is renamed meanwhile.
    if (::fstat(fd.Get(), &st) != 0)
        throw ESocketError(
            BRIVEX_TRANSLATABLE("Brivex::Protocol", "Unable to keep the socket's directory \"%1\" to this user: %2"),
            {directory, ErrorText(errno)});
    if (st.st_uid != ::geteuid())
        throw ESocketError(BRIVEX_TRANSLATABLE("Brivex::Protocol",
                                               "Unable to keep the socket's directory \"%1\" to this user: "
                                               "owned by another user"),
                           {directory});
    // Changed only if group or others have some permission: 0755 & 077 is 055, so the mode becomes
    // 0700. The mask 07700 keeps the owner's bits and the special ones, so 01755 becomes 01700.
    if ((st.st_mode & 077) != 0 && ::fchmod(fd.Get(), st.st_mode & 07700) != 0)
        throw ESocketError(BRIVEX_TRANSLATABLE("Brivex::Protocol",
                                               "Unable to keep the socket's directory \"%1\" to this user: "
                                               "others may enter it, and it cannot be closed to them: %2"),
                           {directory, ErrorText(errno)});
}

}  // namespace

int ListenForRequests(const std::string& path)
{
    // Comes first so that a path too long for an address throws before the directory or an old
    // socket is touched.
    const sockaddr_un address = Address(path);
    MakeDirectoryPrivate(path);
    // Bind fails on a name that exists, even one left by a process that has ended. A live
    // listener's socket would be removed just the same, so the caller must already know that it is
    // the one to listen.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw ESocketError(BRIVEX_TRANSLATABLE("Brivex::Protocol", "Unable to remove the old socket \"%1\": %2"),
                           {path, ErrorText(errno)});
    TDescriptor listener = LocalSocket();
    if (!System::Posix::Bind(listener.Get(), address))
        throw ESocketError(BRIVEX_TRANSLATABLE("Brivex::Protocol", "Unable to bind the socket \"%1\": %2"),
                           {path, ErrorText(errno)});
    // Its mode came from the umask; nobody else can enter the directory, so
    // nobody can use the socket before this narrows it.
    if (::chmod(path.c_str(), 0600) != 0)
        throw ESocketError(
            BRIVEX_TRANSLATABLE("Brivex::Protocol", "Unable to make the socket \"%1\" the user's alone: %2"),
            {path, ErrorText(errno)});
    // Until this succeeds, connecting is refused, which ForwardRequest takes to mean that no
    // instance is there.
    if (::listen(listener.Get(), SOMAXCONN) != 0)
        throw ESocketError(BRIVEX_TRANSLATABLE("Brivex::Protocol", "Unable to listen on the socket \"%1\": %2"),
                           {path, ErrorText(errno)});
    // Ownership passes to the caller, who has to close the descriptor.
    return listener.Release();
}

// The address is thrown away; what counts is the ESocketError for a path that is too long.
void CheckSocketPath(const std::string& path) { Address(path); }

void AnswerWaiting(int listener, const TReply& reply) noexcept
try {
    const std::string answer = EncodeFrame(TFrameKind::Reply, ReplyFields(reply));
    // Only those waiting now: never for one still to come.
    if (::fcntl(listener, F_SETFL, ::fcntl(listener, F_GETFL) | O_NONBLOCK) != 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + WaitingRequestPatience;
    // No more than a full backlog: starts that keep coming find the socket
    // gone soon and try for themselves.
    for (int answered = 0; answered < SOMAXCONN; ++answered) {
        const TDescriptor connection = System::Posix::Accept(listener);
        if (!connection) {
            // This client gave up before it was accepted; others may still be queued behind it.
            if (errno == ECONNABORTED)
                continue;
            break;  // none left waiting
        }
        // Another user's connection is dropped without an answer.
        if (PeerOf(connection.Get()).User != ::geteuid())
            continue;
        // Its request is read first: a start sends it right after it connects,
        // and one that finds the connection closed before it could send tries
        // again for itself instead of reading the answer.
        std::string request;
        for (;;) {
            std::size_t consumed = 0;
            try {
                // An incomplete frame gives an empty result and leads to another read; the first
                // pass tries an empty buffer.
                if (DecodeFrame(TFrameKind::Request, request, consumed))
                    break;
            } catch (const EFrameError&) {
                // The answer does not depend on the request, so a malformed one, like a timeout or
                // a failed read, still leads to the send below.
                break;
            }
            if (System::Posix::WaitUntil(connection.Get(), POLLIN, deadline) != System::Posix::TReadiness::Ready)
                break;
            char buffer[4096];
            const ssize_t got = System::Posix::Read(connection.Get(), buffer, sizeof buffer);
            if (got <= 0)
                break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        System::Posix::Send(connection.Get(), answer.data(), answer.size());
    }
} catch (...) {
    // Out of memory for the answer: those waiting find the socket gone and try for themselves.
}

TPeer PeerOf(int connection)
{
    // The kernel recorded these when the connection was made; they do not come from anything the
    // peer sent.
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        throw ESocketError(BRIVEX_TRANSLATABLE("Brivex::Protocol", "Unable to tell who sent a request: %1"),
                           {ErrorText(errno)});
    return TPeer{credentials.pid, credentials.uid};
}

std::optional<TReply> ForwardRequest(const std::string& path, const std::string& requestFrame,
                                     std::chrono::milliseconds patience)
{
    const sockaddr_un address = Address(path);
    const TDescriptor connection = LocalSocket();
    if (!System::Posix::Connect(connection.Get(), address)) {
        // Either there is no socket file, or one is left over that nobody listens on. Both mean no
        // running instance, not an error.
        if (errno == ENOENT || errno == ECONNREFUSED)
            return std::nullopt;
        throw ESocketError(BRIVEX_TRANSLATABLE("Brivex::Protocol", "Unable to reach the running viewer at \"%1\": %2"),
                           {path, ErrorText(errno)});
    }
    try {
        SendAll(connection.Get(), requestFrame);
    } catch (const ESocketError&) {
        // The instance closed its socket between accepting and reading: it is ending.
        return std::nullopt;
    }

    // The patience starts once the request is sent; connecting and sending do not count towards
    // it.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::string received;
    for (;;) {
        std::size_t consumed = 0;
        // Tried again after each read, since a reply can arrive in pieces: one of 6000 bytes needs
        // at least two reads of up to 4096.
        if (auto fields = DecodeFrame(TFrameKind::Reply, received, consumed))
            return ReplyFromFields(*fields);
        switch (System::Posix::WaitUntil(connection.Get(), POLLIN, deadline)) {
        case System::Posix::TReadiness::Ready:
            break;
        case System::Posix::TReadiness::TimedOut:
            throw ESocketError(
                BRIVEX_TRANSLATABLE("Brivex::Protocol", "The running viewer did not answer within %1 ms"),
                {std::to_string(patience.count())});
        case System::Posix::TReadiness::Failed:
            throw ESocketError(
                BRIVEX_TRANSLATABLE("Brivex::Protocol", "Unable to wait for the running viewer's answer: %1"),
                {ErrorText(errno)});
        }
        char buffer[4096];
        const ssize_t got = System::Posix::Read(connection.Get(), buffer, sizeof buffer);
        if (got <= 0)
            return std::nullopt;  // went away without answering
        received.append(buffer, static_cast<std::size_t>(got));
    }
}

// Non-blocking, so that one stuck instance cannot hold up the others. Paths that fail are skipped
// silently, so the result can be shorter than `paths` and its positions need not match. The caller
// owns the descriptors returned.
std::vector<int> SendToEach(const std::vector<std::string>& paths, const std::string& frame)
{
    std::vector<int> sent;
    for (const std::string& path : paths) {
        const auto address = System::Posix::LocalAddress(path);
        TDescriptor connection = System::Posix::LocalSocket(SOCK_NONBLOCK);
        // A frame sent only in part counts as a failure; the rest is not retried.
        if (address && connection && System::Posix::Connect(connection.Get(), *address) &&
            System::Posix::Send(connection.Get(), frame.data(), frame.size()) == static_cast<ssize_t>(frame.size()))
            sent.push_back(connection.Release());
    }
    return sent;
}

std::optional<TReply> ForwardToEach(const std::vector<std::string>& paths, const std::string& requestFrame,
                                    std::chrono::milliseconds patience)
{
    struct TPending {
        TDescriptor Connection;
        std::string Received;
    };
    // Unlike in ForwardRequest, the time spent sending counts towards the patience.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::vector<TPending> pending;
    for (const int connection : SendToEach(paths, requestFrame))
        pending.push_back({TDescriptor(connection), {}});
    while (!pending.empty()) {
        // Rebuilt each round, so that waits[i] belongs to pending[i] after connections were
        // dropped.
        std::vector<pollfd> waits;
        for (const TPending& p : pending)
            waits.push_back({p.Connection.Get(), POLLIN, 0});
        // Running out of time and a failed wait end alike, with no reply.
        if (System::Posix::WaitUntil(waits, deadline) != System::Posix::TReadiness::Ready)
            break;
        // Goes backwards because of the erase below: with three pending, erasing 1 moves 2 into
        // its place, and 2 has already been handled.
        for (std::size_t i = waits.size(); i-- > 0;) {
            // Any event leads to a read, not just POLLIN: a hang-up then shows as a read of zero.
            if (waits[i].revents == 0)
                continue;
            TPending& p = pending[i];
            char buffer[4096];
            const ssize_t got = System::Posix::Read(waits[i].fd, buffer, sizeof buffer);
            // Nothing to read after all; the connection stays pending.
            if (got < 0 && errno == EAGAIN)
                continue;
            bool done = got <= 0;  // went away without answering
            if (got > 0) {
                p.Received.append(buffer, static_cast<std::size_t>(got));
                std::size_t consumed = 0;
                try {
                    // The first complete reply wins; the other connections are given up unread.
                    if (auto fields = DecodeFrame(TFrameKind::Reply, p.Received, consumed))
                        return ReplyFromFields(*fields);
                } catch (const std::exception&) {
                    done = true;  // not an answer of an instance's
                }
            }
            if (done)
                pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return std::nullopt;
}

}  // namespace Brivex
