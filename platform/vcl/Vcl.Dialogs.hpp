// Message boxes, centred on the screen.
#pragma once

#include "System.HelpIntfs.hpp"
#include "System.hpp"

#include <initializer_list>

namespace Vcl::Dialogs {

using System::String;
using System::HelpIntfs::THelpContext;

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbClose };
using TMsgDlgButtons = std::initializer_list<TMsgDlgBtn>;

// The button the user chose; mrNone when the box was closed without one.
enum class TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7, mrClose = 8 };

// A plain box: the message, one OK button, no icon, the application's title
// as caption.
void ShowMessage(const String& Msg);

// A box with an icon for its type and the given buttons. DefaultButton is the
// answer to Enter; Escape answers Cancel when there is one and DefaultButton
// otherwise. The boxes have no help button, so HelpCtx is not used.
TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, THelpContext HelpCtx,
                        TMsgDlgBtn DefaultButton);

// The box that reports an error: error icon, one OK button, the application's
// title as caption.
void ShowErrorBox(const String& Msg);

}  // namespace Vcl::Dialogs
