/*
 * Makes names fit for a one-line message: both public functions go through Escaped, which walks
 * the name as UTF-8, spells out control characters and ill-formed bytes, and copies the rest
 * unchanged.
 */
#include "Varnel.Messages.hpp"

#include <unicode/utf8.h>

#include <cstdint>
#include <cstdio>

namespace Varnel::Messages {

namespace {

std::string Escaped(std::string_view name, bool quoted)
{
    std::string out;
    out.reserve(name.size() + 2);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
    const auto length = static_cast<std::int32_t>(name.size());
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t at = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        char escape[16];
        if (c < 0) {
            // U8_NEXT gives a negative c for an ill-formed sequence and has already moved i past
            // it, so its bytes run from `at` up to i.
            for (std::int32_t b = at; b < i; ++b) {
                std::snprintf(escape, sizeof escape, "\\x%02X", bytes[b]);
                out += escape;
            }
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (quoted && c == '"') {
            out += "\\\"";
        } else if (c < 0x20 || c == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(c));
            out += escape;
        } else if (c >= 0x80 && c <= 0x9F) {
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
            out += escape;
        } else {
            out.append(name.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(i - at)));
        }
    }
    return out;
}

}  // namespace

// An inner quote is escaped here, as it would read as the closing one: a"b becomes "a\"b".
std::string Quoted(std::string_view name) { return "\"" + Escaped(name, true) + "\""; }

std::string Printable(std::string_view name) { return Escaped(name, false); }

}  // namespace Varnel::Messages
