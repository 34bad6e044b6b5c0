// The system's STATIC, EDIT and BUTTON controls.
#include "Vcl.StdCtrls.hpp"

#include "Vcl.Forms.hpp"
#include "Window.hpp"

namespace Vcl::StdCtrls {

using namespace Vcl::Win32;

// No prefix characters: the text is shown as it stands.
TLabel::TLabel(TControl* Owner) { CreateControlWindow(*this, Owner, L"STATIC", SS_LEFT | SS_NOPREFIX); }

void TLabel::SetWordWrap(bool value)
{
    const HWND window = NativeData().Handle;
    auto style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE)) & ~DWORD{SS_TYPEMASK};
    ::SetWindowLongPtrW(window, GWL_STYLE, style | (value ? SS_LEFT : SS_LEFTNOWORDWRAP));
    ::InvalidateRect(window, nullptr, TRUE);
}

TEdit::TEdit(TControl* Owner)
{
    CreateControlWindow(*this, Owner, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
}

TButton::TButton(TControl* Owner) { CreateControlWindow(*this, Owner, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON); }

void TButton::Click()
{
    if (FOnClick)
        Vcl::Forms::RunHandler([this] { FOnClick(this); });
}

TCheckBox::TCheckBox(TControl* Owner) { CreateControlWindow(*this, Owner, L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX); }

bool TCheckBox::Checked() const { return ::SendMessageW(NativeData().Handle, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The system reports only the user's changes; a program's change is a click too.
void TCheckBox::SetChecked(bool value)
{
    if (value == Checked())
        return;
    ::SendMessageW(NativeData().Handle, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
    Click();
}

void TCheckBox::Click()
{
    if (FOnClick)
        Vcl::Forms::RunHandler([this] { FOnClick(this); });
}

}  // namespace Vcl::StdCtrls
