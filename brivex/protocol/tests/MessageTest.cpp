// Filling in a message's pattern, as the start does in English and from a
// translated pattern.
#include "Message.hpp"

#include <gtest/gtest.h>

namespace Brivex {
namespace {

TEST(FilledIn, ReplacesEachNumberOnceWithWhatFillsItIn)
{
    const struct {
        const char* Name;
        const char* Pattern;
        std::vector<std::string> Arguments;
        const char* Expected;
    } cases[] = {
        {"in order", "%1 of %2", {"a", "b"}, "a of b"},
        {"out of order, twice", "%2 %1 %2", {"a", "b"}, "b a b"},
        {"a number inside an argument stays", "file %1: %2", {"/tmp/%2", "gone"}, "file /tmp/%2: gone"},
        {"a number without an argument stays", "%1 %3", {"a"}, "a %3"},
        {"other percent signs stay", "100% of %1%", {"x"}, "100% of x%"},
        {"a trailing percent sign", "%1 %", {"x"}, "x %"},
        {"%0 is no number of ours", "%0", {"x"}, "%0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FilledIn(c.Pattern, c.Arguments), c.Expected);
    }
}

}  // namespace
}  // namespace Brivex
