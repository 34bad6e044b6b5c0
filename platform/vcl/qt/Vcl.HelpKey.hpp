// F1 help: the key goes to the focused control and becomes a help request for
// that control or the nearest of its parents with help of its own.
#pragma once

#include <QObject>

#include <memory>

class QWidget;

namespace Vcl::Controls {

class TControlHelp;

// The control whose help F1 shows while `focused` has the focus: `focused`
// itself or the nearest of its parents within its window with help of its own;
// none when no such control exists.
TControlHelp* FindHelpControl(QWidget* focused);

}  // namespace Vcl::Controls

namespace Vcl::Forms {

// An application-wide event filter that turns F1 into help requests.
std::unique_ptr<QObject> CreateHelpKeyFilter();

}  // namespace Vcl::Forms
