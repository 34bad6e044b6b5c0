// The help properties, the same on every window system.
#include "Vcl.Controls.hpp"

namespace Vcl::Controls {

void TControlHelp::SetHelpContext(THelpContext value)
{
    FHelpContext = value;
    FHelpType = THelpType::htContext;
}

void TControlHelp::SetHelpKeyword(const String& value)
{
    FHelpKeyword = value;
    FHelpType = THelpType::htKeyword;
}

bool TControlHelp::HasOwnHelp() const
{
    return FHelpType == THelpType::htContext ? FHelpContext != 0 : !FHelpKeyword.empty();
}

}  // namespace Vcl::Controls
