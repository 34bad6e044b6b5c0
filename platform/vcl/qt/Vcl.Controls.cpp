#include "Vcl.Controls.hpp"

#include <QWidget>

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

TControlHelp* FindHelpControl(QWidget* focused)
{
    for (QWidget* control = focused; control; control = control->parentWidget()) {
        if (auto* help = dynamic_cast<TControlHelp*>(control); help && help->HasOwnHelp())
            return help;
        if (control->isWindow())
            break;
    }
    return nullptr;
}

}  // namespace Vcl::Controls
