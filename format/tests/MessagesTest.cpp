// Names from outside as messages quote them: one line, unmistakable.
#include "Varnel.Messages.hpp"

#include <gtest/gtest.h>

namespace Varnel::Messages {
namespace {

TEST(Messages, QuoteAnyNameOnOneLine)
{
    const struct {
        const char* Name;
        // A std::string keeps the NUL byte of one case, given with its length of 5; a C string
        // would end there.
        std::string Text, Quoted, Printable;
    } cases[] = {
        {"plain", "help/a b.html", "\"help/a b.html\"", "help/a b.html"},
        {"beyond ASCII", "Hülfe/日本.html", "\"Hülfe/日本.html\"", "Hülfe/日本.html"},
        {"line ends and tabs", "a\nb\r\tc", "\"a\\nb\\r\\tc\"", "a\\nb\\r\\tc"},
        {"other control characters", std::string("a\0b\x1b\x7f", 5), "\"a\\x00b\\x1B\\x7F\"", "a\\x00b\\x1B\\x7F"},
        {"a control character beyond ASCII", "a\xc2\x85z", "\"a\\u0085z\"", "a\\u0085z"},
        {"bytes that are not UTF-8", "a\xff\xe2\x82z", "\"a\\xFF\\xE2\\x82z\"", "a\\xFF\\xE2\\x82z"},
        {"a double quote", "say \"x\"", "\"say \\\"x\\\"\"", "say \"x\""},
        {"a backslash as written", "a\\n.html", "\"a\\n.html\"", "a\\n.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Quoted(c.Text), c.Quoted);
        // Without surrounding quotes, an inner double quote needs no escape. A backslash stays
        // single in both forms, so the escapes cannot be reversed reliably.
        EXPECT_EQ(Printable(c.Text), c.Printable);
    }
}

}  // namespace
}  // namespace Varnel::Messages
