// The one way the viewer writes to standard error, in its start and in the
// running instance (whose window module routes the toolkit's messages and its
// own logging categories here). Nobody may be reading that pipe: a line that
// would have to wait for a reader is dropped, so that a full pipe never stops
// the windows, nor a start that the requester does not read; and one whose
// reader has gone is lost, without the signal that would end the program.
#pragma once

#include <string_view>

namespace Brivex {

// Writes "program: message" and a newline, the message bounded by BoundedText.
// Never raises: a line that cannot be made is dropped too.
void WriteErrorLine(std::string_view program, std::string_view message) noexcept;

}  // namespace Brivex
