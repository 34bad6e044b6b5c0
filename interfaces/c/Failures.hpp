// What a call of the C interface failed with: its status and the words the
// caller can show. Every entry point ends its failures here, so that nothing
// thrown leaves the library.
#pragma once

#include "varnel-help.h"

#include "System.hpp"

namespace VarnelHelpC {

using System::String;

// A call refused before it reached the bridge: a null or malformed argument,
// or nothing to show.
struct ERefused {
    varnel_help_status Status;
    String Message;
};

struct TFailure {
    varnel_help_status Status;
    String Message;
};

// The failure being handled, in a catch block: a refusal as it stands, the
// bridge's exceptions by what they say, running out of memory, or anything
// else with its text. `viewerProgram` is the path the request started.
TFailure CurrentFailure(const String& viewerProgram);

// Refusals of an argument named as the header names it.
ERefused NullArgument(const char16_t* name);
ERefused NotUtf8(const char16_t* name);
ERefused NoHelpFile();

// The message of a null handle, in UTF-8, for as long as the library is loaded.
const char* NullHandleMessage() noexcept;
// What a call says when even its message could not be kept.
const char* NoMemoryMessage() noexcept;

}  // namespace VarnelHelpC
