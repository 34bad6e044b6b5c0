// Names from outside (file and folder names, entry names, page addresses,
// manifest keys) as messages quote them: whatever they hold, a message stays
// one line of text and says the name unmistakably.
#pragma once

#include <string>
#include <string_view>

namespace Varnel::Messages {

// The name in double quotes, with a double quote, a control character and a
// byte that is not UTF-8 written as an escape: \", \n, \t, \r, \xHH (a byte or
// a control character), \u0085 (a control character beyond ASCII). A
// backslash stays as written: names that hold one are rare, and doubling it
// would misquote them.
std::string Quoted(std::string_view name);

// The same without the quotes, and a double quote as written, where a name
// stands alone: the file of "file:line: error: ...".
std::string Printable(std::string_view name);

}  // namespace Varnel::Messages
