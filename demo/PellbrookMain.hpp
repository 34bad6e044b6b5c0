// The demo's one window: buttons that ask for each kind of help, edit boxes
// whose F1 help differs, and check boxes that place the help window beside it.
#pragma once

#include "System.hpp"
#include "Vcl.Forms.hpp"
#include "Vcl.StdCtrls.hpp"

namespace PellbrookMain {

using System::NativeInt;
using System::Word;

class TFrmHelpViewerMain : public Vcl::Forms::TForm {
public:
    TFrmHelpViewerMain();

    Vcl::StdCtrls::TEdit* Edit1;
    Vcl::StdCtrls::TEdit* Edit2;
    Vcl::StdCtrls::TButton* btnShowTOC;
    Vcl::StdCtrls::TButton* btnShowHelpContext;
    Vcl::StdCtrls::TButton* btnShowTopic;
    Vcl::StdCtrls::TButton* btnIsHelpShowing;
    Vcl::StdCtrls::TEdit* Edit3;
    Vcl::StdCtrls::TEdit* Edit4;
    Vcl::StdCtrls::TCheckBox* cbDefPos;
    Vcl::StdCtrls::TCheckBox* cbDefStayontop;
    Vcl::StdCtrls::TLabel* Label1;
    Vcl::StdCtrls::TLabel* Label2;

    void FormCreate(System::TObject* Sender);
    void btnShowTOCClick(System::TObject* Sender);
    void btnIsHelpShowingClick(System::TObject* Sender);
    void btnShowHelpContextClick(System::TObject* Sender);
    void btnShowTopicClick(System::TObject* Sender);
    bool AppOnHelp(Word Command, NativeInt Data, bool& CallHelp);
    void cbDefPosClick(System::TObject* Sender);
};

extern TFrmHelpViewerMain* FrmHelpViewerMain;

}  // namespace PellbrookMain
