#include "NotesHelp.hpp"

#include "System.HelpIntfs.hpp"

namespace NotesHelp {

void ShowContents(const std::string& path)
{
    System::Ref<System::HelpIntfs::IHelpSystem> helpSystem;
    if (!System::HelpIntfs::GetHelpSystem(helpSystem))
        return;
    // The old-style contents command makes the file the help system's current
    // one first; with no viewer registered it raises EHelpSystemException.
    helpSystem->Hook(0, System::SysUtils::Utf16(path), System::HelpIntfs::HELP_CONTENTS, 0);
}

}  // namespace NotesHelp
