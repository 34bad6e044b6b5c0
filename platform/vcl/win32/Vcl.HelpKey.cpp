// F1 help: the request goes to the focused control or the nearest of its
// parents with help of its own; the window's context stands behind them all.
#include "Vcl.Forms.hpp"
#include "Window.hpp"

namespace Vcl::Win32 {

namespace {

Vcl::Controls::TControlHelp* FindHelpControl(TControl* focused)
{
    for (TControl* control = focused; control; control = control->NativeData().Parent) {
        if (control->HasOwnHelp())
            return control;
        if (dynamic_cast<Vcl::Forms::TForm*>(control))
            break;
    }
    return nullptr;
}

}  // namespace

bool ShowHelpFor(HWND focused)
{
    // A control may be made of windows of its own, as a combo box is.
    TControl* start = nullptr;
    for (HWND window = focused; window && !start; window = ::GetParent(window))
        start = ControlOf(window);
    auto* control = FindHelpControl(start);
    if (!control)
        return false;
    Vcl::Forms::RunHandler([control] {
        if (control->HelpType() == Vcl::Controls::THelpType::htKeyword)
            Vcl::Forms::Application->HelpKeyword(control->HelpKeyword());
        else
            Vcl::Forms::Application->HelpContext(control->HelpContext());
    });
    return true;
}

}  // namespace Vcl::Win32
