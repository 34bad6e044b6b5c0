/*
 * Shows modal message boxes through QMessageBox and turns the button pressed into the framework's
 * result value. The public box functions choose caption, icon and buttons, and all go through
 * Execute. Execute uses ButtonKinds in both directions: to add the Qt buttons before the box runs,
 * and to find the result of the one clicked afterwards. A box lives on the stack for one call, so
 * nothing carries over to the next.
 */
#include "Vcl.Dialogs.hpp"

#include "DialogParts.hpp"
#include "Vcl.Forms.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace Vcl::Dialogs {

namespace {

struct TButtonKind {
    TMsgDlgBtn Button;
    QMessageBox::StandardButton Qt;
    TModalResult Result;
};

constexpr TButtonKind ButtonKinds[] = {
    {TMsgDlgBtn::mbYes, QMessageBox::Yes, TModalResult::mrYes},
    {TMsgDlgBtn::mbNo, QMessageBox::No, TModalResult::mrNo},
    {TMsgDlgBtn::mbOK, QMessageBox::Ok, TModalResult::mrOk},
    {TMsgDlgBtn::mbCancel, QMessageBox::Cancel, TModalResult::mrCancel},
    {TMsgDlgBtn::mbClose, QMessageBox::Close, TModalResult::mrClose},
};

const TButtonKind& KindOf(TMsgDlgBtn button) { return KindIn(ButtonKinds, button); }

QMessageBox::Icon IconOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QMessageBox::Warning;
    case TMsgDlgType::mtError:
        return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
        return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
        return QMessageBox::Question;
    case TMsgDlgType::mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

// Qt sizes a message box only as it shows it, so the box centres itself then.
// Without this, a box with no parent would be centred on the screen under the
// mouse; the framework centres it on the primary screen.
class TCentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        // The base class goes first because it gives the box its size, which the centring needs.
        // On a work area of 1920 by 1040 at 0,0, a frame of 400 by 200 then moves to 760,420.
        QMessageBox::showEvent(event);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
};

TModalResult Execute(const String& text, const String& caption, QMessageBox::Icon icon, TMsgDlgButtons buttons,
                     TMsgDlgBtn defaultButton)
{
    TCentredMessageBox box(icon, QString::fromStdU16String(caption), QString::fromStdU16String(text));
    bool hasCancel = false;
    for (TMsgDlgBtn button : buttons) {
        box.addButton(KindOf(button).Qt);
        hasCancel = hasCancel || button == TMsgDlgBtn::mbCancel;
    }
    box.setDefaultButton(KindOf(defaultButton).Qt);
    // Escape and the close box answer Cancel when the box has it, else the default button: Yes and
    // No with No as the default make Escape return mrNo.
    box.setEscapeButton(box.button(KindOf(hasCancel ? TMsgDlgBtn::mbCancel : defaultButton).Qt));
    box.exec();
    // The clicked button is matched by pointer with the box's own button of each kind. An empty
    // set gives mrNone, even though Qt then adds an OK button by itself.
    for (TMsgDlgBtn button : buttons)
        if (box.clickedButton() == box.button(KindOf(button).Qt))
            return KindOf(button).Result;
    return TModalResult::mrNone;
}

}  // namespace

// In the user's language where the application installed a translation.
String Translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text).toStdU16String();
}

void ShowMessage(const String& Msg)
{
    Execute(Msg, Vcl::Forms::Application->Title(), QMessageBox::NoIcon, {TMsgDlgBtn::mbOK}, TMsgDlgBtn::mbOK);
}

TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, THelpContext /*HelpCtx*/,
                        TMsgDlgBtn DefaultButton)
{
    return Execute(Msg, CaptionOf(DlgType), IconOf(DlgType), Buttons, DefaultButton);
}

void ShowErrorBox(const String& Msg)
{
    Execute(Msg, Vcl::Forms::Application->Title(), QMessageBox::Critical, {TMsgDlgBtn::mbOK}, TMsgDlgBtn::mbOK);
}

}  // namespace Vcl::Dialogs
