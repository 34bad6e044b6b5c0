/*
 * Cuts a page into text, tags, comments and declarations in one forward pass, and decodes
 * character references separately. TReader::Next looks at the byte at FAt to choose the kind of
 * token and leaves tags to ReadTag, which fills the reader's one FTag afresh. The TReading goes
 * along with both, since it decides what a "<" begins and where a name ends. Token texts and
 * attributes are views into the page, so its bytes must outlive them.
 */
#include "Varnel.Html.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace Varnel::Html {

namespace {

// No entity help pages use is longer than this, "&#x10FFFF;" included; looking
// further for its ';' would make text full of '&' quadratic.
constexpr std::size_t LongestEntity = 12;

// Compared by range, without the locale: bytes from 0x80 up, as in UTF-8 text, are neither letters
// nor digits.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What a tag's name may hold, and an attribute's: as written, anything up to
// what ends the name ('=' ends only an attribute's).
bool IsBoundedNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '-' || c == '_' || c == ':'; }
bool IsTagNameChar(char c, TReading reading)
{
    // As written, the tag <p"x> is named p"x. Read as Bounded its name is p, the quote is a stray
    // character and x becomes an attribute.
    return reading == TReading::Bounded ? IsBoundedNameChar(c) : !IsSpace(c) && c != '>' && c != '/';
}
bool IsAttributeNameChar(char c, TReading reading) { return IsTagNameChar(c, reading) && c != '='; }

void AppendUtf8(std::string& out, std::uint32_t c)
{
    // UTF-8 has no form for surrogates or for values past 0x10FFFF. They become U+FFFD, and so
    // does zero, so that &#0; puts no NUL into the text.
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // The upper bits go into the lead byte, the lower six into the byte after it: 0xE9 gives
        // 0xC3 0xA9.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // Three bytes of 4, 6 and 6 bits: 0x20AC gives 0xE2 0x82 0xAC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

constexpr std::array<std::pair<std::string_view, std::uint32_t>, 16> NamedEntities = {{{"amp", '&'},
                                                                                       {"lt", '<'},
                                                                                       {"gt", '>'},
                                                                                       {"quot", '"'},
                                                                                       {"apos", '\''},
                                                                                       {"nbsp", 0xA0},
                                                                                       {"copy", 0xA9},
                                                                                       {"reg", 0xAE},
                                                                                       {"trade", 0x2122},
                                                                                       {"mdash", 0x2014},
                                                                                       {"ndash", 0x2013},
                                                                                       {"hellip", 0x2026},
                                                                                       {"laquo", 0xAB},
                                                                                       {"raquo", 0xBB},
                                                                                       {"shy", 0xAD},
                                                                                       {"euro", 0x20AC}}};

// Decodes the entity at text[i] == '&' into `out`; returns the bytes it took.
std::size_t DecodeEntity(std::string_view text, std::size_t i, std::string& out)
{
    // The window is counted from the '&', so the ';' may stand at text[i + 11] at the furthest.
    const std::size_t semicolon = text.substr(0, std::min(text.size(), i + LongestEntity)).find(';', i);
    if (semicolon == std::string_view::npos) {
        out.push_back('&');
        return 1;
    }
    const std::string_view name = text.substr(i + 1, semicolon - i - 1);
    if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        std::uint32_t value = 0;
        const std::string_view digits = name.substr(hex ? 2 : 1);
        // A reference without digits, such as &#x;, must not pass for the value zero.
        bool valid = !digits.empty();
        for (const char c : digits) {
            int digit = -1;
            if (IsDigit(c))
                digit = c - '0';
            else if (hex && Lower(c) >= 'a' && Lower(c) <= 'f')
                digit = Lower(c) - 'a' + 10;
            // Tested before multiplying, so value stays within 0x10FFFF * 16 + 15 and cannot
            // overflow 32 bits. The last digit may still carry it past 0x10FFFF, as in &#x110000;,
            // for which AppendUtf8 writes U+FFFD.
            if (digit < 0 || value > 0x10FFFF) {
                valid = false;
                break;
            }
            value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
        }
        if (valid) {
            AppendUtf8(out, value);
            return semicolon - i + 1;
        }
    }
    // Names are matched by case: &AMP; stays as written.
    for (const auto& [entity, value] : NamedEntities)
        if (entity == name) {
            AppendUtf8(out, value);
            return semicolon - i + 1;
        }
    // Taking the '&' alone lets the caller look again at what follows it. In "&&amp;" the first
    // '&' finds the name "&amp", which is unknown, and the second one then decodes.
    out.push_back('&');
    return 1;
}

}  // namespace

// Lower changes A to Z alone, so UTF-8 sequences stay whole and the length stays the same.
std::string LowerCopy(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    return lower;
}

// Lowers the page's side of the comparison only, so a `name` holding a capital finds nothing.
// Sizes are compared first because std::equal reads as many bytes of the attribute as `name` has.
// The pointer is good until the tag is filled again.
const TAttribute* TTag::Attribute(std::string_view name) const
{
    for (const TAttribute& attribute : Attributes)
        if (attribute.Name.size() == name.size() &&
            std::equal(name.begin(), name.end(), attribute.Name.begin(), [](char a, char b) { return a == Lower(b); }))
            return &attribute;
    return nullptr;
}

std::size_t ReadTag(std::string_view html, std::size_t at, TReading reading, TTag& tag)
{
    // A caller may pass the same tag again and again, so nothing of the last one may remain.
    tag.Name.clear();
    tag.Closing = false;
    tag.SelfClosing = false;
    tag.Attributes.clear();
    const std::size_t size = html.size();
    std::size_t i = at + 1;
    // The renderer passes over blanks after the "<" (< p> is a tag to it).
    while (reading == TReading::Bounded && i < size && IsSpace(html[i]))
        ++i;
    if (i < size && html[i] == '/') {
        tag.Closing = true;
        ++i;
    }
    while (i < size && IsTagNameChar(html[i], reading))
        tag.Name.push_back(Lower(html[i++]));
    if (tag.Closing && reading == TReading::Bounded) {
        // As the renderer reads an end tag: its name, then nothing up to its '>'.
        const std::size_t close = html.find('>', i);
        // An end tag without a '>' takes the rest of the page.
        return close == std::string_view::npos ? size : close + 1;
    }
    const auto skipSpace = [&] {
        while (i < size && IsSpace(html[i]))
            ++i;
    };
    for (;;) {
        skipSpace();
        // A tag cut off by the end of the page keeps the attributes read so far.
        if (i >= size)
            return size;
        if (html[i] == '>')
            return i + 1;
        if (html[i] == '/') {
            // Set anew at each slash: in <a / b> the slash merely separates, and the flag stays
            // false.
            tag.SelfClosing = i + 1 < size && html[i + 1] == '>';
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < size && IsAttributeNameChar(html[i], reading))
            ++i;
        const std::string_view name = html.substr(start, i - start);
        // Neither skipSpace nor the name loop takes such a byte, so without a step over it the
        // loop would not move on.
        if (name.empty() && reading == TReading::Bounded) {
            ++i;  // a stray character
            continue;
        }
        // Read as written, only an '=' starts no name: an attribute without
        // one, whose value is read and dropped.
        skipSpace();
        std::string_view value;
        // Blanks may stand on both sides of the '=': a = b is one attribute, while a b is two with
        // empty values.
        if (i < size && html[i] == '=') {
            ++i;
            skipSpace();
            if (i < size && (html[i] == '"' || html[i] == '\'')) {
                const char quote = html[i++];
                // Within quotes a '>' belongs to the value. Without the closing quote, find gives
                // npos, and the value runs to the end of the page.
                const std::size_t close = std::min(html.find(quote, i), size);
                value = html.substr(i, close - i);
                i = std::min(close + 1, size);
            } else {
                const std::size_t valueStart = i;
                // A '/' does not end an unquoted value: <br class=a/> has the value "a/" and is
                // not marked SelfClosing.
                while (i < size && !IsSpace(html[i]) && html[i] != '>')
                    ++i;
                value = html.substr(valueStart, i - valueStart);
            }
        }
        if (!name.empty())
            tag.Attributes.push_back({name, value});
    }
}

// Each call takes at least one byte, so a loop over Next ends on whatever bytes the page holds.
bool TReader::Next()
{
    const std::size_t size = FHtml.size();
    if (FAt >= size)
        return false;
    const std::size_t begin = FAt;
    FToken.Begin = begin;
    // The one place that completes a token and moves FAt, so that the next token begins where this
    // one ends.
    const auto emit = [&](TKind kind, std::size_t end, std::string_view text) {
        FToken.Kind = kind;
        FToken.End = end;
        FToken.Text = text;
        FAt = end;
        return true;
    };
    const auto past = [&](std::string_view end) {
        // Searched from just after the '<', so the dashes that open a comment may also close it:
        // <!--> is a whole comment of five bytes. Without an end, the token takes the rest of the
        // page.
        const std::size_t found = FHtml.find(end, begin + 1);
        return found == std::string_view::npos ? size : found + end.size();
    };
    if (FHtml[begin] != '<') {
        const std::size_t end = std::min(FHtml.find('<', begin), size);
        return emit(TKind::Text, end, FHtml.substr(begin, end - begin));
    }
    // For a '<' that turns out to be text and makes a token of its own: as written, "a < b" comes
    // as "a ", "<" and " b". A caller that wants the whole run must join them.
    const std::string_view lessThan = FHtml.substr(begin, 1);
    std::size_t next = begin + 1;
    // The renderer takes every "<" for markup, blanks after it passed over:
    // "< x>" is an element to it, and one that holds what follows.
    while (FReading == TReading::Bounded && next < size && IsSpace(FHtml[next]))
        ++next;
    if (FHtml.substr(next).starts_with("!--"))
        return emit(TKind::Comment, past("-->"), {});
    if (next < size && (FHtml[next] == '!' || FHtml[next] == '?')) {
        std::size_t nameEnd = next;
        while (nameEnd < size && !IsSpace(FHtml[nameEnd]) && FHtml[nameEnd] != '>')
            ++nameEnd;
        return emit(TKind::Declaration, past(">"), FHtml.substr(next, nameEnd - next));
    }
    // As browsers read it: a '<' that no letter or '/' follows is text.
    if (FReading == TReading::AsWritten && (next >= size || !(FHtml[next] == '/' || IsLetter(FHtml[next]))))
        return emit(TKind::Text, next, lessThan);
    // Passed `begin`, not `next`, since ReadTag steps over the '<' and the blanks after it by
    // itself.
    return emit(TKind::Tag, ReadTag(FHtml, begin, FReading, FTag), {});
}

std::string DecodeEntities(std::string_view text)
{
    std::string out;
    // Enough for the whole result: a reference takes four bytes or more and gives four at most.
    out.reserve(text.size());
    // Goes over the text once and does not read its own output again: "&amp;lt;" becomes "&lt;",
    // not "<".
    for (std::size_t i = 0; i < text.size();)
        if (text[i] == '&')
            i += DecodeEntity(text, i, out);
        else
            out.push_back(text[i++]);
    return out;
}

}  // namespace Varnel::Html
