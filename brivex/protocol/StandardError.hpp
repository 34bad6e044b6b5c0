// Lines on standard error from the running viewer. Nobody may be reading that
// pipe: a line that would have to wait for a reader is dropped, so that a full
// pipe never stops the windows.
#pragma once

#include <string_view>

namespace Brivex {

// Writes "program: message" and a newline, the message bounded by BoundedText.
void WriteErrorLine(std::string_view program, std::string_view message);

}  // namespace Brivex
