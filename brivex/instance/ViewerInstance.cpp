#include "ViewerInstance.hpp"

#include "BoundedText.hpp"
#include "DocumentationSet.hpp"
#include "ErrorText.hpp"
#include "HelpWindow.hpp"
#include "InstanceLog.hpp"
#include "PresenceShare.hpp"
#include "RequestListener.hpp"
#include "WindowCascade.hpp"
#include "WindowKey.hpp"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>
#include <memory>

namespace Brivex {

namespace {

// Requests a show or close may still be overtaken by: more than the starts
// that can be on their way at once.
constexpr std::size_t RememberedRequests = 256;
// Where the window manager does not say how tall its title bars are.
constexpr int FallbackCascadeStep = 32;
// No path: a window key is a resolved path.
const std::string SetWindowKey = "\x01documentation set";

// The documentation set as kept now, by window key.
std::vector<std::string> KeptSet()
{
    std::vector<std::string> set;
    for (const QString& file : DocumentationSet())
        set.push_back(QFile::encodeName(file).toStdString());
    return set;
}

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
    case TRequestAction::Close:
        window.ShowContents();
        break;
    }
}

}  // namespace

void ReportError(const QString& message, bool wait)
{
    qCWarning(InstanceLog).noquote() << message;
    ShowErrorBox(message, wait);
}

void ShowErrorBox(const QString& message, bool wait)
{
    if (!CanShowMessageBox())
        return;
    auto* box = new QMessageBox(
        QMessageBox::Critical,
        QCoreApplication::translate("Brivex::TViewerInstance", "%1 - Error").arg(QCoreApplication::applicationName()),
        QString::fromStdString(BoundedText(message.toStdString())));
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

THelpWindow* TViewerInstance::SetWindow() const
{
    const auto found = FWindows.find(SetWindowKey);
    return found == FWindows.end() ? nullptr : found->second.data();
}

std::string TViewerInstance::ShownUnder(const std::string& key) const
{
    if (FWindows.contains(key))
        return key;
    // A set's window shows the set as it was when it opened.
    const THelpWindow* window = SetWindow();
    const std::vector<std::string> set = window ? window->SetFiles() : KeptSet();
    return std::any_of(set.begin(), set.end(), [&](const std::string& file) { return WindowKey(file) == key; })
               ? SetWindowKey
               : key;
}

THelpWindow& TViewerInstance::OpenWindow(const std::string& helpFile, const std::string& key)
{
    auto* window = new THelpWindow(helpFile);
    FWindows[key] = window;
    connect(window, &QObject::destroyed, this, [this, key] { Forget(key); });
    return *window;
}

void TViewerInstance::Forget(const std::string& key)
{
    FWindows.erase(key);
    if (key == SetWindowKey)
        FAskedOfSet.clear();
    if (FWindows.empty() && FOnLastWindowClosed)
        FOnLastWindowClosed();
}

TReply TViewerInstance::Handle(const TViewerRequest& request, bool showErrors, std::optional<TStartOrder> order)
{
    const std::string key = WindowKey(request.HelpFile);
    const std::string_view action = ActionName(request.Action);
    qCDebug(InstanceLog).noquote() << QLatin1String(action.data(), static_cast<qsizetype>(action.size()))
                                   << QString::fromStdString(key) << QString::fromStdString(request.Page)
                                   << request.Context;
    if (order && Overtaken(key, *order)) {
        qCDebug(InstanceLog) << "overtaken by a later request for the same file";
        return {};  // a later request for this file was handled already; it stands
    }
    std::string shownUnder = ShownUnder(key);
    bool ofSet = shownUnder == SetWindowKey;
    const auto found = FWindows.find(shownUnder);
    THelpWindow* window = found == FWindows.end() ? nullptr : found->second.data();
    if (request.Action == TRequestAction::Close) {
        if (ofSet && !FAskedOfSet.erase(key))
            return {};  // the set's window shows nothing this file's requests opened
        if (window && (!ofSet || FAskedOfSet.empty()))
            window->close();
        return {};
    }
    const bool opened = window == nullptr;
    try {
        const std::vector<std::string> set = opened && ofSet ? KeptSet() : std::vector<std::string>();
        const auto shown = std::find_if(set.begin(), set.end(),
                                        [&](const std::string& file) { return WindowKey(file) == key; });
        if (opened && ofSet && shown == set.end()) {
            // Taken out of the set this moment: a window of its own after all.
            ofSet = false;
            shownUnder = key;
        }
        if (opened && ofSet) {
            auto* made = new THelpWindow(set, std::size_t(shown - set.begin()));
            FWindows[SetWindowKey] = made;
            connect(made, &QObject::destroyed, this, [this] { Forget(SetWindowKey); });
            window = made;
        } else if (opened)
            window = &OpenWindow(request.HelpFile, key);
        if (ofSet) {
            window->ShowFileOfSet(request.HelpFile);
            FAskedOfSet.insert(key);
        }
        Navigate(*window, request);
        // Help asked for shows where its page stands in the contents, not
        // whatever the pane showed last (an empty search, say).
        window->TurnToContents();
        if (request.Placement)
            window->Place(*request.Placement);
        else if (opened) {
            window->ShowWhereLeft();
            Cascade(*window);
        }
        window->show();
        window->raise();
        window->activateWindow();
        return {};
    } catch (const std::exception& e) {
        // A window that never showed its page is not left behind empty.
        if (opened && window) {
            window->disconnect(this);
            FWindows.erase(shownUnder);
            if (ofSet)
                FAskedOfSet.clear();
            delete window;
        }
        if (showErrors)
            ReportError(ErrorText(e), false);
        // The start says it on the requester's standard error, in the same words.
        return TReply{false, ErrorText(e).toStdString()};
    }
}

void TViewerInstance::Cascade(THelpWindow& window) const
{
    // Told apart by their inner areas: a window not shown yet has no frame to
    // go by, and its restored place is the inner one.
    QList<QPoint> taken;
    QMargins frame;
    for (const auto& [key, other] : FWindows) {
        if (!other || other == &window || !other->isVisible())
            continue;
        taken.append(other->geometry().topLeft());
        const QRect inner = other->geometry(), outer = other->frameGeometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    }
    if (taken.isEmpty())
        return;
    // A step of a title bar, as the window manager draws it, shows the one below.
    const int step = frame.top() > 0 ? frame.top() : FallbackCascadeStep;
    const QRect inner = window.geometry();
    // The screen of the place the window returns to, which need not be the one it was made on.
    const QScreen* screen = QGuiApplication::screenAt(inner.center());
    if (!screen)
        screen = window.screen();
    const QPoint at = CascadedPosition(inner.topLeft(), inner.size(), taken,
                                       screen ? screen->availableGeometry().marginsRemoved(frame) : QRect(), step);
    if (at != inner.topLeft())
        window.setGeometry(QRect(at, inner.size()));
}

bool TViewerInstance::Overtaken(const std::string& key, const TStartOrder& order)
{
    const auto latest = FLatest.find(key);
    if (latest != FLatest.end() && StartedBefore(order, latest->second))
        return true;
    FLatest[key] = order;
    // Only recent requests can still be overtaken; the oldest are forgotten.
    if (FLatest.size() > RememberedRequests)
        FLatest.erase(std::min_element(FLatest.begin(), FLatest.end(),
                                       [](const auto& a, const auto& b) { return StartedBefore(a.second, b.second); }));
    return false;
}

void TViewerInstance::RememberCloses(const std::map<std::string, TStartOrder>& closes)
{
    for (const auto& [key, order] : closes)
        Overtaken(key, order);
}

void TViewerInstance::Listen(int descriptor)
{
    FListener = new TRequestListener(
        descriptor,
        [this](const TViewerRequest& request, const TPeer& requester) {
            return Handle(request, true, StartOrderOf(requester.Process));
        },
        [this](int connection) {
            if (FPresence >= 0)
                HandOverPresence(connection, FPresence);
        },
        this);
}

void TViewerInstance::StopListening()
{
    if (FListener)
        FListener->Close();
}

}  // namespace Brivex
