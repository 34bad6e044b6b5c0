/*
 * Tests whether text is UTF-8 and makes the key a title is sorted and compared by.
 */
#include "Varnel.SearchLayout.hpp"

#include "Varnel.Words.hpp"

#include <unicode/utf8.h>

namespace Varnel::SearchLayout {

bool IsUtf8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

std::string TitleKey(std::string_view text)
{
    std::string key;
    bool full = false;
    Words::ForEachWord(text, [&](std::size_t, std::size_t, std::string_view normal) {
        // Once a word does not fit, later shorter ones are dropped too. The blank is counted even
        // before the first word, so one of 1024 bytes leaves the key empty.
        full = full || key.size() + 1 + normal.size() > MaxKeyBytes;
        if (normal.empty() || full)
            return;
        if (!key.empty())
            key.push_back(' ');
        key += normal;
    });
    return key;
}

}  // namespace Varnel::SearchLayout
