#include "NotesForm.hpp"

#include "NotesHelp.hpp"
#include "System.SysUtils.hpp"
#include "Vcl.VarnelHelpViewer.hpp"

namespace NotesForm {

using Vcl::Forms::Application;
using Vcl::StdCtrls::TButton;
using Vcl::StdCtrls::TEdit;

TNotesForm::TNotesForm()
{
    SetCaption(u"Notes");
    SetClientSize(360, 110);
    // F1 on a control without help of its own shows the window's.
    SetHelpContext(1000);

    edtTitle = new TEdit(this);
    edtTitle->SetBounds(12, 12, 336, 23);
    edtTitle->SetHelpContext(1001);  // context help: the topic bound to 1001

    edtBody = new TEdit(this);
    edtBody->SetBounds(12, 42, 336, 23);
    edtBody->SetHelpKeyword(u"body#lines");  // keyword help: a page and a place on it

    btnContents = new TButton(this);
    btnContents->SetBounds(12, 74, 160, 25);
    btnContents->SetText(u"Contents");
    // Straight to the help system, as Application->HelpCommand(HELP_CONTENTS, 0)
    // would go. An exception from a click handler, such as a missing viewer
    // program, is shown in an error box.
    btnContents->SetOnClick(
        [](System::TObject*) { NotesHelp::ShowContents(System::SysUtils::Utf8(Application->HelpFile())); });
}

void SetUpHelp(const System::String& viewerProgram, const System::String& helpFile)
{
    Application->SetHelpFile(helpFile);
    Vcl::VarnelHelpViewer::HelpViewer->SetViewerApp(viewerProgram);
}

}  // namespace NotesForm
