// The help properties every control carries, and the search that F1 makes for
// the control whose help is wanted.
#pragma once

#include "System.HelpIntfs.hpp"
#include "System.hpp"

#include <functional>

class QObject;
class QWidget;

namespace Vcl::Controls {

using System::String;
using System::HelpIntfs::THelpContext;

enum class THelpType { htKeyword, htContext };

// Mixed into every control class. Setting a context or a keyword also sets the
// help type, as the designer of the original framework does.
class TControlHelp {
public:
    THelpType HelpType() const { return FHelpType; }
    void SetHelpType(THelpType value) { FHelpType = value; }
    THelpContext HelpContext() const { return FHelpContext; }
    void SetHelpContext(THelpContext value);
    const String& HelpKeyword() const { return FHelpKeyword; }
    void SetHelpKeyword(const String& value);

    // True when F1 on this control shows help of its own instead of its parent's.
    bool HasOwnHelp() const;

protected:
    TControlHelp() = default;
    virtual ~TControlHelp() = default;

private:
    THelpType FHelpType = THelpType::htContext;
    THelpContext FHelpContext = 0;
    String FHelpKeyword;
};

// The control whose help F1 shows while `focused` has the focus: `focused`
// itself or the nearest of its parents within its window with help of its own;
// none when no such control exists.
TControlHelp* FindHelpControl(QWidget* focused);

using TNotifyEvent = std::function<void(QObject* Sender)>;

}  // namespace Vcl::Controls
