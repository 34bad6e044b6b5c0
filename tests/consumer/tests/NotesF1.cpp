// notes_f1 VIEWER HELPFILE: presses F1 in the Notes window's title box, then
// in its body box, then clicks Contents, and ends.
#include "NotesForm.hpp"

#include "System.SysUtils.hpp"

#include <QCoreApplication>
#include <QKeyEvent>

int main(int argc, char* argv[])
{
    if (argc != 3)
        return 2;
    const System::String viewer = System::SysUtils::Utf16(argv[1]);
    const System::String helpFile = System::SysUtils::Utf16(argv[2]);

    Vcl::Forms::TApplication Application(argc, argv);
    Application.Initialize();
    NotesForm::SetUpHelp(viewer, helpFile);
    NotesForm::TNotesForm* form = nullptr;
    Application.CreateForm(form);
    form->show();
    for (QWidget* box : {static_cast<QWidget*>(form->edtTitle), static_cast<QWidget*>(form->edtBody)}) {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &f1);
    }
    form->btnContents->Click();
    return 0;
}
