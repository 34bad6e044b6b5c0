// The running instance's side of the local socket: takes each later start's
// request and sends back the reply. Only the user's own starts are served, a
// bounded number of them at a time, each within a short deadline, so that
// idle or foreign connections can neither reach the windows nor use up the
// descriptors; and a failed accept is tried again, never the end of listening.
#pragma once

#include "InstanceSocket.hpp"
#include "WireFormat.hpp"

#include "System.Posix.hpp"

#include <QObject>

#include <chrono>
#include <deque>
#include <functional>

class QSocketNotifier;

namespace Brivex {

// Starts a frame right after connecting; far longer than a local socket needs
// to carry the largest one.
constexpr std::chrono::milliseconds RequestDeadline{2000};
// Connections waiting for their request; beyond these the oldest is dropped.
constexpr std::size_t MaxPendingRequests = 16;

class TRequestListener : public QObject {
public:
    using THandler = std::function<TReply(const TViewerRequest& request, const TPeer& requester)>;
    // Answers an instance on another display that asks for the presence hold
    // (PresenceShare.hpp) on `connection`, which it must not close.
    using TPresenceAskHandler = std::function<void(int connection)>;

    // Takes over `descriptor`, a listening socket, and closes it when destroyed.
    TRequestListener(int descriptor, THandler handler, TPresenceAskHandler presenceAsk, QObject* parent);
    ~TRequestListener() override;

    // Closes the socket and drops every request not yet answered.
    void Close();

private:
    class TConnection;

    void Accept();
    void Finished(TConnection* connection);
    void PauseAccepting(std::chrono::milliseconds pause);

    System::Posix::TDescriptor FDescriptor;
    THandler FHandler;
    TPresenceAskHandler FPresenceAsk;
    QSocketNotifier* FNotifier;
    std::deque<TConnection*> FConnections;  // oldest first
};

}  // namespace Brivex
