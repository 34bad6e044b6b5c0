/*
 * Checks that text over a byte limit comes back cut, with the marker itself inside the limit and
 * no UTF-8 character split.
 */
#include "BoundedText.hpp"

#include <gtest/gtest.h>

namespace Brivex {
namespace {

TEST(BoundedText, CutsLongTextWithAMarkerAndNeverInsideACharacter)
{
    const struct {
        const char* Name;
        std::string Text;
        // The marker counts against this: for 100 bytes it is 27 long, so a limit of 40 keeps 13
        // of the text.
        std::size_t Limit;
        std::string Expected;
    } cases[] = {
        {"fits", "short", 5, "short"},
        {"ASCII", std::string(100, 'a'), 40, std::string(13, 'a') + "... (100 bytes in all, cut)"},
        // 34 bytes leave room for 8 of the text, which would split the first "ü".
        {"two-byte characters", "aaaaaaaüüüüüüüüüüüüüüü", 34, "aaaaaaa... (37 bytes in all, cut)"},
        {"limit below the marker", std::string(100, 'a'), 5, "... ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string bounded = BoundedText(c.Text, c.Limit);
        EXPECT_EQ(bounded, c.Expected);
        EXPECT_LE(bounded.size(), c.Limit);
    }
}

}  // namespace
}  // namespace Brivex
