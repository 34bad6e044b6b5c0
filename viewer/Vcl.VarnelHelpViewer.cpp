#include "Vcl.VarnelHelpViewer.hpp"

#include "System.Presence.hpp"
#include "System.Process.hpp"
#include "System.SysUtils.hpp"

#include <algorithm>

namespace Vcl::VarnelHelpViewer {

using System::Ref;
using System::Classes::TDuplicates;
using System::Classes::TStringList;
using System::HelpIntfs::EHelpSystemException;
using System::HelpIntfs::HELP_CONTENTS;
using System::HelpIntfs::HELP_CONTEXT;
using System::HelpIntfs::HELP_FINDER;
using System::HelpIntfs::HELP_HELPONHELP;
using System::HelpIntfs::HELP_QUIT;
using System::HelpIntfs::IExtendedHelpViewer;
using System::SysUtils::Format;

TVarnelHelpViewer* HelpViewer = nullptr;
Ref<IExtendedHelpViewer> HelpViewerIntf;

namespace {

// Localizable texts of this module.
const String hNoViewer = u"Unable to locate help viewer \"%s\"";
const String hViewerNotStarted = u"Unable to start help viewer \"%s\": %s";
const String hBadUrlSyntax = u"Invalid page address template \"%s\": use %%s for the topic and the anchor, at most "
                             u"twice, and %%%% for a percent sign";

const String ViewerName = u"VarnelHelpViewer";
const String DefaultViewerApp = u"Brivex.exe";
const String DefaultUrlSyntax = u"index.html?%s.html%s";

constexpr Integer HH_HELP_CONTEXT = 15;
constexpr Integer HH_CLOSE_ALL = 18;

bool IsRequested(TPoint p) { return p.X != 0 || p.Y != 0; }

// Fills the page-address template with at most two strings; anything else in
// it is the application's mistake, reported with the template.
String FillUrlSyntax(const String& urlSyntax, const String& topic, const String& anchor)
{
    try {
        return Format(urlSyntax, {topic, anchor});
    } catch (const System::SysUtils::EConvertError&) {
        throw EHelpSystemException(Format(hBadUrlSyntax, {urlSyntax}));
    }
}

}  // namespace

TVarnelHelpViewer::TVarnelHelpViewer()
{
    HelpViewerIntf = this;
    FViewerID = 0;
    FInitialized = false;
    FViewerApp = DefaultViewerApp;
    FUrlSyntax = DefaultUrlSyntax;
    FDefWindowPos = {0, 0};
    FDefWindowSize = {0, 0};
    FDefStayOnTop = false;
    FHelpFilesOpened = std::make_unique<TStringList>();
    FHelpFilesOpened->SetSorted(true);
    FHelpFilesOpened->SetDuplicates(TDuplicates::dupIgnore);
}

TVarnelHelpViewer::~TVarnelHelpViewer()
{
    FHelpFilesOpened.reset();
    HelpViewer = nullptr;
}

String TVarnelHelpViewer::GetHelpFile(const String& Name)
{
    if (!Name.empty())
        return Name;
    if (FHelpManager)
        return FHelpManager->GetHelpFile();
    return {};
}

void TVarnelHelpViewer::EnsureInitialized()
{
    if (FInitialized)
        return;
    if (System::SysUtils::FileExists(FViewerApp)) {
        FInitialized = true;
        return;
    }
    throw EHelpSystemException(Format(hNoViewer, {FViewerApp}));
}

bool TVarnelHelpViewer::CallVarnelHelp(const String& HelpFileName, const String& HelpString, THelpContext HelpContext,
                                       bool HelpClose)
{
    EnsureInitialized();
    const String file = GetHelpFile(HelpFileName);
    if (file.empty())
        return false;

    String placement;
    if (IsRequested(FDefWindowPos)) {
        placement = Format(u" /defpos:%d,%d", {FDefWindowPos.X, FDefWindowPos.Y});
        if (IsRequested(FDefWindowSize)) {
            placement += Format(u",%d,%d", {FDefWindowSize.X, FDefWindowSize.Y});
            if (FDefStayOnTop)
                placement += u",stayontop";
        }
    }

    String parameters;
    if (HelpClose) {
        parameters = Format(u"\"%s\" close", {file});
    } else if (HelpContext != 0) {
        parameters = Format(u"\"%s\" %d%s", {file, HelpContext, placement});
    } else {
        parameters = Format(u"\"%s\"", {file});
        if (!HelpString.empty())
            parameters += Format(u" \"%s\"", {HelpString});
        parameters += placement;
    }

    // A start that failed is reported rather than recorded: the list would
    // otherwise claim a file that no viewer got.
    System::Process::TRunning running;
    if (const auto reason = System::Process::StartProgram(FViewerApp, parameters, &running))
        throw EHelpSystemException(Format(hViewerNotStarted, {FViewerApp, *reason}));
    std::erase_if(FShowsStarting, [](const TShowStarting& show) { return !show.Running(); });
    if (!HelpClose && running)
        FShowsStarting.push_back({file, std::move(running)});

    if (HelpClose) {
        if (const int index = FHelpFilesOpened->IndexOf(file); index >= 0) {
            FHelpFilesOpened->Delete(index);
            return true;
        }
    }
    FHelpFilesOpened->Add(file);
    return true;
}

bool TVarnelHelpViewer::IsShowingHelp(const String& HelpFileName)
{
    if (GetHelpFile(HelpFileName).empty())
        return false;
    return System::Presence::Exists(System::SysUtils::ExtractFileName(FViewerApp));
}

bool TVarnelHelpViewer::IsStarting(const String& file) const
{
    const int entry = FHelpFilesOpened->IndexOf(file);
    return std::any_of(FShowsStarting.begin(), FShowsStarting.end(), [&](const TShowStarting& show) {
        return FHelpFilesOpened->IndexOf(show.File) == entry && show.Running();
    });
}

void TVarnelHelpViewer::SoftShutDown()
{
    if (!FInitialized)
        return;
    for (int i = FHelpFilesOpened->Count() - 1; i >= 0; --i) {
        // A copy: the close request removes the entry it was made from.
        const String file = (*FHelpFilesOpened)[i];
        // A viewer program started for the file and still running may not
        // hold its presence yet, and would show help after the close that
        // the probe alone would not send.
        if (IsShowingHelp(file) || IsStarting(file))
            CallVarnelHelp(file, u"", 0, true);
    }
}

void TVarnelHelpViewer::ShutDown()
{
    SoftShutDown();
    FInitialized = false;
    if (FHelpManager)
        FHelpManager = nullptr;
}

void TVarnelHelpViewer::InternalShutDown()
{
    SoftShutDown();
    if (FHelpManager) {
        FHelpManager->Release(FViewerID);
        FHelpManager = nullptr;
    }
}

String TVarnelHelpViewer::GetViewerName() { return ViewerName; }

Integer TVarnelHelpViewer::UnderstandsKeyword(const String&) { return 1; }

std::unique_ptr<TStringList> TVarnelHelpViewer::GetHelpStrings(const String&)
{
    return std::make_unique<TStringList>();
}

bool TVarnelHelpViewer::CanShowTableOfContents() { return true; }

void TVarnelHelpViewer::ShowTableOfContents()
{
    EnsureInitialized();
    CallVarnelHelp(u"", u"", 0, false);
}

void TVarnelHelpViewer::ShowHelp(const String& HelpString) { DisplayTopic(HelpString); }

void TVarnelHelpViewer::NotifyID(const Integer ViewerID) { FViewerID = ViewerID; }

bool TVarnelHelpViewer::UnderstandsTopic(const String&) { return !GetHelpFile(u"").empty(); }

void TVarnelHelpViewer::DisplayTopic(const String& Topic)
{
    const auto hash = Topic.find(u'#');
    if (hash == String::npos)
        DisplayTopic(Topic, u"");
    else
        DisplayTopic(Topic.substr(0, hash), Topic.substr(hash));
}

void TVarnelHelpViewer::DisplayTopic(const String& Topic, const String& Anchor)
{
    const String anchor = !Anchor.empty() && Anchor[0] != u'#' ? u"#" + Anchor : Anchor;
    CallVarnelHelp(u"", FillUrlSyntax(FUrlSyntax, Topic, anchor), 0, false);
}

bool TVarnelHelpViewer::UnderstandsContext(const THelpContext, const String&) { return !GetHelpFile(u"").empty(); }

void TVarnelHelpViewer::DisplayHelpByContext(const THelpContext ContextID, const String& HelpFileName)
{
    CallVarnelHelp(HelpFileName, u"", ContextID, false);
}

bool TVarnelHelpViewer::CallWinHelp(NativeUInt, const String& HelpFileName, Word Command, NativeUInt Data)
{
    switch (Command) {
    case HELP_CONTEXT:
        return CallVarnelHelp(HelpFileName, u"", static_cast<THelpContext>(Data), false);
    case HELP_QUIT:
        return CallVarnelHelp(HelpFileName, u"", 0, true);
    case HELP_CONTENTS:
    case HELP_HELPONHELP:
    case HELP_FINDER:
        return CallVarnelHelp(HelpFileName, u"", 0, false);
    default:
        return false;
    }
}

HWND TVarnelHelpViewer::CallHtmlHelp(HWND, const String& HelpFileName, Integer Command, NativeUInt Data)
{
    switch (Command) {
    case HH_HELP_CONTEXT:
        DisplayHelpByContext(static_cast<THelpContext>(Data), HelpFileName);
        break;
    case HH_CLOSE_ALL:
        SoftShutDown();
        break;
    default:
        ShowTableOfContents();
        break;
    }
    return 0;
}

}  // namespace Vcl::VarnelHelpViewer

namespace Vcl::VarnelHelpViewer {

namespace {

// The module's start-up and finalization. Being defined after the globals
// above, it is destroyed before them; the help system, created on first use
// inside its constructor, is destroyed after it.
class TVarnelHelpViewerModule {
public:
    TVarnelHelpViewerModule()
    {
        HelpViewer = new TVarnelHelpViewer;
        HelpViewer->SetHelpManager(nullptr);
        System::Ref<System::HelpIntfs::IHelpManager> manager;
        System::HelpIntfs::RegisterViewer(HelpViewerIntf, manager);
        HelpViewer->SetHelpManager(manager);
    }

    ~TVarnelHelpViewerModule()
    {
        // An exception leaving a static destructor ends the program; at this
        // point there is nobody left to show a failure to, so it is dropped.
        try {
            if (HelpViewer && HelpViewer->HelpManager())
                HelpViewer->InternalShutDown();
        } catch (...) {
            LeaveHelpSystem();
        }
        HelpViewerIntf = nullptr;
    }

    TVarnelHelpViewerModule(const TVarnelHelpViewerModule&) = delete;
    TVarnelHelpViewerModule& operator=(const TVarnelHelpViewerModule&) = delete;

private:
    // A close request that failed stopped the shutdown before the help system
    // let go of the viewer; let go now, or the help system would shut the
    // viewer down a second time at its own end.
    static void LeaveHelpSystem() noexcept
    {
        try {
            if (HelpViewer && HelpViewer->HelpManager()) {
                HelpViewer->HelpManager()->Release(HelpViewer->ViewerID());
                HelpViewer->SetHelpManager(nullptr);
            }
        } catch (...) {
        }
    }
};

const TVarnelHelpViewerModule Module;

}  // namespace

}  // namespace Vcl::VarnelHelpViewer
