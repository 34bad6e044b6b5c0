// Message boxes on Win32: a dialog box of our own, laid out for the message
// and the buttons asked for, at the pixel density of the monitor, and centred
// on the primary monitor's work area. The system's message box offers neither
// the button Close beside OK nor OK as the answer to Escape.
#include "Vcl.Dialogs.hpp"

#include "DialogParts.hpp"
#include "System.SysUtils.hpp"
#include "Vcl.Forms.hpp"
#include "Window.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace Vcl::Dialogs {

using namespace Vcl::Win32;

namespace {

// Id is both the control's identifier and the way back from a click to Result, so no two rows may
// share one.
struct TButtonKind {
    TMsgDlgBtn Button;
    int Id;
    const wchar_t* Caption;
    TModalResult Result;
};

constexpr TButtonKind ButtonKinds[] = {
    {TMsgDlgBtn::mbYes, IDYES, L"&Yes", TModalResult::mrYes},
    {TMsgDlgBtn::mbNo, IDNO, L"&No", TModalResult::mrNo},
    {TMsgDlgBtn::mbOK, IDOK, L"OK", TModalResult::mrOk},
    {TMsgDlgBtn::mbCancel, IDCANCEL, L"Cancel", TModalResult::mrCancel},
    {TMsgDlgBtn::mbClose, IDCLOSE, L"&Close", TModalResult::mrClose},
};

const TButtonKind& KindOf(TMsgDlgBtn button) { return KindIn(ButtonKinds, button); }

// Null means no icon; LayOut then gives the text the icon's space as well.
const wchar_t* IconOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning:
        return IDI_WARNING;
    case TMsgDlgType::mtError:
        return IDI_ERROR;
    case TMsgDlgType::mtInformation:
        return IDI_INFORMATION;
    case TMsgDlgType::mtConfirmation:
        return IDI_QUESTION;
    case TMsgDlgType::mtCustom:
        break;
    }
    return nullptr;
}

// Lives in Execute for the length of the modal call; the dialog holds only a pointer to it. LayOut
// creates Font, and Execute deletes it once the dialog is gone.
struct TBox {
    std::wstring Text;
    std::wstring Caption;
    const wchar_t* Icon;
    std::vector<TMsgDlgBtn> Buttons;
    TMsgDlgBtn Default;
    TMsgDlgBtn Escape;
    HFONT Font = nullptr;
};

// Lays the box out in pixels of its monitor: the icon, the text beside it,
// the buttons in a row below, centred.
void LayOut(HWND dialog, TBox& box)
{
    const int dpi = DpiOf(dialog);
    const auto px = [dpi](int designed) { return Scale(designed, dpi); };
    box.Font = CreateUiFont(dpi, nullptr, 0);
    const int margin = px(12), gap = px(8), buttonWidth = px(75), buttonHeight = px(25);
    const int iconSize = box.Icon ? px(32) : 0;

    // The width is a limit for wrapping: DrawTextW shrinks it to shorter text, widens it for a
    // single longer word, and sets the height. The font must be selected first, or the measure
    // would be for another one.
    RECT text{0, 0, px(420), 0};
    const HDC dc = ::GetDC(dialog);
    const HGDIOBJ old = ::SelectObject(dc, box.Font);
    ::DrawTextW(dc, box.Text.c_str(), static_cast<int>(box.Text.size()), &text,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    ::SelectObject(dc, old);
    ::ReleaseDC(dialog, dc);

    // There is one gap fewer than there are buttons. At 96 dots per inch two buttons take 2 * (75
    // + 8) - 8 = 158 pixels.
    const int buttonsWidth = static_cast<int>(box.Buttons.size()) * (buttonWidth + gap) - gap;
    const int textLeft = margin + (iconSize ? iconSize + margin : 0);
    // The wider of text and button row decides. With an icon, text 200 wide starts at 12 + 32 + 12
    // = 56 and needs 268 in all; two buttons need 182, so the box is 268 wide.
    const int clientWidth = std::max(textLeft + static_cast<int>(text.right) + margin, buttonsWidth + 2 * margin);
    const int bodyHeight = std::max(iconSize, static_cast<int>(text.bottom));
    const int clientHeight = margin + bodyHeight + margin + buttonHeight + margin;

    // A child window takes its identifier through the menu parameter. Each control is told the
    // font, since it would otherwise draw in the system font and not fit the measured text.
    const auto create = [&](const wchar_t* className, const wchar_t* title, DWORD style, int id, int x, int y, int w,
                            int h) {
        const HWND control = ::CreateWindowExW(0, className, title, WS_CHILD | WS_VISIBLE | style, x, y, w, h, dialog,
                                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(box.Font), FALSE);
        return control;
    };
    // System icons load only with LR_SHARED, and the system keeps ownership, so nothing here
    // destroys the icon.
    if (box.Icon) {
        // The system's icon at the size of this density, kept at that size.
        const HWND icon = create(L"STATIC", nullptr, SS_ICON | SS_REALSIZECONTROL, -1, margin, margin, iconSize,
                                 iconSize);
        ::SendMessageW(
            icon, STM_SETICON,
            reinterpret_cast<WPARAM>(::LoadImageW(nullptr, box.Icon, IMAGE_ICON, iconSize, iconSize, LR_SHARED)), 0);
    }
    // Text lower than the icon is centred beside it: 15 pixels against 32 start at 12 + 17 / 2 =
    // 20.
    create(L"STATIC", box.Text.c_str(), SS_LEFT | SS_NOPREFIX, -1, textLeft,
           margin + (bodyHeight - static_cast<int>(text.bottom)) / 2, text.right, text.bottom);
    int x = (clientWidth - buttonsWidth) / 2;
    const int y = margin + bodyHeight + margin;
    HWND focus = nullptr;
    // The order of creation is also the order of the Tab key, so it runs from left to right.
    for (TMsgDlgBtn button : box.Buttons) {
        const auto& kind = KindOf(button);
        const bool isDefault = button == box.Default;
        const HWND control = create(L"BUTTON", kind.Caption,
                                    WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), kind.Id, x, y,
                                    buttonWidth, buttonHeight);
        if (isDefault)
            focus = control;
        x += buttonWidth + gap;
    }
    ::SendMessageW(dialog, DM_SETDEFID, KindOf(box.Default).Id, 0);

    ::SetWindowTextW(dialog, box.Caption.c_str());
    // The sizes so far are of the client area; the window needs the frame and caption added before
    // it can be centred.
    const RECT frame = FrameForClient(dialog, clientWidth, clientHeight, dpi);
    const RECT work = PrimaryWorkArea();
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    ::SetWindowPos(dialog, HWND_TOP, work.left + (work.right - work.left - width) / 2,
                   work.top + (work.bottom - work.top - height) / 2, width, height, SWP_NOACTIVATE);
    if (focus)
        ::SetFocus(focus);
}

INT_PTR CALLBACK BoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the pointer, which is why that case takes the box from
    // lParam instead.
    auto* box = reinterpret_cast<TBox*>(::GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        LayOut(dialog, *reinterpret_cast<TBox*>(lParam));
        // The focus is set already, on the default button.
        return FALSE;
    case WM_COMMAND:
        // A default button or Escape also arrives here as a click. With OK alone, Escape's
        // IDCANCEL becomes IDOK and the box returns mrOk; with a Cancel button it stays IDCANCEL.
        // An id that belongs to none of the buttons leaves the box open.
        if (HIWORD(wParam) == BN_CLICKED) {
            // Escape comes as IDCANCEL whether or not there is such a button.
            const int id = LOWORD(wParam) == IDCANCEL ? KindOf(box->Escape).Id : LOWORD(wParam);
            for (TMsgDlgBtn button : box->Buttons)
                if (KindOf(button).Id == id)
                    ::EndDialog(dialog, static_cast<INT_PTR>(KindOf(button).Result));
            return TRUE;
        }
        return FALSE;
    // Closing the window by its caption or system menu is no answer, unlike Escape: it gives
    // mrNone.
    case WM_CLOSE:
        ::EndDialog(dialog, static_cast<INT_PTR>(TModalResult::mrNone));
        return TRUE;
    default:
        return FALSE;
    }
}

// A dialog template with no controls: the box makes its own, in pixels.
struct alignas(DWORD) TEmptyTemplate {
    // The three words must follow the header directly, as the system reads them in sequence: no
    // menu, the standard dialog class, an empty title. The header has 18 bytes, so they lie at 18,
    // 20 and 22. Its zero size does not matter, because LayOut sizes the window.
    DLGTEMPLATE Header;
    WORD Menu = 0, WindowClass = 0, Title = 0;
};

TModalResult Execute(const String& text, const String& caption, const wchar_t* icon, TMsgDlgButtons buttons,
                     TMsgDlgBtn defaultButton)
{
    TBox box{std::wstring(text.begin(), text.end()),
             std::wstring(caption.begin(), caption.end()),
             icon,
             std::vector<TMsgDlgBtn>(buttons),
             defaultButton,
             defaultButton};
    // Escape starts as the default button and gives way to Cancel wherever that stands in the
    // list.
    for (TMsgDlgBtn button : buttons)
        if (button == TMsgDlgBtn::mbCancel)
            box.Escape = button;
    TEmptyTemplate dialogTemplate{};
    dialogTemplate.Header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialogTemplate.Header.dwExtendedStyle = WS_EX_DLGMODALFRAME;
    // Modal to the program's active window, which is disabled meanwhile.
    HWND owner = ::GetActiveWindow();
    // With no active window the main form owns the box; with no main form either, the box has no
    // owner.
    if (!owner && Vcl::Forms::Application && Vcl::Forms::Application->MainForm())
        owner = Vcl::Forms::Application->MainForm()->NativeData().Handle;
    const INT_PTR result = ::DialogBoxIndirectParamW(Instance(), &dialogTemplate.Header, owner, BoxProc,
                                                     reinterpret_cast<LPARAM>(&box));
    // The controls that used the font are destroyed by now. It is still null if the dialog was
    // never laid out.
    if (box.Font)
        ::DeleteObject(box.Font);
    // DialogBoxIndirectParamW returns 0 or -1 when it fails, so a box that could not be shown also
    // counts as mrNone.
    return result > 0 ? static_cast<TModalResult>(result) : TModalResult::mrNone;
}

}  // namespace

// The layer has no translations on Windows: the words as written.
String Translated(const char* /*context*/, const char* text) { return System::SysUtils::Utf16(text); }

// Needs a living Application, whose title is the caption; MessageDlg takes its caption from the
// message type instead.
void ShowMessage(const String& Msg)
{
    Execute(Msg, Vcl::Forms::Application->Title(), nullptr, {TMsgDlgBtn::mbOK}, TMsgDlgBtn::mbOK);
}

TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, THelpContext /*HelpCtx*/,
                        TMsgDlgBtn DefaultButton)
{
    return Execute(Msg, CaptionOf(DlgType), IconOf(DlgType), Buttons, DefaultButton);
}

// Differs from MessageDlg with mtError in its caption, the program's title, and in offering OK
// alone.
void ShowErrorBox(const String& Msg)
{
    Execute(Msg, Vcl::Forms::Application->Title(), IDI_ERROR, {TMsgDlgBtn::mbOK}, TMsgDlgBtn::mbOK);
}

}  // namespace Vcl::Dialogs
