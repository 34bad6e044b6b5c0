/*
 * Puts arguments into a message's numbered pattern, and builds from that text the error's what().
 */
#include "Message.hpp"

namespace Brivex {

std::string FilledIn(std::string_view pattern, const std::vector<std::string>& arguments)
{
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            // One digit only: "%3" gives n = 2, and "%12" is "%1" followed by a plain "2".
            const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < arguments.size()) {
                text += arguments[n];
                ++i;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

// The base is initialized first, so `message` is read before it is moved from.
EMessageError::EMessageError(TMessage message)
    : std::runtime_error(FilledIn(message.Pattern, message.Arguments)), FMessage(std::move(message))
{
}

}  // namespace Brivex
