// The Notes program. Its help file and the viewer program are installed with
// it: help/Notes.varnel below its own directory, and the viewer program that
// the pellbrook package installs.
#include "NotesForm.hpp"

#include "System.SysUtils.hpp"

int main(int argc, char* argv[])
{
    Vcl::Forms::TApplication Application(argc, argv);
    Application.Initialize();
    const System::String dir = System::SysUtils::ExtractFilePath(Application.ExeName());
    NotesForm::SetUpHelp(u"/usr/lib/pellbrook/Redist/Brivex.exe", dir + u"help/Notes.varnel");

    NotesForm::TNotesForm* MainForm = nullptr;
    Application.CreateForm(MainForm);
    return Application.Run();
}
