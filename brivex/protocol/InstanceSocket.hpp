// The local socket on which the running instance of a display takes requests
// from later starts (one per display and user: PresenceShare.hpp). Only the
// instance elected for that display listens on it, so a socket file found
// without a listener is a leftover of a killed instance.
#pragma once

#include "WireFormat.hpp"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Brivex {

class ESocketError : public EMessageError {
public:
    // `pattern` is marked with BRIVEX_TRANSLATABLE("Brivex::Protocol", ...).
    ESocketError(const char* pattern, std::vector<std::string> arguments)
        : EMessageError({"Brivex::Protocol", pattern, std::move(arguments)})
    {
    }
};

// Replaces any leftover socket file and listens; returns the descriptor
// (close-on-exec). The socket is the user's alone: its directory, which must be
// the user's, is made one that only the user can enter, and the socket file
// gets mode 0600. Call only while elected for the display (TryElectInstance).
int ListenForRequests(const std::string& path);

// Raises when `path` is too long for a socket.
void CheckSocketPath(const std::string& path);

// Answers, with `reply`, every start of this user whose request waits on
// `listener` now, as an instance would: for a start that was to become the
// instance and cannot, so that those waiting on it learn why at once.
void AnswerWaiting(int listener, const TReply& reply) noexcept;

// Who is at the other end of a connected local socket, as the kernel saw it
// when the connection was made.
struct TPeer {
    pid_t Process = 0;
    uid_t User = 0;
};
// Raises when the system does not say.
TPeer PeerOf(int connection);

// Hands `requestFrame` to the instance listening at `path` and waits for its
// reply. None when no instance took the request (nobody listens, or it went
// away before answering), so the caller may try again or become the instance.
// Raises when the instance took it but did not answer within `patience`.
std::optional<TReply> ForwardRequest(const std::string& path, const std::string& requestFrame,
                                     std::chrono::milliseconds patience);
// Connects to every instance listening at `paths` and sends each `frame`,
// waiting on none: neither a listener that takes no more connections nor one
// that takes them and never reads stops the others. The connections that took
// the frame (non-blocking, close-on-exec), for the caller to close.
std::vector<int> SendToEach(const std::vector<std::string>& paths, const std::string& frame);

// Hands `requestFrame` to every instance listening at `paths` at once and
// waits for the first reply, `patience` in all however many never answer;
// none when none answered. The others have the request all the same.
std::optional<TReply> ForwardToEach(const std::vector<std::string>& paths, const std::string& requestFrame,
                                    std::chrono::milliseconds patience);

}  // namespace Brivex
