// The Win32 side of the application layer's classes: every control and form
// is a window of the system's own class, which keeps the control's state; the
// framework keeps beside it what the system does not.
#pragma once

#include "System.Types.hpp"
#include "System.hpp"

#include <vector>

// Declared as <windows.h> declares them, so that the framework's headers need
// not include it: its macros would replace the framework's own names
// (HELP_CONTEXT, MessageBox, ...).
struct HWND__;
struct HFONT__;

namespace Vcl::Controls {
class TControl;
}

namespace Vcl::Native {

using THandle = HWND__*;

struct TControlData {
    System::String Name;
    // Made with the control, destroyed with it or with its parent.
    THandle Handle = nullptr;
    Vcl::Controls::TControl* Parent = nullptr;
    // The controls it owns, in the order they were made.
    std::vector<Vcl::Controls::TControl*> Controls;
    // Where the control lies in its parent, at 96 pixels per inch.
    System::Types::TRect Design;
};

// The kinds of control add nothing beside the system's window.
struct TLabelBase {};
struct TEditBase {};
struct TButtonBase {};
struct TCheckBoxBase {};

struct TFormBase {
    // The font at the window's current pixel density; the window owns it.
    HFONT__* FFont = nullptr;
    System::String FFontName;
    int FFontHeight = 0;
    int FDpi = 96;
    System::Types::TPoint FClientSize;
    // The control to give the focus back to when the window is activated again.
    THandle FFocused = nullptr;
};

struct TApplicationData {};

}  // namespace Vcl::Native
