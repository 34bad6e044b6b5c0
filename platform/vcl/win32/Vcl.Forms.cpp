// The application and its forms on Win32: top-level windows of our own class,
// the message loop with the dialog keyboard, and the pixel density they follow.
#include "Vcl.Forms.hpp"

#include "ExceptionMessage.hpp"
#include "System.SysUtils.hpp"
#include "Vcl.StdCtrls.hpp"
#include "Window.hpp"

#include <commctrl.h>

#include <cassert>
#include <cstdlib>
#include <exception>
#include <string>

namespace Vcl::Forms {

using namespace Vcl::Win32;

TApplication* Application = nullptr;

namespace {

constexpr wchar_t FormClass[] = L"TForm";
// The sizeable frame with the system menu, minimize and maximize boxes, and
// no caption help button.
constexpr DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD FormExStyle = WS_EX_CONTROLPARENT;

std::wstring Wide(const String& text) { return std::wstring(text.begin(), text.end()); }

TForm* FormOf(HWND window) { return dynamic_cast<TForm*>(ControlOf(window)); }

void ForEachControl(TControl& parent, void (*action)(TControl&, LPARAM), LPARAM argument)
{
    for (TControl* control : parent.NativeData().Controls) {
        action(*control, argument);
        ForEachControl(*control, action, argument);
    }
}

// Makes the font for the window's density and hands it to every control.
void ApplyFont(TForm& form)
{
    const HFONT font = CreateUiFont(form.FDpi, form.FFontName.empty() ? nullptr : Wide(form.FFontName).c_str(),
                                    form.FFontHeight);
    if (!font)
        return;
    const HFONT old = std::exchange(form.FFont, font);
    ::SendMessageW(form.NativeData().Handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ForEachControl(
        form,
        [](TControl& control, LPARAM handle) {
            ::SendMessageW(control.NativeData().Handle, WM_SETFONT, static_cast<WPARAM>(handle), TRUE);
        },
        reinterpret_cast<LPARAM>(font));
    if (old)
        ::DeleteObject(old);
}

void PlaceControls(TForm& form)
{
    ForEachControl(
        form, [](TControl& control, LPARAM dpi) { PlaceControl(control, static_cast<int>(dpi)); }, form.FDpi);
}

void ResizeToClient(TForm& form)
{
    const HWND window = form.NativeData().Handle;
    const RECT frame = FrameForClient(window, Scale(form.FClientSize.X, form.FDpi),
                                      Scale(form.FClientSize.Y, form.FDpi), form.FDpi);
    ::SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Every window of ours that is gone takes its handle with it, so that no
// destructor destroys a window that another one now has.
void ForgetHandles(TControl& control)
{
    control.NativeData().Handle = nullptr;
    for (TControl* child : control.NativeData().Controls)
        ForgetHandles(*child);
}

bool IsPushButton(HWND window)
{
    return (::SendMessageW(window, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The dialog manager's default frame: on the push button that has the focus,
// and, since our windows name no default button of their own, on none while
// another control has it. Return presses the framed button: the dialog
// keyboard asks the focused control whether it is the default one.
void FrameDefaultButton(HWND window)
{
    const HWND focused = ::GetFocus();
    const HWND button = focused && ::IsChild(window, focused) && IsPushButton(focused) ? focused : nullptr;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM framed) -> BOOL {
            if (IsPushButton(child)) {
                const bool isDefault = (::SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
                if (isDefault != (child == reinterpret_cast<HWND>(framed)))
                    ::SendMessageW(child, BM_SETSTYLE, isDefault ? BS_PUSHBUTTON : BS_DEFPUSHBUTTON, TRUE);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(button));
}

LRESULT FormMessage(TForm& form, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (lParam && HIWORD(wParam) == BN_CLICKED) {
            TControl* control = ControlOf(reinterpret_cast<HWND>(lParam));
            if (auto* button = dynamic_cast<Vcl::StdCtrls::TButton*>(control))
                button->Click();
            else if (auto* checkBox = dynamic_cast<Vcl::StdCtrls::TCheckBox*>(control))
                checkBox->Click();
            return 0;
        }
        break;
    case WM_HELP:
        if (const auto* info = reinterpret_cast<const HELPINFO*>(lParam); info->iContextType == HELPINFO_WINDOW) {
            ShowHelpFor(static_cast<HWND>(info->hItemHandle));
            return TRUE;
        }
        break;
    case WM_DPICHANGED: {
        form.FDpi = LOWORD(wParam);
        ApplyFont(form);
        PlaceControls(form);
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        ::SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                       suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_ACTIVATE:
        // The focus comes back to the control that had it, as in a dialog box.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focused = ::GetFocus();
            if (focused && ::IsChild(window, focused))
                form.FFocused = focused;
        }
        break;
    case WM_SETFOCUS: {
        HWND target = form.FFocused;
        if (!target || !::IsChild(window, target) || !::IsWindowEnabled(target) || !::IsWindowVisible(target))
            target = ::GetNextDlgTabItem(window, nullptr, FALSE);
        if (target)
            ::SetFocus(target);
        return 0;
    }
    case WM_FOCUSMOVED:
        FrameDefaultButton(window);
        return 0;
    case WM_DESTROY:
        if (Application && Application->MainForm() == &form)
            ::PostQuitMessage(0);
        break;
    case WM_NCDESTROY:
        SetControlOf(window, nullptr);
        ForgetHandles(form);
        break;
    default:
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetControlOf(window, static_cast<TControl*>(create->lpCreateParams));
    }
    if (TForm* form = FormOf(window))
        return FormMessage(*form, window, message, wParam, lParam);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void RegisterFormClass()
{
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = FormProc;
        windowClass.hInstance = Instance();
        windowClass.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = FormClass;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered)
        throw System::SysUtils::Exception(System::SysUtils::Format(
            u"Unable to register the window class TForm (error %d)", {static_cast<System::Integer>(::GetLastError())}));
}

// What nothing caught, above all a start-up that could not make its window: a
// window program has no console to say it on, so the system's own box, which
// needs no window of ours, shows it before the program ends.
[[noreturn]] void ShowUncaughtAndEnd() noexcept
{
    const String message = ExceptionMessage(std::current_exception());
    const String title = Application ? Application->Title() : String(u"Error");
    ::MessageBoxW(nullptr, Wide(message).c_str(), Wide(title).c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

TForm::TForm(Vcl::Controls::TControl* Owner)
{
    RegisterFormClass();
    const HWND owner = Owner ? Owner->NativeData().Handle : nullptr;
    const HWND window = SystemCalls().CreateWindowExW(FormExStyle, FormClass, L"", FormStyle, CW_USEDEFAULT,
                                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                                      Instance(), static_cast<TControl*>(this));
    if (!window)
        throw System::SysUtils::Exception(System::SysUtils::Format(
            u"Unable to create a window of class TForm (error %d)", {static_cast<System::Integer>(::GetLastError())}));
    NativeData().Handle = window;
    FDpi = DpiOf(window);
    ApplyFont(*this);
}

TForm::~TForm()
{
    DestroyNative(*this);
    if (FFont)
        ::DeleteObject(FFont);
}

void TForm::SetCaption(const String& value) { ::SetWindowTextW(NativeData().Handle, Wide(value).c_str()); }

void TForm::SetClientSize(int ClientWidth, int ClientHeight)
{
    FClientSize = {ClientWidth, ClientHeight};
    ResizeToClient(*this);
}

void TForm::SetFont(const String& Name, int Height)
{
    FFontName = Name;
    FFontHeight = Height;
    ApplyFont(*this);
}

void TForm::SetActiveControl(Vcl::Controls::TControl* Control)
{
    FFocused = Control ? Control->NativeData().Handle : nullptr;
    if (FFocused && ::GetActiveWindow() == NativeData().Handle)
        ::SetFocus(FFocused);
}

// A per-monitor aware window's rectangle is in device pixels of the virtual
// desktop, the unit every program on the desktop shares; so is the desktop
// window manager's frame.
bool TForm::FrameOnDesktop(System::Types::TRect& Frame) const
{
    RECT frame;
    if (!NativeData().Handle || !VisibleFrame(NativeData().Handle, frame))
        return false;
    Frame = {frame.left, frame.top, frame.right, frame.bottom};
    return true;
}

TApplication::TApplication(int& /*argc*/, char** /*argv*/)
{
    assert(!Application);
    Application = this;
    std::set_terminate(ShowUncaughtAndEnd);
    const String exe = ExeName();
    String name = System::SysUtils::ExtractFileName(exe);
    if (const auto dot = name.rfind(u'.'); dot != String::npos)
        name.erase(dot);
    FTitle = name;
}

TApplication::~TApplication()
{
    FForms.clear();
    Application = nullptr;
}

void TApplication::Initialize()
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
}

int TApplication::Run()
{
    if (!FMainForm)
        return 0;
    const HWND main = FMainForm->NativeData().Handle;
    ::ShowWindow(main, SW_SHOWDEFAULT);
    ::UpdateWindow(main);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        const HWND top = ::GetAncestor(message.hwnd, GA_ROOT);
        if (top && FormOf(top) && ::IsDialogMessageW(top, &message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

String TApplication::ExeName() const
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return String();
        if (length < path.size()) {
            path.resize(length);
            return String(path.begin(), path.end());
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace Vcl::Forms
