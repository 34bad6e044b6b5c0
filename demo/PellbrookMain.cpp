/*
 * Builds the demo's window in code and turns its buttons and F1 into help requests. The
 * constructor creates the controls and then runs FormCreate, which installs the help hook and
 * gives the process-wide Application and HelpViewer objects their help file, viewer program and
 * URL syntax. Requests made through Application pass AppOnHelp first, which stores the wanted
 * placement in HelpViewer before the request goes out. The topic button talks to the help system
 * directly, so its request carries whatever placement was stored last.
 */
#include "PellbrookMain.hpp"

#include "System.HelpIntfs.hpp"
#include "System.SysUtils.hpp"
#include "Vcl.Dialogs.hpp"
#include "Vcl.VarnelHelpViewer.hpp"

#include <cmath>

namespace PellbrookMain {

using System::Ref;
using System::String;
using System::HelpIntfs::GetHelpSystem;
using System::HelpIntfs::IHelpSystem;
using System::SysUtils::ExtractFilePath;
using System::SysUtils::PathDelim;
using Vcl::Controls::TControl;
using Vcl::Forms::Application;
using Vcl::StdCtrls::TButton;
using Vcl::StdCtrls::TCheckBox;
using Vcl::StdCtrls::TEdit;
using Vcl::StdCtrls::TLabel;
using Vcl::VarnelHelpViewer::HelpViewer;
using namespace Vcl::Dialogs;

// Handed to CreateForm by main. The tests construct windows of their own and leave this pointer
// alone.
TFrmHelpViewerMain* FrmHelpViewerMain = nullptr;

namespace {

// The window owns the control.
template <class T>
T* Place(TControl* Owner, const String& Name, int Left, int Top, int Width, int Height, const String& Text)
{
    auto* control = new T(Owner);
    // The tests find controls by this name and compare it in the tab order check, so a renamed
    // control breaks them.
    control->SetName(Name);
    control->SetBounds(Left, Top, Width, Height);
    control->SetText(Text);
    return control;
}

}  // namespace

TFrmHelpViewerMain::TFrmHelpViewerMain()
{
    SetName(u"FrmHelpViewerMain");
    SetCaption(u"Varnel Help Demo - https://www.varnel.example/");
    SetClientSize(484, 560);
    // Context 1000 is what F1 falls back to for Edit2 and for the buttons and check boxes, which
    // set no context or keyword of their own.
    SetHelpContext(1000);
    SetFont(u"Segoe UI", -12);

    Label1 = Place<TLabel>(this, u"Label1", 24, 296, 433, 66,
                           u"The edit controls below all have different HelpContext and HelpKeyword  properties. "
                           u"To display context-sensitive help, place the caret in any of these controls and "
                           u"press [F1].");
    Label1->SetWordWrap(true);
    Label2 = Place<TLabel>(this, u"Label2", 24, 24, 433, 73,
                           u"Varnel Help Demo to demonstrate the feature set of the Varnel help format. Check the "
                           u"source code of this unit, in particular the TForm.OnCreate event, where the global "
                           u"settings for the Varnel viewer and the help file are specified.");
    Label2->SetWordWrap(true);
    Edit1 = Place<TEdit>(this, u"Edit1", 24, 374, 433, 23, u"HelpContext = 1001");
    Edit1->SetHelpContext(1001);
    Edit2 = Place<TEdit>(this, u"Edit2", 24, 403, 433, 23, u"HelpContext = 0, fallback to TForm HelpContext");
    Edit2->SetHelpContext(0);
    btnShowTOC = Place<TButton>(this, u"btnShowTOC", 24, 142, 209, 25, u"Show Table of Contents");
    btnShowTOC->SetOnClick([this](System::TObject* Sender) { btnShowTOCClick(Sender); });
    btnShowHelpContext = Place<TButton>(this, u"btnShowHelpContext", 248, 142, 209, 25, u"Show HelpContext (manual)");
    btnShowHelpContext->SetOnClick([this](System::TObject* Sender) { btnShowHelpContextClick(Sender); });
    btnShowTopic = Place<TButton>(this, u"btnShowTopic", 24, 173, 209, 25, u"Show Topic (manual)");
    btnShowTopic->SetOnClick([this](System::TObject* Sender) { btnShowTopicClick(Sender); });
    btnIsHelpShowing = Place<TButton>(this, u"btnIsHelpShowing", 248, 173, 209, 25, u"Test if Help is Showing");
    btnIsHelpShowing->SetOnClick([this](System::TObject* Sender) { btnIsHelpShowingClick(Sender); });
    Edit3 = Place<TEdit>(this, u"Edit3", 24, 432, 433, 23, u"HelpKeyword = \"topic2\"");
    Edit3->SetHelpKeyword(u"topic2");
    Edit4 = Place<TEdit>(this, u"Edit4", 24, 459, 433, 23, u"HelpKeyword = \"topic1#anchor1\"");
    // The part from "#" on lands behind ".html": the viewer is asked for
    // index.html?topic1.html#anchor1.
    Edit4->SetHelpKeyword(u"topic1#anchor1");
    cbDefPos = Place<TCheckBox>(this, u"cbDefPos", 24, 216, 337, 17, u"Position help window next to this window");
    cbDefPos->SetOnClick([this](System::TObject* Sender) { cbDefPosClick(Sender); });
    cbDefStayontop = Place<TCheckBox>(this, u"cbDefStayontop", 24, 239, 337, 17, u"Make help window stay on top");
    // Starts disabled to match the unticked cbDefPos; cbDefPosClick enables it later.
    cbDefStayontop->SetEnabled(false);

    // Edit1 and Edit2 are created before the buttons, so positions are assigned explicitly, from 0
    // for btnShowTOC to 9 for Edit4.
    TControl* const tabOrder[] = {
        btnShowTOC, btnShowHelpContext, btnShowTopic, btnIsHelpShowing, cbDefPos, cbDefStayontop, Edit1, Edit2, Edit3,
        Edit4};
    for (std::size_t i = 0; i < std::size(tabOrder); ++i)
        tabOrder[i]->SetTabOrder(static_cast<int>(i));
    SetActiveControl(btnShowTOC);

    // Comes last because the hook that FormCreate installs reads the two check boxes.
    Vcl::Forms::RunHandler([this] { FormCreate(this); });
}

void TFrmHelpViewerMain::FormCreate(System::TObject* /*Sender*/)
{
    // The hook captures this window, so it can serve only while the window lives. A window created
    // later installs its own.
    Application->SetOnHelp(
        [this](Word Command, NativeInt Data, bool& CallHelp) { return AppOnHelp(Command, Data, CallHelp); });
    const String Dir = ExtractFilePath(Application->ExeName());
    // The platform's own delimiter: "/" here, "\\" on Windows.
    Application->SetHelpFile(Dir + u"help" + PathDelim + u"Varnel-Kodo-Help.varnel");
    // In the URL syntax the first %s takes the topic and the second the anchor, which may be
    // empty: topic3 gives index.html?topic3.html.
    HelpViewer->SetViewerApp(Dir + u"Redist" + PathDelim + u"Brivex.exe");
    HelpViewer->SetUrlSyntax(u"index.html?%s.html%s");
}

// Ignores which command was asked for and leaves CallHelp as it was; its work is to refresh the
// placement, and the request then goes on with it.
bool TFrmHelpViewerMain::AppOnHelp(Word /*Command*/, NativeInt /*Data*/, bool& /*CallHelp*/)
{
    System::Types::TRect Frame;
    // The frame is asked for only when the box is ticked. A frame at 100,50 sized 500 by 600 puts
    // the help window at 600,50 with a size of 800 by 600.
    if (cbDefPos->Checked() && FrameOnDesktop(Frame)) {
        // The outer frame, so that the help window lies against the main
        // window's visible edge rather than overlapping its border.
        HelpViewer->SetDefWindowPos({Frame.Right, Frame.Top});
        // The help window is 1.6 times as wide as this one, rounded to the nearest pixel: 501
        // gives 801.6 and so 802.
        HelpViewer->SetDefWindowSize({static_cast<System::Integer>(std::lround(Frame.Width() * 1.6)), Frame.Height()});
        HelpViewer->SetDefStayOnTop(cbDefStayontop->Checked());
    } else {
        // A position this window cannot know is never sent: no placement at all.
        HelpViewer->SetDefWindowPos({0, 0});
        // HelpViewer keeps these values between requests, so without the reset a request made
        // after unticking the box would still carry the old placement.
        HelpViewer->SetDefWindowSize({0, 0});
        HelpViewer->SetDefStayOnTop(false);
    }
    return true;
}

void TFrmHelpViewerMain::btnShowTOCClick(System::TObject* /*Sender*/)
{
    Application->HelpCommand(Vcl::Forms::HELP_CONTENTS, 0);
}

void TFrmHelpViewerMain::btnShowHelpContextClick(System::TObject* /*Sender*/)
{
    Application->HelpCommand(Vcl::Forms::HELP_CONTEXT, 1001);
}

void TFrmHelpViewerMain::btnShowTopicClick(System::TObject* /*Sender*/)
{
    // Does nothing if no help system is available. This path does not run AppOnHelp, so ticking or
    // unticking the boxes has no effect here until another request has gone through Application.
    Ref<IHelpSystem> HelpSystem;
    if (GetHelpSystem(HelpSystem))
        HelpSystem->ShowTopicHelp(u"topic3", Application->HelpFile());
}

void TFrmHelpViewerMain::btnIsHelpShowingClick(System::TObject* /*Sender*/)
{
    if (!HelpViewer->IsShowingHelp(Application->HelpFile())) {
        ShowMessage(u"Help window is currently not showing");
        return;
    }
    // OK is the default and also the answer to Escape, so help is closed only when Close is
    // chosen.
    const auto Answer = MessageDlg(u"Help window is showing. Click on the \"Close\" button to close it manually.",
                                   TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbClose}, 0,
                                   TMsgDlgBtn::mbOK);
    // Quitting sends a close request for every help file opened so far, not just for the demo's
    // own.
    if (Answer == TModalResult::mrClose)
        Application->HelpCommand(Vcl::Forms::HELP_QUIT, 0);
}

void TFrmHelpViewerMain::cbDefPosClick(System::TObject* /*Sender*/)
{
    // Staying on top is sent only as part of a placement, so the box follows cbDefPos. Clearing
    // the tick as well keeps an old choice from returning when cbDefPos is ticked again.
    cbDefStayontop->SetEnabled(cbDefPos->Checked());
    if (!cbDefStayontop->Enabled())
        cbDefStayontop->SetChecked(false);
}

}  // namespace PellbrookMain
