// What the Win32 half's files share: the control behind a window, pixel
// densities, fonts, and the making and placing of the system's controls.
#pragma once

#include "Vcl.Controls.hpp"

#include <windows.h>

namespace Vcl::Win32 {

using Vcl::Controls::TControl;

HINSTANCE Instance();

// The calls to the system whose failure or absence the layer must answer, and
// which a test therefore replaces: making a window, and the desktop window
// manager's visible frame of a window (none on systems without it).
struct TSystemCalls {
    HWND(WINAPI* CreateWindowExW)
    (DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int width, int height,
     HWND parent, HMENU menu, HINSTANCE instance, void* param);
    HRESULT(WINAPI* DwmGetWindowAttribute)(HWND window, DWORD attribute, void* value, DWORD size);
};
const TSystemCalls& SystemCalls();
// Installs `calls` and returns those they replace.
TSystemCalls SetSystemCalls(const TSystemCalls& calls);

// Posted to a form by its control that has gained the focus; handled once the
// system's own handling of the focus change (the dialog keyboard's among it)
// is over.
constexpr UINT WM_FOCUSMOVED = WM_APP + 1;

// The control a window of ours belongs to; none for any other window.
TControl* ControlOf(HWND window);
// Marks the window as the control's; none removes the mark.
void SetControlOf(HWND window, TControl* control);

// Pixels per inch of the monitor the window is on, as a per-monitor aware
// program sees it; the system's setting on systems older than Windows 10.
int DpiOf(HWND window);
inline int Scale(int designed, int dpi) { return ::MulDiv(designed, dpi, 96); }

// The frame a person sees: where the desktop window manager answers, its
// visible frame, which leaves out the invisible resize borders that
// GetWindowRect counts from Windows 10 on; the window rectangle elsewhere.
bool VisibleFrame(HWND window, RECT& frame);

// The window rectangle that has the given client size at the given density.
RECT FrameForClient(HWND window, int clientWidth, int clientHeight, int dpi);

// The primary monitor's work area, where boxes are centred.
RECT PrimaryWorkArea();

// The system's message font, scaled for `dpi`, with `height` at 96 pixels
// per inch and `face` instead of its own family when given and present.
HFONT CreateUiFont(int dpi, const wchar_t* face, int height);

// Makes the system's control of `className` as a child of `Owner` for
// `control`, which Owner then owns.
void CreateControlWindow(TControl& control, TControl* Owner, const wchar_t* className, DWORD style, DWORD exStyle = 0);

// Puts the control where it was designed to be, at the density `dpi`.
void PlaceControl(TControl& control, int dpi);

// Destroys the controls `control` owns, then its window.
void DestroyNative(TControl& control);

// F1 with the focus on `focused`: a help request for the control or the
// nearest of its parents with help of its own. Shows whatever the request
// throws, and answers whether a control took the request.
bool ShowHelpFor(HWND focused);

}  // namespace Vcl::Win32
