#include "BoundedText.hpp"

namespace Brivex {

std::string BoundedText(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return std::string(text);
    const std::string marker = "... (" + std::to_string(text.size()) + " bytes in all, cut)";
    if (marker.size() >= limit)
        return marker.substr(0, limit);
    std::size_t keep = limit - marker.size();
    // Never end inside a multi-byte character: back up over continuation bytes.
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80)
        --keep;
    return std::string(text.substr(0, keep)) + marker;
}

}  // namespace Brivex
