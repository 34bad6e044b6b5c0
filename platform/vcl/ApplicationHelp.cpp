// The application's part in help requests, the same on every window system:
// the hook first, then the help system.
#include "Vcl.Forms.hpp"

namespace Vcl::Forms {

using System::Ref;
using System::HelpIntfs::GetHelpSystem;
using System::HelpIntfs::IHelpSystem;

// CallHelp starts true, so the help system has its turn unless the hook sets it to false. Without
// a hook the result is false.
bool TApplication::DoOnHelp(Word Command, NativeInt Data, bool& CallHelp)
{
    CallHelp = true;
    return FOnHelp ? FOnHelp(Command, Data, CallHelp) : false;
}

// Null, which leaves the caller with the hook's own result, when the hook declined, no help file
// is set or there is no help system.
Ref<IHelpSystem> TApplication::HelpSystemAfterHook(bool CallHelp) const
{
    Ref<IHelpSystem> HelpSystem;
    if (!CallHelp || FHelpFile.empty() || !GetHelpSystem(HelpSystem))
        return nullptr;
    return HelpSystem;
}

bool TApplication::HelpCommand(Word Command, NativeInt Data)
{
    bool CallHelp;
    const bool Result = DoOnHelp(Command, Data, CallHelp);
    const auto HelpSystem = HelpSystemAfterHook(CallHelp);
    return HelpSystem ? HelpSystem->Hook(0, FHelpFile, Command, Data) : Result;
}

bool TApplication::HelpContext(THelpContext Context)
{
    bool CallHelp;
    const bool Result = DoOnHelp(HELP_CONTEXT, Context, CallHelp);
    const auto HelpSystem = HelpSystemAfterHook(CallHelp);
    if (!HelpSystem)
        return Result;
    // Throws when no viewer understands the context, so true means that one did.
    HelpSystem->ShowContextHelp(Context, FHelpFile);
    return true;
}

bool TApplication::HelpKeyword(const String& Keyword)
{
    bool CallHelp;
    // The hook gets the address of the caller's text as a number; it is valid only while Keyword
    // lives, so a hook that keeps the text must copy it.
    const bool Result = DoOnHelp(HELP_COMMAND, reinterpret_cast<NativeInt>(Keyword.c_str()), CallHelp);
    const auto HelpSystem = HelpSystemAfterHook(CallHelp);
    if (!HelpSystem)
        return Result;
    HelpSystem->ShowHelp(Keyword, FHelpFile);
    return true;
}

}  // namespace Vcl::Forms
