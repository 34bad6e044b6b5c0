#include "Varnel.Page.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace Varnel::Page {

namespace {

constexpr auto RenderedTags = std::to_array<std::string_view>(
    {"!doctype", "a",     "address", "b",     "big",  "blockquote", "body",  "br",    "center", "cite",
     "code",     "dd",    "dfn",     "div",   "dl",   "dt",         "em",    "font",  "h1",     "h2",
     "h3",       "h4",    "h5",      "h6",    "head", "hr",         "html",  "i",     "img",    "kbd",
     "li",       "link",  "meta",    "nobr",  "ol",   "p",          "pre",   "qt",    "s",      "samp",
     "small",    "span",  "strong",  "style", "sub",  "sup",        "table", "tbody", "td",     "tfoot",
     "th",       "thead", "title",   "tr",    "tt",   "u",          "ul",    "var"});

// Tags after which the text of the page does not run on.
constexpr auto BreakingTags = std::to_array<std::string_view>(
    {"address", "blockquote", "br", "center", "dd", "div", "dl",  "dt",    "h1", "h2", "h3", "h4",
     "h5",      "h6",         "hr", "li",     "ol", "p",   "pre", "table", "td", "th", "tr", "ul"});

template <std::size_t N>
bool In(const std::array<std::string_view, N>& set, std::string_view name)
{
    return std::find(set.begin(), set.end(), name) != set.end();
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

void AppendUtf8(std::string& out, std::uint32_t c)
{
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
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
    // No entity is longer than this; looking further would make text full of
    // '&' quadratic.
    const std::size_t semicolon = text.substr(0, std::min(text.size(), i + 12)).find(';', i);
    if (semicolon == std::string_view::npos) {
        out.push_back('&');
        return 1;
    }
    const std::string_view name = text.substr(i + 1, semicolon - i - 1);
    if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        std::uint32_t value = 0;
        const std::string_view digits = name.substr(hex ? 2 : 1);
        bool valid = !digits.empty();
        for (const char c : digits) {
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && Lower(c) >= 'a' && Lower(c) <= 'f')
                digit = Lower(c) - 'a' + 10;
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
    for (const auto& [entity, value] : NamedEntities)
        if (entity == name) {
            AppendUtf8(out, value);
            return semicolon - i + 1;
        }
    out.push_back('&');
    return 1;
}

std::string Decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
        if (text[i] == '&')
            i += DecodeEntity(text, i, out);
        else
            out.push_back(text[i++]);
    return out;
}

struct TTag {
    std::string Name;
    bool Closing = false;
    std::vector<std::pair<std::string, std::string>> Attributes;

    const std::string* Attribute(std::string_view name) const
    {
        for (const auto& [key, value] : Attributes)
            if (key == name)
                return &value;
        return nullptr;
    }
};

// Reads the tag at html[at] == '<'; `end` is where it ends, past its '>'.
TTag ReadTagAt(std::string_view html, std::size_t at, std::size_t& end)
{
    TTag tag;
    std::size_t i = at + 1;
    if (html[i] == '/') {
        tag.Closing = true;
        ++i;
    }
    while (i < html.size() && !IsSpace(html[i]) && html[i] != '>' && html[i] != '/')
        tag.Name.push_back(Lower(html[i++]));
    for (;;) {
        while (i < html.size() && (IsSpace(html[i]) || html[i] == '/'))
            ++i;
        if (i >= html.size() || html[i] == '>')
            break;
        std::string key;
        while (i < html.size() && !IsSpace(html[i]) && html[i] != '>' && html[i] != '=' && html[i] != '/')
            key.push_back(Lower(html[i++]));
        while (i < html.size() && IsSpace(html[i]))
            ++i;
        std::string value;
        if (i < html.size() && html[i] == '=') {
            ++i;
            while (i < html.size() && IsSpace(html[i]))
                ++i;
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                const char quote = html[i++];
                const std::size_t close = std::min(html.find(quote, i), html.size());
                value = Decode(html.substr(i, close - i));
                i = close + 1;
            } else {
                const std::size_t start = i;
                while (i < html.size() && !IsSpace(html[i]) && html[i] != '>')
                    ++i;
                value = Decode(html.substr(start, i - start));
            }
        }
        if (!key.empty())
            tag.Attributes.emplace_back(std::move(key), std::move(value));
    }
    end = std::min(i + 1, html.size());
    return tag;
}

class TScanner {
public:
    explicit TScanner(std::string_view html) : FHtml(html) {}

    TScan Run()
    {
        while (FAt < FHtml.size()) {
            const std::size_t lt = FHtml.find('<', FAt);
            const std::size_t end = lt == std::string_view::npos ? FHtml.size() : lt;
            AddText(FHtml.substr(FAt, end - FAt));
            Advance(end);
            if (FAt < FHtml.size())
                Markup();
        }
        FScan.Text = CollapseSpace(FScan.Title) + "\n" + CollapseSpace(FBody);
        FScan.Title = CollapseSpace(FScan.Title);
        return std::move(FScan);
    }

private:
    // Moves to `to`, counting the lines passed.
    void Advance(std::size_t to)
    {
        to = std::min(to, FHtml.size());
        FLine += static_cast<int>(std::count(FHtml.begin() + static_cast<std::ptrdiff_t>(FAt),
                                             FHtml.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
        FAt = to;
    }

    void AddText(std::string_view raw)
    {
        if (raw.empty())
            return;
        if (FInTitle)
            FScan.Title += Decode(raw);
        else if (!FInHead)
            FBody += Decode(raw);
    }

    static std::string CollapseSpace(std::string_view text)
    {
        std::string out;
        out.reserve(text.size());
        bool space = false;
        for (const char c : text) {
            if (IsSpace(c)) {
                space = !out.empty();
                continue;
            }
            if (space)
                out.push_back(' ');
            space = false;
            out.push_back(c);
        }
        return out;
    }

    void SkipPast(std::string_view end)
    {
        const std::size_t found = FHtml.find(end, FAt);
        Advance(found == std::string_view::npos ? FHtml.size() : found + end.size());
    }

    void Markup()
    {
        if (FHtml.substr(FAt, 4) == "<!--") {
            SkipPast("-->");
            return;
        }
        const std::size_t next = FAt + 1;
        if (next >= FHtml.size()) {
            AddText("<");
            Advance(FHtml.size());
            return;
        }
        const char first = FHtml[next];
        const bool closing = first == '/';
        const bool word = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
        if (first == '!' || first == '?') {
            const int line = FLine;
            std::string name;
            for (std::size_t i = next; i < FHtml.size() && !IsSpace(FHtml[i]) && FHtml[i] != '>'; ++i)
                name.push_back(Lower(FHtml[i]));
            if (name != "!doctype")
                FScan.UnrenderedTags.push_back({name, line});
            SkipPast(">");
            return;
        }
        if (!closing && !word) {
            AddText("<");  // a lone "<" in text
            Advance(next);
            return;
        }
        const int line = FLine;
        const TTag tag = ReadTag();
        if (tag.Closing) {
            if (tag.Name == "title")
                FInTitle = false;
            else if (tag.Name == "head")
                FInHead = false;
        } else {
            Open(tag, line);
        }
        if (In(BreakingTags, tag.Name))
            FBody.push_back('\n');
    }

    // Reads the tag at FAt == '<' up to and including its '>'.
    TTag ReadTag()
    {
        std::size_t end = 0;
        TTag tag = ReadTagAt(FHtml, FAt, end);
        Advance(end);
        return tag;
    }

    void Open(const TTag& tag, int line)
    {
        if (!IsRenderedTag(tag.Name))
            FScan.UnrenderedTags.push_back({tag.Name, line});
        if (const std::string* id = tag.Attribute("id"); id && !id->empty())
            FScan.Anchors.insert(*id);
        if (const std::string* style = tag.Attribute("style"))
            FScan.Styles.push_back({*style, line, true});

        const auto refer = [&](TReferenceKind kind, const char* attribute) {
            if (const std::string* target = tag.Attribute(attribute))
                FScan.References.push_back({kind, *target, line});
        };
        if (tag.Name == "a" || tag.Name == "area") {
            if (const std::string* name = tag.Attribute("name"); tag.Name == "a" && name && !name->empty())
                FScan.Anchors.insert(*name);
            refer(TReferenceKind::Link, "href");
        } else if (tag.Name == "link") {
            const std::string* rel = tag.Attribute("rel");
            std::string relation = rel ? *rel : "";
            std::transform(relation.begin(), relation.end(), relation.begin(), Lower);
            refer(relation == "stylesheet" ? TReferenceKind::StyleSheet : TReferenceKind::Other, "href");
        } else if (tag.Name == "img") {
            refer(TReferenceKind::Picture, "src");
        } else if (tag.Name == "script" || tag.Name == "iframe" || tag.Name == "frame" || tag.Name == "embed" ||
                   tag.Name == "source" || tag.Name == "audio" || tag.Name == "video") {
            refer(TReferenceKind::Other, "src");
        } else if (tag.Name == "title") {
            FInTitle = true;
        } else if (tag.Name == "head") {
            FInHead = true;
        } else if (tag.Name == "body") {
            FInHead = false;
            FInTitle = false;
        }
        // Their content is not text: skip it whole.
        if (tag.Name == "style" || tag.Name == "script") {
            const std::size_t start = FAt;
            const int startLine = FLine;
            std::size_t end = start;
            const std::string closer = "</" + tag.Name;
            for (;; ++end) {
                end = FHtml.find("</", end);
                if (end == std::string_view::npos) {
                    end = FHtml.size();
                    break;
                }
                std::string candidate(FHtml.substr(end, closer.size()));
                std::transform(candidate.begin(), candidate.end(), candidate.begin(), Lower);
                if (candidate == closer)
                    break;
            }
            if (tag.Name == "style")
                FScan.Styles.push_back({std::string(FHtml.substr(start, end - start)), startLine, false});
            Advance(end);
        }
    }

    std::string_view FHtml;
    std::size_t FAt = 0;
    int FLine = 1;
    bool FInTitle = false;
    bool FInHead = false;
    std::string FBody;
    TScan FScan;
};

}  // namespace

bool IsRenderedTag(std::string_view name) { return In(RenderedTags, name); }

TScan Scan(std::string_view html) { return TScanner(html).Run(); }

std::string WithStyleSheetType(std::string_view html)
{
    std::string out;
    out.reserve(html.size());
    std::size_t copied = 0;
    for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
        if (at + 5 >= html.size())
            break;
        std::string name(html.substr(at + 1, 4));
        std::transform(name.begin(), name.end(), name.begin(), Lower);
        if (name != "link" || !(IsSpace(html[at + 5]) || html[at + 5] == '/' || html[at + 5] == '>'))
            continue;
        std::size_t end = 0;
        const TTag tag = ReadTagAt(html, at, end);
        const std::string* rel = tag.Attribute("rel");
        std::string relation = rel ? *rel : "";
        std::transform(relation.begin(), relation.end(), relation.begin(), Lower);
        if (relation != "stylesheet" || tag.Attribute("type"))
            continue;
        out.append(html.substr(copied, at + 5 - copied));
        out.append(" type=\"text/css\"");
        copied = at + 5;
    }
    out.append(html.substr(copied));
    return out;
}

}  // namespace Varnel::Page
