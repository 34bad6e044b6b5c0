#include "RequestListener.hpp"

#include "BoundedText.hpp"
#include "ErrorText.hpp"
#include "InstanceLog.hpp"
#include "PresenceShare.hpp"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace Brivex {

using System::Posix::TDescriptor;

namespace {

// A request frame is far smaller; a larger read only wastes the stack.
constexpr std::size_t ReadChunk = 16384;
// A failed accept (out of descriptors or memory) is tried again this much
// later rather than at once, where it would only fail again.
constexpr std::chrono::milliseconds AcceptRetryPause{100};

}  // namespace

// One accepted connection until its request is answered, it goes away, or its
// deadline passes.
class TRequestListener::TConnection : public QObject {
public:
    TConnection(TDescriptor fd, const TPeer& peer, TRequestListener& listener)
        : QObject(&listener), FFd(std::move(fd)), FPeer(peer), FListener(listener),
          FReadable(new QSocketNotifier(FFd.Get(), QSocketNotifier::Read, this))
    {
        connect(FReadable, &QSocketNotifier::activated, this, [this] { Read(); });
        QTimer::singleShot(RequestDeadline, this, [this] { End(); });
    }
    void Read()
    {
        char buffer[ReadChunk];
        const ssize_t got = System::Posix::Read(FFd.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EAGAIN)
            return;
        if (got <= 0)
            return End();
        FReceived.append(buffer, static_cast<std::size_t>(got));
        TReply reply;
        try {
            std::size_t consumed = 0;
            const auto fields = DecodeFrame(TFrameKind::Request, FReceived, consumed);
            if (!fields)
                return;
            FReadable->setEnabled(false);
            // Only the user's own instances get here, so the hold goes to no one else.
            if (IsPresenceAsk(*fields)) {
                if (FListener.FPresenceAsk)
                    FListener.FPresenceAsk(FFd.Get());
                return End();
            }
            reply = FListener.FHandler(RequestFromFields(*fields), FPeer);
        } catch (const EFrameError& e) {
            reply = TReply{false,
                           QCoreApplication::translate("Brivex::TRequestListener", "The request could not be read: %1")
                               .arg(ErrorText(e))
                               .toStdString()};
        }
        reply.Message = BoundedText(reply.Message);
        const std::string frame = EncodeFrame(TFrameKind::Reply, ReplyFields(reply));
        // A few kilobytes fit in the socket's buffer; the connection does not
        // block, so a start that does not take them does not hold the instance up.
        System::Posix::Send(FFd.Get(), frame.data(), frame.size());
        End();
    }
    void End()
    {
        FReadable->setEnabled(false);
        FListener.Finished(this);
    }
    ~TConnection() override
    {
        delete FReadable;  // before its descriptor goes
    }

private:
    TDescriptor FFd;
    TPeer FPeer;
    TRequestListener& FListener;
    QSocketNotifier* FReadable;
    std::string FReceived;
};

TRequestListener::TRequestListener(int descriptor, THandler handler, TPresenceAskHandler presenceAsk, QObject* parent)
    : QObject(parent), FDescriptor(descriptor), FHandler(std::move(handler)), FPresenceAsk(std::move(presenceAsk)),
      FNotifier(new QSocketNotifier(descriptor, QSocketNotifier::Read, this))
{
    // Accepting until the queue is empty must not block on the last one.
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) | O_NONBLOCK);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] { Accept(); });
}

TRequestListener::~TRequestListener() { Close(); }

void TRequestListener::Close()
{
    if (!FDescriptor)
        return;
    FNotifier->setEnabled(false);
    // Close may be reached from a connection's own handler.
    for (TConnection* connection : FConnections)
        connection->deleteLater();
    FConnections.clear();
    FDescriptor.Reset();
}

void TRequestListener::Accept()
{
    while (FDescriptor) {
        TDescriptor fd = System::Posix::Accept(FDescriptor.Get());
        if (!fd) {
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            if (errno == ECONNABORTED || errno == EPROTO)
                continue;
            // Out of descriptors: the oldest waiting connection makes room.
            if ((errno == EMFILE || errno == ENFILE) && !FConnections.empty()) {
                delete FConnections.front();
                FConnections.pop_front();
                continue;
            }
            // Or out of memory: try again shortly rather than spin.
            return PauseAccepting(AcceptRetryPause);
        }
        TPeer peer;
        try {
            peer = PeerOf(fd.Get());
        } catch (const ESocketError& e) {
            qCWarning(InstanceLog).noquote() << ErrorText(e);
            continue;
        }
        if (peer.User != ::geteuid()) {
            qCWarning(InstanceLog).noquote()
                << QCoreApplication::translate("Brivex::TRequestListener",
                                               "Refused a request from user %1 (process %2): only the user running "
                                               "the viewer may send it requests")
                       .arg(peer.User)
                       .arg(peer.Process);
            continue;
        }
        // A start sends its request as soon as it is connected; one that has
        // not done so by the time this many newer ones came is dropped.
        if (FConnections.size() >= MaxPendingRequests) {
            delete FConnections.front();  // not in a handler of its own: those leave the list first
            FConnections.pop_front();
        }
        auto* connection = new TConnection(std::move(fd), peer, *this);
        FConnections.push_back(connection);
        connection->Read();
    }
}

void TRequestListener::PauseAccepting(std::chrono::milliseconds pause)
{
    FNotifier->setEnabled(false);
    QTimer::singleShot(pause, this, [this] {
        if (FDescriptor)
            FNotifier->setEnabled(true);
    });
}

void TRequestListener::Finished(TConnection* connection)
{
    const auto found = std::find(FConnections.begin(), FConnections.end(), connection);
    if (found == FConnections.end())
        return;
    FConnections.erase(found);
    connection->deleteLater();
}

}  // namespace Brivex
