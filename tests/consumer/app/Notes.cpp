// The Notes program. Its help file is installed with it, help/Notes.varnel
// below its own directory; the viewer program is the one the build names.
#include "NotesForm.hpp"

#include "System.SysUtils.hpp"

int main(int argc, char* argv[])
{
    Vcl::Forms::TApplication Application(argc, argv);
    Application.Initialize();
    const System::String dir = System::SysUtils::ExtractFilePath(Application.ExeName());
    NotesForm::SetUpHelp(System::SysUtils::Utf16(NOTES_VIEWER), dir + u"help/Notes.varnel");

    NotesForm::TNotesForm* MainForm = nullptr;
    Application.CreateForm(MainForm);
    return Application.Run();
}
