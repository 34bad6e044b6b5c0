// The help system: the interfaces through which it reaches its viewers and they
// reach it, viewer registration, and the help system's own exception.
#pragma once

#include "System.Classes.hpp"
#include "System.SysUtils.hpp"
#include "System.hpp"

#include <memory>

namespace System::HelpIntfs {

using THelpContext = System::Integer;

// The old-style help command codes, as the help system's Hook and the
// applications and viewers that speak them use them.
constexpr Word HELP_CONTEXT = 1;
constexpr Word HELP_QUIT = 2;
constexpr Word HELP_CONTENTS = 3;
constexpr Word HELP_HELPONHELP = 4;
constexpr Word HELP_CONTEXTPOPUP = 8;
constexpr Word HELP_FINDER = 11;
// A keyword request; Data points at the keyword's characters.
constexpr Word HELP_COMMAND = 0x102;

class EHelpSystemException : public System::SysUtils::Exception {
public:
    using Exception::Exception;
};

// What a viewer may ask of the help system.
class IHelpManager : public virtual IInterface {
public:
    // The help file of the request being served.
    virtual String GetHelpFile() = 0;
    // Forgets the viewer with this identifier.
    virtual void Release(Integer ViewerID) = 0;
};

// The operations every viewer offers, in this order.
class ICustomHelpViewer : public virtual IInterface {
public:
    virtual String GetViewerName() = 0;
    virtual Integer UnderstandsKeyword(const String& HelpString) = 0;
    // A new list that the caller owns.
    virtual std::unique_ptr<System::Classes::TStringList> GetHelpStrings(const String& HelpString) = 0;
    virtual bool CanShowTableOfContents() = 0;
    virtual void ShowTableOfContents() = 0;
    virtual void ShowHelp(const String& HelpString) = 0;
    virtual void NotifyID(const Integer ViewerID) = 0;
    virtual void SoftShutDown() = 0;
    virtual void ShutDown() = 0;
};

// Topic and context requests, for viewers that also understand those.
class IExtendedHelpViewer : public ICustomHelpViewer {
public:
    virtual bool UnderstandsTopic(const String& Topic) = 0;
    virtual void DisplayTopic(const String& Topic) = 0;
    virtual bool UnderstandsContext(const THelpContext ContextID, const String& HelpFileName) = 0;
    virtual void DisplayHelpByContext(const THelpContext ContextID, const String& HelpFileName) = 0;
};

}  // namespace System::HelpIntfs

namespace System::HelpIntfs {

// The help system as the application reaches it.
class IHelpSystem : public virtual IInterface {
public:
    virtual void ShowHelp(const String& HelpKeyword, const String& HelpFileName) = 0;
    virtual void ShowContextHelp(const THelpContext ContextID, const String& HelpFileName) = 0;
    virtual void ShowTableOfContents() = 0;
    virtual void ShowTopicHelp(const String& Topic, const String& HelpFileName) = 0;
    // The old-style command codes behind the application's HelpCommand:
    // 1 and 8 a context request for Data, 2 a soft shutdown of every viewer,
    // 3 the table of contents; any other code does nothing and answers false.
    virtual bool Hook(NativeUInt Handle, const String& HelpFile, Word Command, NativeInt Data) = 0;
};

// The help system, created on first use; false when it cannot be had.
bool GetHelpSystem(Ref<IHelpSystem>& HelpSystem);

// Files `newViewer` with the help system (created on first use), calls its
// NotifyID with a fresh identifier and then hands back the manager.
Integer RegisterViewer(const Ref<ICustomHelpViewer>& newViewer, Ref<IHelpManager>& Manager);

}  // namespace System::HelpIntfs
