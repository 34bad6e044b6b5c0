// Text in the code pages documentation is written in (Windows-1252 and the
// like, as HTML Help projects and their pages are), turned into the UTF-8 a
// help file holds; and the language and code page a Windows language number
// (LCID) stands for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Varnel::CodePage {

struct TDecoded {
    std::string Text;   // UTF-8
    std::string Fault;  // why it could not be decoded; then Text is empty
    int Line = 0;       // where the first byte that is not text in the code page is, or 0
};

// `bytes` in the code page `charset` (an IANA name or a Windows one:
// "windows-1252", "cp1252", "iso-8859-15", "utf-8"), as UTF-8. Bytes the
// code page does not define are refused with their line, never guessed at,
// and so is a name the converter does not know.
TDecoded ToUtf8(std::string_view bytes, std::string_view charset);

// Whether `charset` names UTF-8 (or its ASCII subset), so that nothing needs
// converting.
bool IsUtf8(std::string_view charset);

// The charset a page's <meta charset> or <meta http-equiv="Content-Type">
// declares, as written; empty where it declares none.
std::string DeclaredCharset(std::string_view html);

// The page with what its <meta> elements declare made UTF-8, for a page
// converted to it.
std::string DeclaringUtf8(std::string_view html);

// What an LCID (0x409, 0x0407) stands for: its BCP 47 tag ("en-US") and the
// Windows code page of its text ("windows-1252").
struct TLocale {
    std::string Tag;
    std::string Charset;
};
std::optional<TLocale> FromLcid(std::uint32_t lcid);

}  // namespace Varnel::CodePage
