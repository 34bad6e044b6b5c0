// Controls on the system's own windows, and what the Win32 half's files share.
#include "Vcl.Controls.hpp"

#include "System.SysUtils.hpp"
#include "Vcl.Forms.hpp"
#include "Window.hpp"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>

namespace Vcl::Win32 {

namespace {

std::wstring Wide(const System::String& text) { return std::wstring(text.begin(), text.end()); }

template <class F>
F SystemFunction(const wchar_t* module, const char* name)
{
    // Looked up, not linked: the program still starts on systems older than
    // the function.
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(module), name)));
}

// The window controls hand their font down from, the form they lie on.
Vcl::Forms::TForm* FormOf(TControl* control)
{
    // The walk starts at the control itself, so a form is its own answer. A null control, or a
    // chain of parents without a form, gives null.
    for (; control; control = control->NativeData().Parent)
        if (auto* form = dynamic_cast<Vcl::Forms::TForm*>(control))
            return form;
    return nullptr;
}

bool FontFamilyExists(const wchar_t* face)
{
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    // The name and its terminator must fit the LF_FACESIZE characters of lfFaceName. The check
    // comes before the copy, and a longer name counts as not installed.
    if (std::wcslen(face) >= LF_FACESIZE)
        return false;
    std::wcscpy(wanted.lfFaceName, face);
    bool found = false;
    const HDC screen = ::GetDC(nullptr);
    ::EnumFontFamiliesExW(
        screen, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM flag) -> int {
            *reinterpret_cast<bool*>(flag) = true;
            // Zero ends the enumeration: one match is enough. With no match the callback never
            // runs and found stays false.
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ::ReleaseDC(nullptr, screen);
    return found;
}

// Every control of ours tells its window when it gains the focus, however
// that comes (Tab, a click, the program).
LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR)
{
    switch (message) {
    // Posted, not sent, so the form handles it from its message loop once the focus change is
    // over. FrameDefaultButton then reads the settled focus with GetFocus.
    case WM_SETFOCUS:
        ::PostMessageW(::GetAncestor(window, GA_ROOT), WM_FOCUSMOVED, 0, 0);
        break;
    // The last message a window gets, so the subclass comes off here. The message still goes on to
    // the procedures below.
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(window, ControlProc, id);
        break;
    default:
        break;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

namespace {

// The one table behind SystemCalls and SetSystemCalls, filled at its first use. It is handed out
// by reference so that a replacement takes effect for every later call made through it.
TSystemCalls& CurrentCalls()
{
    using TGetAttribute = decltype(TSystemCalls::DwmGetWindowAttribute);
    // Loaded, not linked: the program still starts where the library is missing.
    static TSystemCalls calls{
        ::CreateWindowExW,
        reinterpret_cast<TGetAttribute>(reinterpret_cast<void*>(::GetProcAddress(
            ::LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), "DwmGetWindowAttribute")))};
    return calls;
}

}  // namespace

const TSystemCalls& SystemCalls() { return CurrentCalls(); }

// Returns the table that was in force, so that a caller can restore it later.
TSystemCalls SetSystemCalls(const TSystemCalls& calls) { return std::exchange(CurrentCalls(), calls); }

bool VisibleFrame(HWND window, RECT& frame)
{
    // DWMWA_EXTENDED_FRAME_BOUNDS, which Windows 7's headers lack.
    constexpr DWORD ExtendedFrameBounds = 9;
    // A missing function and a failing one are treated alike: both lead to the window rectangle.
    // The result is false only when that call fails too, so frame may be used whenever the result
    // is true.
    if (const auto get = SystemCalls().DwmGetWindowAttribute;
        get && SUCCEEDED(get(window, ExtendedFrameBounds, &frame, sizeof frame)))
        return true;
    return ::GetWindowRect(window, &frame) != 0;
}

// A property of our own, not the window's user data, which other code in the
// process (an input method's windows, say) may use for anything.
constexpr wchar_t ControlProperty[] = L"Vcl.TControl";

TControl* ControlOf(HWND window)
{
    if (!window)
        return nullptr;
    // Only windows of this process carry our pointer.
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process != ::GetCurrentProcessId())
        return nullptr;
    // A window of this process that carries no such property gives null, so callers can pass the
    // handle of a foreign control and test the result.
    return static_cast<TControl*>(::GetPropW(window, ControlProperty));
}

void SetControlOf(HWND window, TControl* control)
{
    // Null takes the property away, after which ControlOf no longer finds the object. This has to
    // happen before the object goes, since the window keeps only a bare pointer.
    if (control)
        ::SetPropW(window, ControlProperty, control);
    else
        ::RemovePropW(window, ControlProperty);
}

int DpiOf(HWND window)
{
    using TGetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto GetDpiForWindow = SystemFunction<TGetDpiForWindow>(L"user32.dll", "GetDpiForWindow");
    // The window's own density comes first. A null window, a system without the function or an
    // answer of zero falls through to the screen's density, and 96 is the last resort, so the
    // result is always positive.
    if (GetDpiForWindow && window)
        if (const UINT dpi = GetDpiForWindow(window))
            return static_cast<int>(dpi);
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

RECT FrameForClient(HWND window, int clientWidth, int clientHeight, int dpi)
{
    using TAdjustWindowRectExForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto AdjustWindowRectExForDpi = SystemFunction<TAdjustWindowRectExForDpi>(L"user32.dll",
                                                                                           "AdjustWindowRectExForDpi");
    // The client area is put at 0,0 and the frame grows outward from it, so left and top usually
    // come out negative. Callers use only the differences: right minus left, bottom minus top.
    RECT frame{0, 0, clientWidth, clientHeight};
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE));
    // The older function knows nothing of dpi and measures the frame at the system's density. It
    // serves where the newer one is missing or fails.
    if (!AdjustWindowRectExForDpi || !AdjustWindowRectExForDpi(&frame, style, FALSE, exStyle, dpi))
        ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return frame;
}

RECT PrimaryWorkArea()
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // The work area leaves out the taskbar. If the monitor cannot be queried, the whole primary
    // screen stands in for it.
    if (::GetMonitorInfoW(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info))
        return info.rcWork;
    return RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

// Starts from the system's message font and changes only what is asked for: the face if it is
// installed, the height if it is not zero. The caller owns the font and must delete it, but not
// while a window still uses it.
HFONT CreateUiFont(int dpi, const wchar_t* face, int height)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    using TSystemParametersInfoForDpi = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
    static const auto SystemParametersInfoForDpi = SystemFunction<TSystemParametersInfoForDpi>(
        L"user32.dll", "SystemParametersInfoForDpi");
    if (!SystemParametersInfoForDpi ||
        !SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
        ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTW font = metrics.lfMessageFont;
    if (face && FontFamilyExists(face))
        std::wcscpy(font.lfFaceName, face);
    // The height is a design value at 96 dpi and may be negative, which asks for a character
    // height: -12 becomes -24 at 192 dpi. Zero keeps the height of the message font.
    if (height != 0)
        font.lfHeight = Scale(height, dpi);
    // Zero lets the system pick the width that suits the new height and face.
    font.lfWidth = 0;
    return ::CreateFontIndirectW(&font);
}

void CreateControlWindow(TControl& control, TControl* Owner, const wchar_t* className, DWORD style, DWORD exStyle)
{
    HWND parent = Owner ? Owner->NativeData().Handle : nullptr;
    // Made without a size at 0,0. SetBounds gives the control its design rectangle later, and
    // PlaceControl moves the window there.
    const HWND window = SystemCalls().CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0,
                                                      0, parent, nullptr, Instance(), nullptr);
    // Thrown before the control is tied to a window or listed with its owner, so a failure here
    // leaves nothing to undo.
    if (!window)
        throw System::SysUtils::Exception(
            System::SysUtils::Format(u"Unable to create a window of class %s (error %d)",
                                     {System::String(className, className + std::wcslen(className)),
                                      static_cast<System::Integer>(::GetLastError())}));
    SetControlOf(window, &control);
    ::SetWindowSubclass(window, ControlProc, 0, 0);
    control.NativeData().Handle = window;
    control.NativeData().Parent = Owner;
    if (Owner)
        Owner->NativeData().Controls.push_back(&control);
    // ApplyFont reaches only the controls that exist when it runs, so a control made later takes
    // the form's current font here. The form keeps ownership of it.
    if (auto* form = FormOf(Owner); form && form->FFont)
        ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(form->FFont), FALSE);
}

void PlaceControl(TControl& control, int dpi)
{
    // Design is only read, never overwritten with scaled values. Each change of density therefore
    // starts from the same numbers, and rounding does not add up over several moves.
    const auto& design = control.NativeData().Design;
    ::SetWindowPos(control.NativeData().Handle, nullptr, Scale(design.Left, dpi), Scale(design.Top, dpi),
                   Scale(design.Width(), dpi), Scale(design.Height(), dpi),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

// Takes a control apart from the inside out: its children, its window, then its place in the
// parent's list. Each part is cleared as it goes, so a second call, as when TForm's destructor is
// followed by TControl's, does nothing.
void DestroyNative(TControl& control)
{
    auto& native = control.NativeData();
    // Taken first, so that the controls' own destructors find nothing to
    // remove themselves from.
    const auto owned = std::exchange(native.Controls, {});
    // Each destructor comes back to DestroyNative for the child, while the window around it still
    // exists. Children are therefore owned by their parent and must have been made with new.
    for (TControl* child : owned)
        delete child;
    // Null when the system destroyed the window first: the form's WM_NCDESTROY has then cleared
    // the handles of all its controls.
    if (native.Handle) {
        // Cleared before DestroyWindow, which sends messages while it works. FormProc then finds
        // no form and leaves them to the default procedure, so none reaches an object that is
        // being destroyed.
        SetControlOf(native.Handle, nullptr);
        ::DestroyWindow(native.Handle);
        native.Handle = nullptr;
    }
    if (native.Parent) {
        auto& siblings = native.Parent->NativeData().Controls;
        // When the parent itself is being destroyed its list is already empty, and this removes
        // nothing.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &control), siblings.end());
        native.Parent = nullptr;
    }
}

}  // namespace Vcl::Win32

namespace Vcl::Controls {

using namespace Vcl::Win32;

TControl::~TControl() { DestroyNative(*this); }

String TControl::Name() const { return FNative.Name; }

void TControl::SetName(const String& value) { FNative.Name = value; }

void TControl::SetBounds(int Left, int Top, int Width, int Height)
{
    // Kept as edges, not as a size: 24, 142, 209, 25 is stored as 24, 142, 233, 167. PlaceControl
    // gets the size back through Width and Height.
    FNative.Design = {Left, Top, Left + Width, Top + Height};
    PlaceControl(*this, DpiOf(FNative.Handle));
}

String TControl::Text() const
{
    // The length leaves out the terminator, hence the extra character. It may also be more than
    // the text has, so the string is cut to the count actually copied.
    const int length = ::GetWindowTextLengthW(FNative.Handle);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(FNative.Handle, text.data(), length + 1)));
    return String(text.begin(), text.end());
}

void TControl::SetText(const String& value) { ::SetWindowTextW(FNative.Handle, Wide(value).c_str()); }

bool TControl::Enabled() const { return ::IsWindowEnabled(FNative.Handle); }

void TControl::SetEnabled(bool value) { ::EnableWindow(FNative.Handle, value); }

// Tab and the arrow keys go through a window's controls in the order the
// system keeps them in, so that order follows the numbers.
void TControl::SetTabOrder(int value)
{
    FTabOrder = value;
    // Without a parent there are no siblings to order, and only the number is kept.
    if (!FNative.Parent)
        return;
    std::vector<TControl*> ordered;
    for (TControl* sibling : FNative.Parent->NativeData().Controls)
        if (sibling->TabOrder() >= 0)
            ordered.push_back(sibling);
    // Stable, so controls with equal numbers stay in the order they were added to the parent.
    // Those with a negative number were left out above, and their windows are not moved.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
    // The first control goes to the top and each next one directly behind the one before. Numbers
    // 2, 0, 1 thus give the window order 0, 1, 2.
    HWND after = HWND_TOP;
    for (TControl* control : ordered) {
        ::SetWindowPos(control->NativeData().Handle, after, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        after = control->NativeData().Handle;
    }
}

}  // namespace Vcl::Controls
