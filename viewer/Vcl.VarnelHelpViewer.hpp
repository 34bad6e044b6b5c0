// The Varnel help viewer bridge: a viewer of the help system that shows help by
// starting the Varnel viewer program with one command line per request.
#pragma once

#include "System.Classes.hpp"
#include "System.HelpIntfs.hpp"
#include "System.Types.hpp"
#include "System.hpp"

#include <functional>
#include <memory>
#include <vector>

namespace Vcl::VarnelHelpViewer {

using System::Integer;
using System::NativeUInt;
using System::String;
using System::Word;
using System::HelpIntfs::THelpContext;
using System::Types::TPoint;

using HWND = NativeUInt;

class TVarnelHelpViewer : public System::TInterfacedObject, public System::HelpIntfs::IExtendedHelpViewer {
public:
    TVarnelHelpViewer();

    // ICustomHelpViewer
    String GetViewerName() override;
    Integer UnderstandsKeyword(const String& HelpString) override;
    std::unique_ptr<System::Classes::TStringList> GetHelpStrings(const String& HelpString) override;
    bool CanShowTableOfContents() override;
    void ShowTableOfContents() override;
    void ShowHelp(const String& HelpString) override;
    void NotifyID(const Integer ViewerID) override;
    void SoftShutDown() override;
    void ShutDown() override;
    // IExtendedHelpViewer
    bool UnderstandsTopic(const String& Topic) override;
    void DisplayTopic(const String& Topic) override;
    bool UnderstandsContext(const THelpContext ContextID, const String& HelpFileName) override;
    void DisplayHelpByContext(const THelpContext ContextID, const String& HelpFileName) override;

    void DisplayTopic(const String& Topic, const String& Anchor);
    bool CallWinHelp(NativeUInt Handle, const String& HelpFileName, Word Command, NativeUInt Data);
    HWND CallHtmlHelp(HWND Handle, const String& HelpFileName, Integer Command, NativeUInt Data);
    bool IsShowingHelp(const String& HelpFileName);
    void InternalShutDown();
    String GetHelpFile(const String& Name);
    bool CallVarnelHelp(const String& HelpFileName, const String& HelpString, THelpContext HelpContext, bool HelpClose);

    Integer ViewerID() const { return FViewerID; }
    const System::Ref<System::HelpIntfs::IHelpManager>& HelpManager() const { return FHelpManager; }
    void SetHelpManager(const System::Ref<System::HelpIntfs::IHelpManager>& value) { FHelpManager = value; }
    const String& ViewerApp() const { return FViewerApp; }
    void SetViewerApp(const String& value) { FViewerApp = value; }
    const String& UrlSyntax() const { return FUrlSyntax; }
    void SetUrlSyntax(const String& value) { FUrlSyntax = value; }
    TPoint DefWindowPos() const { return FDefWindowPos; }
    void SetDefWindowPos(TPoint value) { FDefWindowPos = value; }
    TPoint DefWindowSize() const { return FDefWindowSize; }
    void SetDefWindowSize(TPoint value) { FDefWindowSize = value; }
    bool DefStayOnTop() const { return FDefStayOnTop; }
    void SetDefStayOnTop(bool value) { FDefStayOnTop = value; }

    // The opened-files list, for looking at only.
    const System::Classes::TStringList& HelpFilesOpened() const { return *FHelpFilesOpened; }

protected:
    ~TVarnelHelpViewer() override;

private:
    // A show the bridge started whose viewer program still runs: until it
    // ends, help for that file may be about to show.
    struct TShowStarting {
        String File;
        std::function<bool()> Running;
    };

    void EnsureInitialized();
    bool IsStarting(const String& file) const;

    Integer FViewerID;
    bool FInitialized;
    System::Ref<System::HelpIntfs::IHelpManager> FHelpManager;
    String FViewerApp;
    std::unique_ptr<System::Classes::TStringList> FHelpFilesOpened;
    String FUrlSyntax;
    TPoint FDefWindowPos;
    TPoint FDefWindowSize;
    bool FDefStayOnTop;
    std::vector<TShowStarting> FShowsStarting;
};

// The one viewer object, for setting its properties; not an owner.
extern TVarnelHelpViewer* HelpViewer;
// Holds one reference to the viewer object from construction until the module ends.
extern System::Ref<System::HelpIntfs::IExtendedHelpViewer> HelpViewerIntf;

}  // namespace Vcl::VarnelHelpViewer
