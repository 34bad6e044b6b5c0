/*
 * Carries a program from start-up through its message loop to its end, and routes help requests
 * and escaped exceptions on the way. The constructor publishes the object in Application, which
 * event handlers and dialogs go through. Each help request first passes DoOnHelp, then
 * HelpSystemAfterHook, which decides whether the help system sees it. HandleException turns the
 * current exception into text for an error box.
 */
#include "Vcl.Forms.hpp"

#include "System.SysUtils.hpp"
#include "Vcl.DesktopFrame.hpp"
#include "Vcl.Dialogs.hpp"
#include "Vcl.HelpKey.hpp"

#include <QApplication>

#include <cassert>
#include <exception>

namespace Vcl::Forms {

using System::Ref;
using System::HelpIntfs::GetHelpSystem;
using System::HelpIntfs::IHelpSystem;

TApplication* Application = nullptr;

TForm::TForm(QWidget* Owner) : QWidget(Owner, Qt::Window) {}

void TForm::SetCaption(const String& value) { setWindowTitle(QString::fromStdU16String(value)); }

bool TForm::FrameOnDesktop(System::Types::TRect& Frame) const { return Vcl::DesktopFrame::FrameOf(*this, Frame); }

// The comma operator runs the window system preference before QApplication is constructed, because
// Qt picks its platform during that construction.
TApplication::TApplication(int& argc, char** argv)
    : FQt((Vcl::DesktopFrame::PreferWindowSystemThatPlaces(), std::make_unique<QApplication>(argc, argv)))
{
    assert(!Application);
    Application = this;
    FTitle = QCoreApplication::applicationName().toStdU16String();
}

TApplication::~TApplication()
{
    // Forms are widgets, so they go while FQt still lives; Application stays set until they are
    // gone, so code run by their destruction can still reach it.
    FForms.clear();
    FHelpKeyFilter.reset();
    Application = nullptr;
}

void TApplication::Initialize()
{
    // A second call installs no second filter.
    if (!FHelpKeyFilter) {
        FHelpKeyFilter = CreateHelpKeyFilter();
        FQt->installEventFilter(FHelpKeyFilter.get());
    }
}

int TApplication::Run()
{
    if (!FMainForm)
        return 0;
    FMainForm->show();
    return QApplication::exec();
}

String TApplication::ExeName() const
{
    // Qt reads the path from the system and resolves symbolic links, so a link
    // to the program still finds the files that stand beside the real file.
    return QCoreApplication::applicationFilePath().toStdU16String();
}

bool TApplication::DoOnHelp(Word Command, NativeInt Data, bool& CallHelp)
{
    // Set before the hook runs, since callers pass an uninitialised variable: with no hook, or one
    // that leaves CallHelp alone, the request goes on.
    CallHelp = true;
    return FOnHelp ? FOnHelp(Command, Data, CallHelp) : false;
}

Ref<IHelpSystem> TApplication::HelpSystemAfterHook(bool CallHelp) const
{
    Ref<IHelpSystem> HelpSystem;
    if (!CallHelp || FHelpFile.empty() || !GetHelpSystem(HelpSystem))
        return nullptr;
    return HelpSystem;
}

bool TApplication::HelpCommand(Word Command, NativeInt Data)
{
    bool CallHelp;
    const bool Result = DoOnHelp(Command, Data, CallHelp);
    const auto HelpSystem = HelpSystemAfterHook(CallHelp);
    // Here the help system's answer replaces the hook's; HelpContext and HelpKeyword report true
    // instead once they have passed the request on.
    return HelpSystem ? HelpSystem->Hook(0, FHelpFile, Command, Data) : Result;
}

bool TApplication::HelpContext(THelpContext Context)
{
    bool CallHelp;
    const bool Result = DoOnHelp(HELP_CONTEXT, Context, CallHelp);
    const auto HelpSystem = HelpSystemAfterHook(CallHelp);
    if (!HelpSystem)
        return Result;
    HelpSystem->ShowContextHelp(Context, FHelpFile);
    return true;
}

bool TApplication::HelpKeyword(const String& Keyword)
{
    bool CallHelp;
    // The hook gets the address of Keyword's characters as a number, valid only as long as the
    // caller's string.
    const bool Result = DoOnHelp(HELP_COMMAND, reinterpret_cast<NativeInt>(Keyword.c_str()), CallHelp);
    const auto HelpSystem = HelpSystemAfterHook(CallHelp);
    if (!HelpSystem)
        return Result;
    HelpSystem->ShowHelp(Keyword, FHelpFile);
    return true;
}

void TApplication::HandleException() noexcept
{
    String Message;
    try {
        // Rethrows the current exception to sort it by type; with none being handled, this ends
        // the program.
        throw;
    } catch (const System::SysUtils::Exception& E) {
        Message = E.Message();
    } catch (const std::exception& E) {
        Message = System::SysUtils::Utf16(E.what());
    } catch (...) {
        Message = u"Unknown exception";
    }
    // The box itself must not throw either: there is no one left to catch.
    try {
        Vcl::Dialogs::ShowErrorBox(Message);
    } catch (...) {
    }
}

}  // namespace Vcl::Forms
