/*
 * Turns page bytes in a legacy code page into UTF-8 by way of ICU, finds or rewrites the charset a
 * page declares, and works out the language tag and code page of a Windows language number. The
 * bytes go to UTF-16 first, where control characters give away undefined bytes, and only then to
 * UTF-8. Reading and rewriting a declaration share one walk over the page's tags, which hands out
 * views into the page itself, so the page must outlive them. Failures come back as values: a
 * filled Fault, an empty string or an empty optional. Nothing is kept between calls.
 */
#include "Varnel.CodePage.hpp"

#include "Varnel.Html.hpp"

#include <unicode/ucnv.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace Varnel::CodePage {

namespace {

int LineAt(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = Html::Lower(c);
    return out;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && Html::IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && Html::IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Lets unique_ptr close the converter on whichever return is taken.
struct TConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// Where "charset=" stands in a Content-Type value, and the name after it.
struct TCharsetPart {
    std::size_t At = std::string_view::npos;
    std::size_t Length = 0;
};

// Lower changes characters one for one, so a position found in the lowered copy holds in content
// too. In "text/html; charset=UTF-8" the key is at 11, the name at 19, and its length is 5. The
// name may be empty when nothing follows the equals sign.
TCharsetPart CharsetIn(std::string_view content)
{
    const std::string lower = Lower(content);
    const std::size_t key = lower.find("charset=");
    if (key == std::string::npos)
        return {};
    std::size_t at = key + 8, end = at;
    while (end < content.size() && !Html::IsSpace(content[end]) && content[end] != ';' && content[end] != '"' &&
           content[end] != '\'')
        ++end;
    return {at, end - at};
}

// Each <meta> before the body that declares a charset: the part of the page
// that names it.
template <class TFound>
void ForEachDeclaration(std::string_view html, TFound found)
{
    // The values handed to `found` must be views into html: DeclaringUtf8 subtracts their pointers
    // from the page's to know where they stand.
    Html::TReader reader(html, Html::TReading::AsWritten);
    while (reader.Next()) {
        if (reader.Token().Kind != Html::TKind::Tag)
            continue;
        const Html::TTag& tag = reader.Tag();
        // An opening or a closing body tag ends the walk, so a meta element after it is not seen.
        if (tag.Name == "body")
            return;
        if (tag.Name != "meta" || tag.Closing)
            continue;
        // A charset attribute without a value names nothing (and stands nowhere in the page).
        if (const Html::TAttribute* charset = tag.Attribute("charset")) {
            // A meta with a charset attribute, even an empty one, is not looked at for http-equiv.
            if (!charset->Value.empty())
                found(charset->Value);
        } else if (const Html::TAttribute* equiv = tag.Attribute("http-equiv");
                   equiv && Lower(Trim(equiv->Value)) == "content-type") {
            if (const Html::TAttribute* content = tag.Attribute("content")) {
                const TCharsetPart part = CharsetIn(content->Value);
                if (part.At != std::string_view::npos)
                    found(content->Value.substr(part.At, part.Length));
            }
        }
    }
}

}  // namespace

bool IsUtf8(std::string_view charset)
{
    // ASCII bytes are the same in UTF-8, so those names count too. An empty name gives false.
    const std::string name = Lower(Trim(charset));
    return name == "utf-8" || name == "utf8" || name == "us-ascii" || name == "ascii" || name == "cp65001";
}

TDecoded ToUtf8(std::string_view bytes, std::string_view charset)
{
    TDecoded decoded;
    // A copy, because ICU wants a null-terminated name and a string_view need not be one.
    const std::string name(Trim(charset));
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, TConverterCloser> converter(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status) || !converter) {
        decoded.Fault = "declares the code page \"" + name + "\", which is not one this tool knows";
        return decoded;
    }
    // A byte the code page leaves undefined is an author's mistake to be told,
    // not a character to be made up.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // One UTF-16 unit for each byte, and one to spare, so the buffer is not empty even for empty
    // input.
    std::vector<UChar> utf16(bytes.size() + 1);
    UChar* target = utf16.data();
    const char* source = bytes.data();
    // ICU moves both pointers: target ends after the last unit written, source after the last byte
    // read. The flush argument is true because the whole text is given at once, so a character cut
    // short at the end is an error and is not held back for more input.
    ucnv_toUnicode(converter.get(), &target, utf16.data() + utf16.size(), &source, bytes.data() + bytes.size(), nullptr,
                   true, &status);
    if (U_FAILURE(status)) {
        char invalid[32];
        // Goes in as the room in `invalid` and comes out as the number of offending bytes.
        std::int8_t length = sizeof invalid;
        UErrorCode ignored = U_ZERO_ERROR;
        ucnv_getInvalidChars(converter.get(), invalid, &length, &ignored);
        // The source pointer is already past the offending bytes, so their number is taken off
        // again. With one bad byte at offset 10, source is at 11 and the result is 10.
        const std::size_t at = static_cast<std::size_t>(source - bytes.data()) - static_cast<std::size_t>(length);
        decoded.Line = LineAt(bytes, at);
        decoded.Fault = "has bytes that are not text in its code page \"" + name + "\"";
        return decoded;
    }
    // Only the units written are checked below: the zeros in the rest of the buffer would pass for
    // control characters.
    const auto units = static_cast<std::int32_t>(target - utf16.data());
    // Code pages give the bytes they leave undefined (0x81 in Windows-1252)
    // the control characters of the same number: no text holds those.
    for (std::int32_t i = 0; i < units; ++i) {
        const UChar c = utf16[static_cast<std::size_t>(i)];
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || (c >= 0x7F && c <= 0x9F)) {
            // The byte offset is not known here, so lines are counted in the UTF-16 text up to the
            // unit refused.
            decoded.Line = 1 + static_cast<int>(std::count(utf16.begin(), utf16.begin() + i, u'\n'));
            decoded.Fault = "has bytes that are not text in its code page \"" + name + "\"";
            return decoded;
        }
    }
    std::int32_t needed = 0;
    status = U_ZERO_ERROR;
    // The first call has no buffer and only measures. It leaves an overflow error in status, which
    // must be reset, since ICU functions do nothing when entered with a failed status.
    u_strToUTF8(nullptr, 0, &needed, utf16.data(), units, &status);
    decoded.Text.resize(static_cast<std::size_t>(needed));
    status = U_ZERO_ERROR;
    u_strToUTF8(decoded.Text.data(), needed, &needed, utf16.data(), units, &status);
    // The buffer has exactly the length needed, with no room for a null, so ICU's warning about
    // that is expected. An unpaired surrogate is a real failure.
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) {
        decoded.Text.clear();
        decoded.Fault = "could not be turned into UTF-8 from \"" + name + "\"";
    }
    return decoded;
}

std::string DeclaredCharset(std::string_view html)
{
    std::string charset;
    // The first declaration that is not empty wins. Later ones are still visited but change
    // nothing.
    ForEachDeclaration(html, [&](std::string_view name) {
        if (charset.empty())
            charset = Trim(Html::DecodeEntities(name));
    });
    return charset;
}

std::string DeclaringUtf8(std::string_view html)
{
    // Views in page order, so the copy below can go forward once. Every declaration is replaced,
    // not only the first.
    std::vector<std::string_view> names;
    ForEachDeclaration(html, [&](std::string_view name) { names.push_back(name); });
    std::string out;
    std::size_t copied = 0;
    for (const std::string_view name : names) {
        // For <meta charset="cp1252"> the name is at 15 with 6 characters: the 15 before it are
        // copied, "utf-8" is written, and copying goes on from 21.
        const auto at = static_cast<std::size_t>(name.data() - html.data());
        out.append(html.substr(copied, at - copied)).append("utf-8");
        copied = at + name.size();
    }
    return out.append(html.substr(copied));
}

std::optional<TLocale> FromLcid(std::uint32_t lcid)
{
    char locale[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLocaleForLCID(lcid, locale, sizeof locale, &status);
    if (U_FAILURE(status) || locale[0] == '\0')
        return std::nullopt;
    char tag[ULOC_FULLNAME_CAPACITY] = {};
    status = U_ZERO_ERROR;
    // Strict, so a locale that has no well-formed tag fails here and does not lose parts silently.
    uloc_toLanguageTag(locale, tag, sizeof tag, true, &status);
    if (U_FAILURE(status) || tag[0] == '\0')
        return std::nullopt;

    // The ANSI code page Windows writes each language's text in.
    const std::uint32_t primary = lcid & 0x3FF, sub = lcid >> 10;
    // Empty unless the locale id itself spells out a script, so Russian is found by the table
    // below and not by its script.
    const std::string script = [&] {
        char buffer[ULOC_SCRIPT_CAPACITY] = {};
        UErrorCode ignored = U_ZERO_ERROR;
        uloc_getScript(locale, buffer, sizeof buffer, &ignored);
        return std::string(buffer);
    }();
    struct TPage {
        std::uint32_t Primary;
        const char* Charset;
    };
    // Holds languages for which the primary number alone decides. Those that also depend on region
    // or script are handled before the table is searched.
    static constexpr auto Pages = std::to_array<TPage>({
        {0x01, "windows-1256"}, {0x02, "windows-1251"}, {0x05, "windows-1250"}, {0x08, "windows-1253"},
        {0x0D, "windows-1255"}, {0x0E, "windows-1250"}, {0x11, "windows-932"},  {0x12, "windows-949"},
        {0x15, "windows-1250"}, {0x18, "windows-1250"}, {0x19, "windows-1251"}, {0x1B, "windows-1250"},
        {0x1C, "windows-1250"}, {0x1E, "windows-874"},  {0x1F, "windows-1254"}, {0x20, "windows-1256"},
        {0x22, "windows-1251"}, {0x23, "windows-1251"}, {0x24, "windows-1250"}, {0x25, "windows-1257"},
        {0x26, "windows-1257"}, {0x27, "windows-1257"}, {0x29, "windows-1256"}, {0x2A, "windows-1258"},
        {0x2F, "windows-1251"}, {0x3F, "windows-1251"}, {0x40, "windows-1251"}, {0x44, "windows-1251"},
        {0x50, "windows-1251"}, {0x8C, "windows-1256"},
    });
    // Stays for a language no branch below matches, such as English (0x409, primary 0x09).
    std::string charset = "windows-1252";
    if (primary == 0x04) {
        // Chinese: traditional in Taiwan, Hong Kong and Macau, simplified elsewhere.
        charset = sub == 0x01 || sub == 0x03 || sub == 0x05 ? "windows-950" : "windows-936";
    } else if (script == "Cyrl") {
        // Must come before the two Latin branches, which test only the language: Serbian in
        // Cyrillic also has primary 0x1A and would get windows-1250.
        charset = "windows-1251";
    } else if (primary == 0x1A) {
        charset = "windows-1250";  // Croatian, Serbian and Bosnian in Latin letters
    } else if (primary == 0x2C || primary == 0x43) {
        charset = "windows-1254";  // Azerbaijani and Uzbek in Latin letters
    } else if (const auto found = std::find_if(Pages.begin(), Pages.end(),
                                               [&](const TPage& page) { return page.Primary == primary; });
               found != Pages.end()) {
        charset = found->Charset;
    }
    return TLocale{tag, charset};
}

}  // namespace Varnel::CodePage
