/*
 * Shows modal message boxes and reports which button closed them. The public functions choose
 * caption, icon and buttons and hand them to Execute, which builds the box, waits for the user and
 * translates the answer. The ButtonKinds table links the three names of a button: the caller's,
 * Qt's and the result's. Captions may come from Application's title, so the application object
 * must exist first.
 */
#include "Vcl.Dialogs.hpp"

#include "Vcl.Forms.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <cassert>

namespace Vcl::Dialogs {

namespace {

struct TButtonKind {
    TMsgDlgBtn Button;
    QMessageBox::StandardButton Qt;
    TModalResult Result;
};

// A button needs a row here before a caller may ask for it, as KindOf looks up both the Qt button
// and the result in this table.
constexpr TButtonKind ButtonKinds[] = {
    {TMsgDlgBtn::mbYes, QMessageBox::Yes, TModalResult::mrYes},
    {TMsgDlgBtn::mbNo, QMessageBox::No, TModalResult::mrNo},
    {TMsgDlgBtn::mbOK, QMessageBox::Ok, TModalResult::mrOk},
    {TMsgDlgBtn::mbCancel, QMessageBox::Cancel, TModalResult::mrCancel},
    {TMsgDlgBtn::mbClose, QMessageBox::Close, TModalResult::mrClose},
};

const TButtonKind& KindOf(TMsgDlgBtn button)
{
    for (const auto& kind : ButtonKinds)
        if (kind.Button == button)
            return kind;
    // A button without a row stops a build with assertions; without them the first row, Yes,
    // stands in.
    assert(false);
    return ButtonKinds[0];
}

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

// In the user's language where the application installed a translation.
String Caption(const char* text) { return QCoreApplication::translate("Vcl::Dialogs", text).toStdU16String(); }

String CaptionOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning:
        return Caption(QT_TRANSLATE_NOOP("Vcl::Dialogs", "Warning"));
    case TMsgDlgType::mtError:
        return Caption(QT_TRANSLATE_NOOP("Vcl::Dialogs", "Error"));
    case TMsgDlgType::mtInformation:
        return Caption(QT_TRANSLATE_NOOP("Vcl::Dialogs", "Information"));
    case TMsgDlgType::mtConfirmation:
        return Caption(QT_TRANSLATE_NOOP("Vcl::Dialogs", "Confirm"));
    case TMsgDlgType::mtCustom:
        break;
    }
    // A custom box has no caption of its own kind and takes the application's title.
    return Vcl::Forms::Application->Title();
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
        // The base class must run first, because the frame is measured right after it. On an
        // available area of 1920 by 1040 at 0, 0, a frame of 400 by 200 then gets its top left
        // corner at 760, 420.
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
    // Qt looks the default button up among those already added, so this follows the loop.
    box.setDefaultButton(KindOf(defaultButton).Qt);
    // Escape, or closing the box, counts as Cancel if there is one, else as the default button:
    // Yes, No and Cancel give mrCancel, while Yes and No with default No give mrNo.
    box.setEscapeButton(box.button(KindOf(hasCancel ? TMsgDlgBtn::mbCancel : defaultButton).Qt));
    box.exec();
    // Compares button objects, not codes; a click that matches none of the requested buttons, or
    // an empty set, ends in mrNone.
    for (TMsgDlgBtn button : buttons)
        if (box.clickedButton() == box.button(KindOf(button).Qt))
            return KindOf(button).Result;
    return TModalResult::mrNone;
}

}  // namespace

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
    // Unlike MessageDlg with mtError, the caption is the application's title and not the word for
    // an error. HandleException calls this for exceptions that escape a handler.
    Execute(Msg, Vcl::Forms::Application->Title(), QMessageBox::Critical, {TMsgDlgBtn::mbOK}, TMsgDlgBtn::mbOK);
}

}  // namespace Vcl::Dialogs
