/*
 * Turns text between UTF-16 and UTF-8, fills format strings and splits paths at their last
 * delimiter. Each conversion direction has one worker with an exact flag: the exact wrappers pass
 * on its empty result for malformed input, while the lenient ones get U+FFFD in place of what is
 * malformed. The exception base relies on the lenient UTF-8 direction for its what() text, and a
 * format that doesn't fit its arguments is reported through such an exception.
 */
#include "System.SysUtils.hpp"

namespace System::SysUtils {

// The base class gets the lenient conversion, so a lone surrogate in the message can't make
// building the exception fail; FMessage keeps the original units.
Exception::Exception(const String& message) : std::runtime_error(Utf8(message)), FMessage(message) {}

namespace {

[[noreturn]] void RaiseFormatError(const String& format)
{
    throw EConvertError(u"Format '" + format + u"' invalid or incompatible with argument");
}

String ToDecimal(Integer value)
{
    // Widen first: the most negative value has no positive counterpart.
    std::int64_t v = value;
    const bool negative = v < 0;
    if (negative)
        v = -v;
    String digits;
    // Tests after the first digit, so that zero gives "0" and not an empty string.
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + v % 10));
        v /= 10;
    } while (v != 0);
    return negative ? u"-" + digits : digits;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Converts s; a lone surrogate becomes U+FFFD, or stops the conversion when exact.
std::optional<std::string> ToUtf8(const String& s, bool exact)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        char32_t cp = c;
        if (IsHighSurrogate(c) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            if (exact)
                return std::nullopt;
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace

String Format(const String& format, std::initializer_list<TVarRec> args)
{
    String out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != u'%') {
            out += format[i];
            continue;
        }
        if (++i == format.size())
            RaiseFormatError(format);
        const char16_t conversion = format[i];
        if (conversion == u'%') {
            out += u'%';
            continue;
        }
        // Checked after the %% case, which uses up no argument.
        if (next == args.end())
            RaiseFormatError(format);
        const TVarRec& arg = *next++;
        if (conversion == u's' && std::holds_alternative<String>(arg))
            out += std::get<String>(arg);
        else if (conversion == u'd' && std::holds_alternative<Integer>(arg))
            out += ToDecimal(std::get<Integer>(arg));
        else
            RaiseFormatError(format);
    }
    return out;
}

std::optional<std::string> Utf8Exact(const String& s) { return ToUtf8(s, true); }

// Without exact the worker has no path to an empty result, so the dereference holds.
std::string Utf8(const String& s) { return *ToUtf8(s, false); }

namespace {

// Converts s; a malformed byte becomes U+FFFD, or stops the conversion when exact.
std::optional<String> ToUtf16(std::string_view s, bool exact)
{
    String out;
    // Enough for any input: no sequence yields more UTF-16 units than it has bytes.
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // a lead of 0xF8 and above.
        int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t cp = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        bool valid = length != 0 && i + length <= s.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            valid = (t & 0xC0) == 0x80;
            cp = (cp << 6) | (t & 0x3F);
        }
        // Overlong forms and surrogates are as malformed as a broken sequence.
        static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by length: C0 80 decodes to 0, below the 0x80 that two bytes must
        // reach, so it is refused.
        if (valid && (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            valid = false;
        if (!valid) {
            if (exact)
                return std::nullopt;
            out += u'\uFFFD';
            // Skips only one byte, so that a good character right after a broken sequence
            // survives: E2 82 41 gives two U+FFFD and then "A".
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // The reverse of the pairing in ToUtf8: 0x1F600 less 0x10000 is 0xF600, which splits
            // into 0x3D and 0x200, giving D83D DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += length;
    }
    return out;
}

}  // namespace

String Utf16(std::string_view s) { return *ToUtf16(s, false); }

std::optional<String> Utf16Exact(std::string_view s) { return ToUtf16(s, true); }

String ExtractFilePath(const String& path)
{
    // The delimiter stays with the directory, so this part and ExtractFileName's joined give the
    // path again: "/usr/a" splits into "/usr/" and "a".
    const auto last = path.find_last_of(PathDelimiters);
    return last == String::npos ? String() : path.substr(0, last + 1);
}

String ExtractFileName(const String& path)
{
    const auto last = path.find_last_of(PathDelimiters);
    // A path ending in a delimiter gives an empty name, since substr accepts a start equal to the
    // size.
    return last == String::npos ? path : path.substr(last + 1);
}

}  // namespace System::SysUtils
