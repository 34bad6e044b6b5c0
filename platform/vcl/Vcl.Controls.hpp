// The control: its name, place, text, state and tab order, and the help
// properties every control carries. One set of declarations; the window
// system's half (qt/ or win32/) implements them and supplies, in
// Vcl.Native.hpp, the native classes the controls are built on.
#pragma once

#include "System.HelpIntfs.hpp"
#include "System.hpp"
#include "Vcl.Native.hpp"

#include <functional>

namespace Vcl::Controls {

using System::String;
using System::HelpIntfs::THelpContext;

enum class THelpType { htKeyword, htContext };

// Mixed into every control class. Setting a context or a keyword also sets the
// help type, as the designer of the original framework does.
class TControlHelp {
public:
    THelpType HelpType() const { return FHelpType; }
    void SetHelpType(THelpType value) { FHelpType = value; }
    THelpContext HelpContext() const { return FHelpContext; }
    void SetHelpContext(THelpContext value);
    const String& HelpKeyword() const { return FHelpKeyword; }
    void SetHelpKeyword(const String& value);

    // True when F1 on this control shows help of its own instead of its parent's.
    bool HasOwnHelp() const;

protected:
    TControlHelp() = default;
    virtual ~TControlHelp() = default;

private:
    THelpType FHelpType = THelpType::htContext;
    THelpContext FHelpContext = 0;
    String FHelpKeyword;
};

// Every control and every form. A control made with an owner is destroyed
// with it. Positions and sizes are in pixels as designed at 96 pixels per inch;
// the window system scales them to the monitor's pixel density.
class TControl : public System::TObject, public TControlHelp {
public:
    ~TControl() override;
    String Name() const;
    void SetName(const String& value);
    void SetBounds(int Left, int Top, int Width, int Height);
    // The caption of a label, button or check box; the text of an edit box.
    String Text() const;
    void SetText(const String& value);
    bool Enabled() const;
    void SetEnabled(bool value);
    // Its place in the keyboard's Tab order among the controls of its window,
    // counted from 0; -1 for a control that Tab skips.
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int value);

    // The window system's side of the control; the framework's own business.
    Vcl::Native::TControlData& NativeData() { return FNative; }
    const Vcl::Native::TControlData& NativeData() const { return FNative; }

protected:
    TControl() = default;

private:
    int FTabOrder = -1;
    Vcl::Native::TControlData FNative;
};

using TNotifyEvent = std::function<void(System::TObject* Sender)>;

}  // namespace Vcl::Controls
