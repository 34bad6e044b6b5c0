// Whether a process can show windows on the display it chose. The toolkit ends
// the process outright when it cannot reach its display; asking first lets the
// viewer say which display it could not reach, and end as on any other error.
// No Qt.
#pragma once

#include "Desktop.WindowSystem.hpp"

#include <string>

namespace Desktop::Connection {

// Why windows cannot be shown on `display` now, naming it: the X server does
// not answer (or its name cannot be read), or the compositor's socket takes
// no connection. Empty when they can, and for platforms the user chose by
// name, which the toolkit checks itself.
std::string Unreachable(const Desktop::WindowSystem::TDisplay& display);

}  // namespace Desktop::Connection
