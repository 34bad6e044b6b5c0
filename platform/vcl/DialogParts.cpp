// A box's caption names its type in the user's language, on every window
// system alike; each half says how its words are translated.
#include "DialogParts.hpp"

#include "Vcl.Forms.hpp"

namespace Vcl::Dialogs {

String CaptionOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning:
        return Translated("Vcl::Dialogs", "Warning");
    case TMsgDlgType::mtError:
        return Translated("Vcl::Dialogs", "Error");
    case TMsgDlgType::mtInformation:
        return Translated("Vcl::Dialogs", "Information");
    case TMsgDlgType::mtConfirmation:
        return Translated("Vcl::Dialogs", "Confirm");
    case TMsgDlgType::mtCustom:
        break;
    }
    return Vcl::Forms::Application->Title();
}

}  // namespace Vcl::Dialogs
