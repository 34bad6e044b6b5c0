// The running viewer: one window per help file, or one for the reader's
// documentation set, requests from its own start and from later starts over
// the local socket, and its end when the last window closes.
//
// A request for a file of the set shows it in the set's window (unless the
// file has a window of its own open already). A close for such a file closes
// what its requests opened: the set's window once no file whose requests it
// shows is left open in it, so that one application's close leaves the help
// another asked for on screen.
#pragma once

#include "StartOrder.hpp"
#include "ViewerRequest.hpp"
#include "WireFormat.hpp"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace Brivex {

class THelpWindow;
class TRequestListener;

class TViewerInstance : public QObject {
public:
    // `onLastWindowClosed` runs once no window is left.
    explicit TViewerInstance(std::function<void()> onLastWindowClosed);
    ~TViewerInstance() override;

    // Shows or closes what the request asks for; never raises. A failure is
    // reported in the reply, and in a message box when `showErrors` is set.
    // A request started (`order`) before one for the same file that was
    // handled already is overtaken: it does nothing, so that a show that
    // arrives after the close made after it leaves no window behind.
    TReply Handle(const TViewerRequest& request, bool showErrors, std::optional<TStartOrder> order = std::nullopt);

    // Takes requests on the listening socket `descriptor`, which it takes over.
    void Listen(int descriptor);
    // Counts the closes recorded when no instance ran (see StartOrder.hpp) as
    // requests handled.
    void RememberCloses(const std::map<std::string, TStartOrder>& closes);
    // Takes no more requests; the socket's file is left to its creator.
    void StopListening();

    bool HasWindows() const { return !FWindows.empty(); }
    // The descriptor of this instance's hold on the presence object, handed to
    // an instance starting on another display that asks (PresenceShare.hpp).
    void SharePresence(int descriptor) { FPresence = descriptor; }
    // The window of a help file, or none.
    THelpWindow* WindowOf(const std::string& helpFile) const;
    // The window of the documentation set, or none.
    THelpWindow* SetWindow() const;

private:
    THelpWindow& OpenWindow(const std::string& helpFile, const std::string& key);
    // The set's window's key where `key`'s file is shown in it, or `key`.
    std::string ShownUnder(const std::string& key) const;
    void Forget(const std::string& key);
    void Cascade(THelpWindow& window) const;
    bool Overtaken(const std::string& key, const TStartOrder& order);

    std::function<void()> FOnLastWindowClosed;
    std::map<std::string, QPointer<THelpWindow>> FWindows;
    TRequestListener* FListener = nullptr;
    int FPresence = -1;
    std::map<std::string, TStartOrder> FLatest;  // per window key, the latest request handled
    std::set<std::string> FAskedOfSet;           // the files whose requests the set's window shows
};

// Where a window can be shown, puts the message in a message box (modal, and
// returning once it is closed, when `wait` is set).
void ShowErrorBox(const QString& message, bool wait);
// Writes the message to standard error and shows it with ShowErrorBox.
void ReportError(const QString& message, bool wait);

}  // namespace Brivex
