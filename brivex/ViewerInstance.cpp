/*
 * Keeps the help windows of one process, one for each help file, and carries out requests on them.
 * Requests that come over the local socket are gathered and decoded by Serve, passed to Handle,
 * and answered on the same connection. Handle finds the file's window or opens one, then
 * navigates, places and raises it. The map from file key to window is the shared state: a window's
 * destruction removes its entry, and when the last one goes the callback given at construction is
 * called.
 */
#include "ViewerInstance.hpp"

#include "HelpWindow.hpp"
#include "PresenceShare.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Brivex {

namespace {

// One file reached by different paths is still one window.
std::string WindowKey(const std::string& helpFile)
{
    // realpath allocates the result with malloc, hence free as the deleter. It fails for a file
    // that does not exist, and the path as given is then the key. "/srv/a/../x.varnel" and
    // "/srv/x.varnel" share one key if the file and the directory "a" exist and no symbolic link
    // is involved.
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(helpFile.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : helpFile;
}

// These two platforms put nothing on a screen, so nobody could dismiss a box, and a waiting one
// would block for good.
bool CanShowMessageBox()
{
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

void Navigate(THelpWindow& window, const TViewerRequest& request)
{
    switch (request.Action) {
    case TRequestAction::Context:
        window.ShowContext(request.Context);
        break;
    case TRequestAction::Page:
        window.ShowAddress(QString::fromUtf8(request.Page));
        break;
    case TRequestAction::Contents:
    // Handle deals with Close before it navigates, so this label is not reached from there.
    case TRequestAction::Close:
        window.ShowContents();
        break;
    }
}

}  // namespace

void ReportError(const QString& message, bool wait)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(message));
    ShowErrorBox(message, wait);
}

void ShowErrorBox(const QString& message, bool wait)
{
    if (!CanShowMessageBox())
        return;
    // On the heap because, without `wait`, the box outlives this call; it deletes itself when
    // closed.
    auto* box = new QMessageBox(QMessageBox::Critical, QCoreApplication::applicationName(), message);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (wait)
        box->exec();
    else
        box->show();
}

TViewerInstance::TViewerInstance(std::function<void()> onLastWindowClosed)
    : FOnLastWindowClosed(std::move(onLastWindowClosed))
{
}

TViewerInstance::~TViewerInstance()
{
    // Otherwise each deletion below would call Forget, which erases from the map while it is being
    // walked and could report the last window closed.
    for (auto& [key, window] : FWindows)
        if (window)
            window->disconnect(this);
    for (auto& [key, window] : FWindows)
        delete window.data();
}

THelpWindow* TViewerInstance::WindowOf(const std::string& helpFile) const
{
    const auto found = FWindows.find(WindowKey(helpFile));
    return found == FWindows.end() ? nullptr : found->second.data();
}

THelpWindow& TViewerInstance::OpenWindow(const std::string& helpFile, const std::string& key)
{
    // If the archive cannot be opened the exception leaves from here, before the map has an entry
    // for the file.
    auto* window = new THelpWindow(std::make_unique<THelpArchive>(helpFile));
    FWindows[key] = window;
    // The key is captured by value, as the connection outlives this call. With `this` as the
    // receiver, window->disconnect(this) is enough to cut it.
    connect(window, &QObject::destroyed, this, [this, key] { Forget(key); });
    return *window;
}

void TViewerInstance::Forget(const std::string& key)
{
    FWindows.erase(key);
    if (FWindows.empty() && FOnLastWindowClosed)
        FOnLastWindowClosed();
}

TReply TViewerInstance::Handle(const TViewerRequest& request, bool showErrors)
{
    const std::string key = WindowKey(request.HelpFile);
    const auto found = FWindows.find(key);
    THelpWindow* window = found == FWindows.end() ? nullptr : found->second.data();
    if (request.Action == TRequestAction::Close) {
        // Closing a file that has no window counts as success too.
        if (window)
            window->close();
        return {};
    }
    // Remembered for the catch below: a window that was open before stays open when a request
    // fails.
    const bool opened = window == nullptr;
    try {
        if (opened)
            window = &OpenWindow(request.HelpFile, key);
        Navigate(*window, request);
        if (request.Placement)
            window->Place(*request.Placement);
        window->show();
        window->raise();
        window->activateWindow();
        return {};
    } catch (const std::exception& e) {
        // A window that never showed its page is not left behind empty.
        if (opened && window) {
            // Disconnected first, so that deleting the window does not run Forget and its
            // last-window callback; the entry is therefore erased by hand.
            window->disconnect(this);
            FWindows.erase(key);
            delete window;
        }
        // Does not wait for the box, so the reply is not held up until somebody dismisses it.
        if (showErrors)
            ReportError(QString::fromUtf8(e.what()), false);
        return TReply{false, e.what()};
    }
}

// Takes over a socket that already exists and is already listening, given by its descriptor.
void TViewerInstance::Listen(int descriptor)
{
    FServer = new QLocalServer(this);
    if (!FServer->listen(descriptor))
        throw std::runtime_error("Unable to take requests on the local socket: " + FServer->errorString().toStdString());
    connect(FServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* connection = FServer->nextPendingConnection()) {
            // One buffer for each connection, kept alive by the lambda below, because a request
            // may arrive in several pieces.
            auto received = std::make_shared<std::string>();
            connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
            connect(connection, &QLocalSocket::readyRead, this, [this, connection, received] { Serve(connection, *received); });
        }
    });
}

void TViewerInstance::StopListening()
{
    if (FServer)
        FServer->close();
}

void TViewerInstance::Serve(QLocalSocket* connection, std::string& received)
{
    const QByteArray bytes = connection->readAll();
    received.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    TReply reply;
    try {
        std::size_t consumed = 0;
        const auto fields = DecodeFrame(TFrameKind::Request, received, consumed);
        // The frame is not complete yet; the bytes stay in `received` and the next readyRead tries
        // again.
        if (!fields)
            return;
        // Such a connection gets no reply frame: it is handed the presence descriptor if there is
        // one, and is then closed either way.
        if (IsPresenceAsk(*fields)) {
            if (FPresence >= 0)
                HandOverPresence(static_cast<int>(connection->socketDescriptor()), FPresence);
            connection->disconnectFromServer();
            return;
        }
        reply = Handle(RequestFromFields(*fields), true);
    } catch (const EFrameError& e) {
        // Only a malformed frame or request ends here; a failure to open or show the file comes
        // back from Handle as a reply.
        reply = TReply{false, std::string("The request could not be read: ") + e.what()};
    }
    const std::string frame = EncodeFrame(TFrameKind::Reply, ReplyFields(reply));
    connection->write(frame.data(), static_cast<qint64>(frame.size()));
    connection->flush();
    // Each connection carries one request; closing waits until the reply's remaining bytes are
    // written.
    connection->disconnectFromServer();
}

}  // namespace Brivex
