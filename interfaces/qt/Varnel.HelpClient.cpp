/*
 * Turns requests for help into calls on the bridge's help system. The Show methods and CloseHelp
 * hand a lambda to Request, which lets PrepareBridge copy this client's settings to the shared
 * HelpViewer before running it; an exception ends in Report and a false result. Keys and clicks
 * arrive through the event filter made in the constructor and meet ShowHelpFor in ShowFound. The
 * setters only store values, which take effect at the next request.
 */
#include "Varnel.HelpClient.hpp"

#include "ContextHelpEvents.hpp"
#include "ProgramFiles.hpp"
#include "Translations.hpp"

#include "Desktop.Frame.hpp"
#include "System.HelpIntfs.hpp"
#include "Vcl.VarnelHelpViewer.hpp"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <cmath>
#include <exception>

namespace Varnel::HelpClient {

using System::Ref;
using System::HelpIntfs::HELP_CONTENTS;
using System::HelpIntfs::HELP_QUIT;
using System::HelpIntfs::IHelpSystem;
using Vcl::VarnelHelpViewer::HelpViewer;

namespace {

// The help window beside the window it is for is this much wider, as tall.
constexpr double HelpWidthFactor = 1.6;

// Rethrows the exception to learn its type; one that is neither kind passes through the empty
// handler to the general text at the end.
QString MessageOf(std::exception_ptr exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const System::SysUtils::Exception& e) {
        return QString::fromStdU16String(e.Message());
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return THelpClient::tr("Unknown error");
}

// Made on first use, which the bridge's registration before main was.
Ref<IHelpSystem> HelpSystem()
{
    Ref<IHelpSystem> helpSystem;
    System::HelpIntfs::GetHelpSystem(helpSystem);
    return helpSystem;
}

}  // namespace

THelpClient::THelpClient(QObject* parent)
    : QObject(parent), FHelpFile(ProgramFiles::DefaultHelpFile(QCoreApplication::applicationFilePath())),
      FViewerProgram(ProgramFiles::DefaultViewerProgram(QCoreApplication::applicationDirPath(),
                                                        QStringLiteral(VARNEL_INSTALLED_VIEWER)))
{
    Translations::InstallForApplication();
    // A child, so gone with the client.
    new ContextHelpEvents::TContextHelpEvents(
        [this](QWidget* asking, const std::optional<HelpRouting::THelp>& help) {
            // No help found becomes context 0 with an empty keyword, which ShowFound takes as the
            // table of contents.
            const HelpRouting::THelp found = help.value_or(HelpRouting::THelp{});
            ShowFound(asking, found.Context, found.Keyword);
        },
        this);
}

THelpClient::~THelpClient() = default;

void THelpClient::SetHelpFile(const QString& file)
{
    // An empty name stays empty and so turns requests off: Request then returns false without
    // reporting an error.
    FHelpFile = ProgramFiles::HelpFileFrom(file, QCoreApplication::applicationDirPath());
}

void THelpClient::SetViewerProgram(const QString& program) { FViewerProgram = program; }

bool THelpClient::ShowContents()
{
    return Request(nullptr, [](const std::u16string& file) { HelpSystem()->Hook(0, file, HELP_CONTENTS, 0); });
}

bool THelpClient::ShowContext(int context)
{
    return Request(nullptr, [&](const std::u16string& file) { HelpSystem()->ShowContextHelp(context, file); });
}

bool THelpClient::ShowKeyword(const QString& keyword)
{
    return Request(nullptr,
                   [&](const std::u16string& file) { HelpSystem()->ShowHelp(keyword.toStdU16String(), file); });
}

bool THelpClient::ShowTopic(const QString& topic)
{
    return Request(nullptr,
                   [&](const std::u16string& file) { HelpSystem()->ShowTopicHelp(topic.toStdU16String(), file); });
}

bool THelpClient::ShowHelpFor(QWidget* widget)
{
    const auto help = widget ? HelpRouting::HelpFor(*widget) : std::nullopt;
    const HelpRouting::THelp found = help.value_or(HelpRouting::THelp{});
    return ShowFound(widget, found.Context, found.Keyword);
}

bool THelpClient::ShowFound(QWidget* asking, int context, const QString& keyword)
{
    return Request(asking, [&](const std::u16string& file) {
        if (!keyword.isEmpty())
            HelpSystem()->ShowHelp(keyword.toStdU16String(), file);
        else if (context != 0)
            HelpSystem()->ShowContextHelp(context, file);
        else
            HelpSystem()->Hook(0, file, HELP_CONTENTS, 0);
    });
}

// A question rather than a request: it bypasses Request and leaves the placement last given to the
// viewer untouched.
bool THelpClient::IsShowingHelp()
{
    if (FHelpFile.isEmpty())
        return false;
    // The probe names the presence object after the viewer program's file.
    HelpViewer->SetViewerApp(FViewerProgram.toStdU16String());
    return HelpViewer->IsShowingHelp(FHelpFile.toStdU16String());
}

bool THelpClient::CloseHelp()
{
    return Request(nullptr, [](const std::u16string& file) { HelpSystem()->Hook(0, file, HELP_QUIT, 0); });
}

QAction* THelpClient::CreateContentsAction(QObject* parent)
{
    auto* action = new QAction(QIcon::fromTheme(QStringLiteral("help-contents")), tr("&Help Contents"), parent);
    action->setObjectName(QStringLiteral("varnelHelpContents"));
    action->setShortcut(QKeySequence::HelpContents);
    action->setStatusTip(tr("Shows the table of contents of the help"));
    // The action belongs to its parent, but the connection has this client as its context, so an
    // action that outlives the client triggers nothing.
    connect(action, &QAction::triggered, this, [this] { ShowContents(); });
    return action;
}

bool THelpClient::Request(QWidget* asking, const std::function<void(const std::u16string& file)>& request)
{
    // As the application layer of the bridge's own framework: no help file,
    // no request.
    if (FHelpFile.isEmpty())
        return false;
    QString failure;
    try {
        PrepareBridge();
        request(FHelpFile.toStdU16String());
        return true;
    } catch (...) {
        // Only the text is taken here; Report waits until the handler is left, so that the message
        // box's event loop does not run while the exception is still being handled.
        failure = MessageOf(std::current_exception());
    }
    Report(asking, failure);
    return false;
}

void THelpClient::PrepareBridge()
{
    HelpViewer->SetViewerApp(FViewerProgram.toStdU16String());
    // Read at each request, so that the help window follows the window it is
    // placed beside; a window the window system does not place gets none.
    const auto frame = FPlaceBeside ? Desktop::Frame::FrameOf(*FPlaceBeside->window()) : std::nullopt;
    // FPlaceBeside is a QPointer, so a widget destroyed since it was set reads as null and takes
    // the second branch.
    if (frame) {
        HelpViewer->SetDefWindowPos({frame->Left + frame->Width, frame->Top});
        // A frame at 100, 50 that is 800 wide and 600 tall gives position 900, 50 and size 1280 by
        // 600; a width of 801 gives 1281.6, rounded to 1282.
        HelpViewer->SetDefWindowSize(
            {static_cast<System::Integer>(std::lround(frame->Width * HelpWidthFactor)), frame->Height});
        HelpViewer->SetDefStayOnTop(FStayOnTop);
    } else {
        // The viewer object outlives the request, so without these resets it would keep the
        // placement of an earlier one.
        HelpViewer->SetDefWindowPos({0, 0});
        HelpViewer->SetDefWindowSize({0, 0});
        HelpViewer->SetDefStayOnTop(false);
    }
}

void THelpClient::Report(QWidget* asking, const QString& message)
{
    // Sent before the setting is read, so listeners hear of failures with the box turned off, and
    // a directly connected slot can still decide through SetShowsErrors whether this one gets a
    // box.
    emit ErrorOccurred(message);
    if (!FShowsErrors)
        return;
    // Requests made from code name no widget; where no window is active either, the box has no
    // parent.
    QWidget* parent = asking ? asking->window() : QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), message, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace Varnel::HelpClient
