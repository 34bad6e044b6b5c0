// The application object and the form: program file, help file, help hook and
// help requests, the main window and its message loop, and the display of
// exceptions that escape event handlers.
#pragma once

#include "System.HelpIntfs.hpp"
#include "System.Types.hpp"
#include "System.hpp"
#include "Vcl.Controls.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace Vcl::Forms {

using System::NativeInt;
using System::String;
using System::Word;
using System::HelpIntfs::THelpContext;

// The old-style help command codes.
using System::HelpIntfs::HELP_COMMAND;
using System::HelpIntfs::HELP_CONTENTS;
using System::HelpIntfs::HELP_CONTEXT;
using System::HelpIntfs::HELP_QUIT;

// A top-level window. Its geometry is that of the client area; the frame the
// window system adds is not part of it.
class TForm : public Vcl::Native::TFormBase, public Vcl::Controls::TControl {
public:
    explicit TForm(Vcl::Controls::TControl* Owner = nullptr);
    ~TForm() override;
    void SetCaption(const String& value);
    // In pixels at 96 pixels per inch, like the controls.
    void SetClientSize(int ClientWidth, int ClientHeight);
    // The font of the window and its controls, by family name and by height in
    // pixels at 96 pixels per inch (negative: the height of the characters,
    // as the original framework counts). Where the system lacks the family,
    // the window keeps the system's font.
    void SetFont(const String& Name, int Height);
    // The control that has the focus when the window is shown.
    void SetActiveControl(Vcl::Controls::TControl* Control);
    // The outer frame, border and title bar included, in the unit that window
    // placement uses between processes. False where the window system does not
    // tell a program where its window is.
    bool FrameOnDesktop(System::Types::TRect& Frame) const;
};

class TApplication : private Vcl::Native::TApplicationData {
public:
    // Runs before every help request made through the application; clearing
    // CallHelp stops the request there, and the result is the request's result.
    using THelpEvent = std::function<bool(Word Command, NativeInt Data, bool& CallHelp)>;

    // Connects to the window system; there is one TApplication per process,
    // and `Application` points at it while it lives.
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Sets up F1 help for every window of the program.
    void Initialize();

    // Every main window has a task bar entry of its own here; kept so that
    // start-up reads as it does with the original framework.
    bool MainFormOnTaskBar() const { return FMainFormOnTaskBar; }
    void SetMainFormOnTaskBar(bool value) { FMainFormOnTaskBar = value; }

    // Creates a form, which the application owns; the first one becomes the
    // main window, whose closing ends Run.
    template <class T>
    void CreateForm(T*& Reference)
    {
        auto form = std::make_unique<T>();
        Reference = form.get();
        if (!FMainForm)
            FMainForm = form.get();
        FForms.push_back(std::move(form));
    }
    TForm* MainForm() const { return FMainForm; }
    // Shows the main window and runs the message loop until it closes.
    int Run();

    // The full path of the running program file, symbolic links resolved.
    String ExeName() const;
    const String& HelpFile() const { return FHelpFile; }
    void SetHelpFile(const String& value) { FHelpFile = value; }
    // The caption of the application's message boxes; the program file's name
    // without its extension unless set.
    const String& Title() const { return FTitle; }
    void SetTitle(const String& value) { FTitle = value; }
    void SetOnHelp(THelpEvent value) { FOnHelp = std::move(value); }

    // The help hook first; then, unless it cleared CallHelp or there is no help
    // file, the help system with the application's help file.
    bool HelpCommand(Word Command, NativeInt Data);
    bool HelpContext(THelpContext Context);
    bool HelpKeyword(const String& Keyword);

    // Shows the exception being handled in an error box; call only inside a
    // catch block.
    void HandleException() noexcept;

private:
    bool DoOnHelp(Word Command, NativeInt Data, bool& CallHelp);
    // The help system, when a request goes on past the hook: the hook let it
    // and there is a help file; none otherwise.
    System::Ref<System::HelpIntfs::IHelpSystem> HelpSystemAfterHook(bool CallHelp) const;

    std::vector<std::unique_ptr<TForm>> FForms;
    TForm* FMainForm = nullptr;
    bool FMainFormOnTaskBar = false;
    String FHelpFile;
    String FTitle;
    THelpEvent FOnHelp;
};

extern TApplication* Application;

// Runs an event handler. An exception that escapes it is shown in an error box
// and goes no further: it must not cross the window system's event loop, and
// the program carries on.
template <class F>
void RunHandler(F&& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        Application->HandleException();
    }
}

}  // namespace Vcl::Forms
