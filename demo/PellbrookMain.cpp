#include "PellbrookMain.hpp"

#include "System.HelpIntfs.hpp"
#include "System.SysUtils.hpp"
#include "Vcl.Dialogs.hpp"
#include "Vcl.VarnelHelpViewer.hpp"

#include <QDir>
#include <QFont>
#include <QFontDatabase>

#include <cmath>

namespace PellbrookMain {

using System::Ref;
using System::String;
using System::HelpIntfs::GetHelpSystem;
using System::HelpIntfs::IHelpSystem;
using System::SysUtils::ExtractFilePath;
using Vcl::Forms::Application;
using Vcl::StdCtrls::TButton;
using Vcl::StdCtrls::TCheckBox;
using Vcl::StdCtrls::TEdit;
using Vcl::StdCtrls::TLabel;
using Vcl::VarnelHelpViewer::HelpViewer;
using namespace Vcl::Dialogs;

TFrmHelpViewerMain* FrmHelpViewerMain = nullptr;

namespace {

template <class T>
T* Place(QWidget* Owner, const char* Name, int Left, int Top, int Width, int Height, const String& Text)
{
    auto* control = new T(Owner);
    control->setObjectName(QString::fromLatin1(Name));
    control->setGeometry(Left, Top, Width, Height);
    control->setText(QString::fromStdU16String(Text));
    return control;
}

}  // namespace

TFrmHelpViewerMain::TFrmHelpViewerMain()
{
    setObjectName(QStringLiteral("FrmHelpViewerMain"));
    SetCaption(u"Varnel Help Demo - https://www.varnel.example/");
    SetClientSize(484, 560);
    SetHelpContext(1000);
    if (QFontDatabase::hasFamily(QStringLiteral("Segoe UI")))
        setFont(QFont(QStringLiteral("Segoe UI"), 9));

    Label1 = Place<TLabel>(this, "Label1", 24, 296, 433, 66,
                           u"The edit controls below all have different HelpContext and HelpKeyword  properties. "
                           u"To display context-sensitive help, place the caret in any of these controls and "
                           u"press [F1].");
    Label1->setWordWrap(true);
    Label2 = Place<TLabel>(this, "Label2", 24, 24, 433, 73,
                           u"Varnel Help Demo to demonstrate the feature set of the Varnel help format. Check the "
                           u"source code of this unit, in particular the TForm.OnCreate event, where the global "
                           u"settings for the Varnel viewer and the help file are specified.");
    Label2->setWordWrap(true);
    Edit1 = Place<TEdit>(this, "Edit1", 24, 374, 433, 23, u"HelpContext = 1001");
    Edit1->SetHelpContext(1001);
    Edit2 = Place<TEdit>(this, "Edit2", 24, 403, 433, 23, u"HelpContext = 0, fallback to TForm HelpContext");
    Edit2->SetHelpContext(0);
    btnShowTOC = Place<TButton>(this, "btnShowTOC", 24, 142, 209, 25, u"Show Table of Contents");
    btnShowTOC->SetOnClick([this](QObject* Sender) { btnShowTOCClick(Sender); });
    btnShowHelpContext = Place<TButton>(this, "btnShowHelpContext", 248, 142, 209, 25, u"Show HelpContext (manual)");
    btnShowHelpContext->SetOnClick([this](QObject* Sender) { btnShowHelpContextClick(Sender); });
    btnShowTopic = Place<TButton>(this, "btnShowTopic", 24, 173, 209, 25, u"Show Topic (manual)");
    btnShowTopic->SetOnClick([this](QObject* Sender) { btnShowTopicClick(Sender); });
    btnIsHelpShowing = Place<TButton>(this, "btnIsHelpShowing", 248, 173, 209, 25, u"Test if Help is Showing");
    btnIsHelpShowing->SetOnClick([this](QObject* Sender) { btnIsHelpShowingClick(Sender); });
    Edit3 = Place<TEdit>(this, "Edit3", 24, 432, 433, 23, u"HelpKeyword = \"topic2\"");
    Edit3->SetHelpKeyword(u"topic2");
    Edit4 = Place<TEdit>(this, "Edit4", 24, 459, 433, 23, u"HelpKeyword = \"topic1#anchor1\"");
    Edit4->SetHelpKeyword(u"topic1#anchor1");
    cbDefPos = Place<TCheckBox>(this, "cbDefPos", 24, 216, 337, 17, u"Position help window next to this window");
    cbDefPos->SetOnClick([this](QObject* Sender) { cbDefPosClick(Sender); });
    cbDefStayontop = Place<TCheckBox>(this, "cbDefStayontop", 24, 239, 337, 17, u"Make help window stay on top");
    cbDefStayontop->setEnabled(false);

    QWidget* const tabOrder[] = {btnShowTOC, btnShowHelpContext, btnShowTopic, btnIsHelpShowing, cbDefPos,
                                 cbDefStayontop, Edit1, Edit2, Edit3, Edit4};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    btnShowTOC->setFocus();

    Vcl::Forms::RunHandler([this] { FormCreate(this); });
}

void TFrmHelpViewerMain::FormCreate(QObject* /*Sender*/)
{
    Application->SetOnHelp([this](Word Command, NativeInt Data, bool& CallHelp) {
        return AppOnHelp(Command, Data, CallHelp);
    });
    const String Dir = ExtractFilePath(Application->ExeName());
    // The platform's own delimiter: "/" here, "\\" on Windows.
    const String Delim(1, QDir::separator().unicode());
    Application->SetHelpFile(Dir + u"help" + Delim + u"Varnel-Kodo-Help.varnel");
    HelpViewer->SetViewerApp(Dir + u"Redist" + Delim + u"Brivex.exe");
    HelpViewer->SetUrlSyntax(u"index.html?%s.html%s");
}

bool TFrmHelpViewerMain::AppOnHelp(Word /*Command*/, NativeInt /*Data*/, bool& /*CallHelp*/)
{
    System::Types::TRect Frame;
    if (cbDefPos->isChecked() && FrameOnDesktop(Frame)) {
        // The outer frame, so that the help window lies against the main
        // window's visible edge rather than overlapping its border.
        HelpViewer->SetDefWindowPos({Frame.Right, Frame.Top});
        HelpViewer->SetDefWindowSize({static_cast<System::Integer>(std::lround(Frame.Width() * 1.6)), Frame.Height()});
        HelpViewer->SetDefStayOnTop(cbDefStayontop->isChecked());
    } else {
        // A position this window cannot know is never sent: no placement at all.
        HelpViewer->SetDefWindowPos({0, 0});
        HelpViewer->SetDefWindowSize({0, 0});
        HelpViewer->SetDefStayOnTop(false);
    }
    return true;
}

void TFrmHelpViewerMain::btnShowTOCClick(QObject* /*Sender*/) { Application->HelpCommand(Vcl::Forms::HELP_CONTENTS, 0); }

void TFrmHelpViewerMain::btnShowHelpContextClick(QObject* /*Sender*/)
{
    Application->HelpCommand(Vcl::Forms::HELP_CONTEXT, 1001);
}

void TFrmHelpViewerMain::btnShowTopicClick(QObject* /*Sender*/)
{
    Ref<IHelpSystem> HelpSystem;
    if (GetHelpSystem(HelpSystem))
        HelpSystem->ShowTopicHelp(u"topic3", Application->HelpFile());
}

void TFrmHelpViewerMain::btnIsHelpShowingClick(QObject* /*Sender*/)
{
    if (!HelpViewer->IsShowingHelp(Application->HelpFile())) {
        ShowMessage(u"Help window is currently not showing");
        return;
    }
    const auto Answer = MessageDlg(u"Help window is showing. Click on the \"Close\" button to close it manually.",
                                   TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbClose}, 0,
                                   TMsgDlgBtn::mbOK);
    if (Answer == TModalResult::mrClose)
        Application->HelpCommand(Vcl::Forms::HELP_QUIT, 0);
}

void TFrmHelpViewerMain::cbDefPosClick(QObject* /*Sender*/)
{
    cbDefStayontop->setEnabled(cbDefPos->isChecked());
    if (!cbDefStayontop->isEnabled())
        cbDefStayontop->setChecked(false);
}

}  // namespace PellbrookMain
