// The Notes window: two edit boxes with help of their own and a button for
// the table of contents; F1 anywhere else shows the window's help.
#pragma once

#include "System.hpp"
#include "Vcl.Forms.hpp"
#include "Vcl.StdCtrls.hpp"

namespace NotesForm {

class TNotesForm : public Vcl::Forms::TForm {
public:
    TNotesForm();

    Vcl::StdCtrls::TEdit* edtTitle;
    Vcl::StdCtrls::TEdit* edtBody;
    Vcl::StdCtrls::TButton* btnContents;
};

// Points the bridge at the viewer program and the application at its help
// file, both given as full paths.
void SetUpHelp(const System::String& viewerProgram, const System::String& helpFile);

}  // namespace NotesForm
