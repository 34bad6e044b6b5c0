// F1 help: the key goes to the focused control and becomes a help request for
// that control or the nearest of its parents with help of its own.
#pragma once

#include <QObject>

#include <memory>

namespace Vcl::Forms {

// An application-wide event filter that turns F1 into help requests.
std::unique_ptr<QObject> CreateHelpKeyFilter();

}  // namespace Vcl::Forms
