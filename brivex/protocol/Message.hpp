// A message for a person, kept as its pattern and what fills it in, so that
// the side that has the viewer's translations (the window module) can say it
// in the reader's language; the start, which has none of its own, says it in
// English.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Marks a pattern for the viewer's translation tool, under `context`: the
// pattern itself.
#define BRIVEX_TRANSLATABLE(context, pattern) pattern

namespace Brivex {

struct TMessage {
    // Both marked with BRIVEX_TRANSLATABLE; the pattern has %1 to %9 in it.
    const char* Context = "";
    const char* Pattern = "";
    std::vector<std::string> Arguments;
};

// `pattern` with %1 to %9 replaced by `arguments`, in one pass, so that a
// "%2" inside an argument (a path, say) stays as it is. A number without an
// argument, and any other '%', stay too.
std::string FilledIn(std::string_view pattern, const std::vector<std::string>& arguments);

// An error whose message can be said in the reader's language; what() is the
// English.
class EMessageError : public std::runtime_error {
public:
    explicit EMessageError(TMessage message);
    const TMessage& Message() const { return FMessage; }

private:
    TMessage FMessage;
};

}  // namespace Brivex
