#include "Varnel.Page.hpp"

#include "Varnel.Html.hpp"

#include <algorithm>
#include <array>
#include <optional>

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

// An attribute's value with its entities decoded, or none.
std::optional<std::string> Value(const Html::TTag& tag, std::string_view name)
{
    const Html::TAttribute* attribute = tag.Attribute(name);
    if (!attribute)
        return std::nullopt;
    return Html::DecodeEntities(attribute->Value);
}

class TScanner {
public:
    explicit TScanner(std::string_view html) : FHtml(html), FReader(html, Html::TReading::AsWritten) {}

    TScan Run()
    {
        while (FReader.Next()) {
            const Html::TToken& token = FReader.Token();
            const int line = LineAt(token.Begin);
            if (token.Kind == Html::TKind::Text) {
                AddText(token.Text);
            } else if (token.Kind == Html::TKind::Declaration) {
                if (std::string name = Html::LowerCopy(token.Text); name != "!doctype")
                    FScan.UnrenderedTags.push_back({std::move(name), line});
            } else if (token.Kind == Html::TKind::Tag) {
                const Html::TTag& tag = FReader.Tag();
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
        }
        FScan.Text = CollapseSpace(FScan.Title) + "\n" + CollapseSpace(FBody);
        FScan.Title = CollapseSpace(FScan.Title);
        return std::move(FScan);
    }

private:
    // The line of `at`; asked in the order of the page, so counting goes on
    // from the last answer.
    int LineAt(std::size_t at)
    {
        FLine += static_cast<int>(std::count(FHtml.begin() + static_cast<std::ptrdiff_t>(FCounted),
                                             FHtml.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        FCounted = at;
        return FLine;
    }

    void AddText(std::string_view raw)
    {
        if (raw.empty())
            return;
        if (FInTitle)
            FScan.Title += Html::DecodeEntities(raw);
        else if (!FInHead)
            FBody += Html::DecodeEntities(raw);
    }

    static std::string CollapseSpace(std::string_view text)
    {
        std::string out;
        out.reserve(text.size());
        bool space = false;
        for (const char c : text) {
            if (Html::IsSpace(c)) {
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

    void Open(const Html::TTag& tag, int line)
    {
        if (!IsRenderedTag(tag.Name))
            FScan.UnrenderedTags.push_back({tag.Name, line});
        if (const auto id = Value(tag, "id"); id && !id->empty())
            FScan.Anchors.insert(*id);
        if (auto style = Value(tag, "style"))
            FScan.Styles.push_back({std::move(*style), line, true});

        const auto refer = [&](TReferenceKind kind, std::string_view attribute) {
            if (auto target = Value(tag, attribute))
                FScan.References.push_back({kind, std::move(*target), line});
        };
        if (tag.Name == "a" || tag.Name == "area") {
            if (const auto name = Value(tag, "name"); tag.Name == "a" && name && !name->empty())
                FScan.Anchors.insert(*name);
            refer(TReferenceKind::Link, "href");
        } else if (tag.Name == "link") {
            refer(Html::LowerCopy(Value(tag, "rel").value_or("")) == "stylesheet" ? TReferenceKind::StyleSheet
                                                                                  : TReferenceKind::Navigation,
                  "href");
        } else if (tag.Name == "html") {
            if (auto lang = Value(tag, "lang"); lang && !lang->empty())
                FScan.Language = std::move(*lang);
            else if (auto xmlLang = Value(tag, "xml:lang"))
                FScan.Language = std::move(*xmlLang);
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
        // Their content is not text: skip it whole, up to their own end tag.
        if (tag.Name == "style" || tag.Name == "script") {
            const std::size_t start = FReader.Position();
            const std::string closer = "</" + tag.Name;
            std::size_t end = start;
            for (;; ++end) {
                end = FHtml.find("</", end);
                if (end == std::string_view::npos) {
                    end = FHtml.size();
                    break;
                }
                if (Html::LowerCopy(FHtml.substr(end, closer.size())) == closer)
                    break;
            }
            if (tag.Name == "style")
                FScan.Styles.push_back({std::string(FHtml.substr(start, end - start)), LineAt(start), false});
            FReader.MoveTo(end);
        }
    }

    std::string_view FHtml;
    Html::TReader FReader;
    std::size_t FCounted = 0;  // where FLine was counted to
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
    constexpr std::string_view Link = "link";
    Html::TTag tag;
    for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
        const std::size_t afterName = at + 1 + Link.size();
        if (afterName >= html.size())
            break;
        if (Html::LowerCopy(html.substr(at + 1, Link.size())) != Link ||
            !(Html::IsSpace(html[afterName]) || html[afterName] == '/' || html[afterName] == '>'))
            continue;
        Html::ReadTag(html, at, Html::TReading::AsWritten, tag);
        if (Html::LowerCopy(Value(tag, "rel").value_or("")) != "stylesheet" || tag.Attribute("type"))
            continue;
        out.append(html.substr(copied, afterName - copied));
        out.append(" type=\"text/css\"");
        copied = afterName;
    }
    out.append(html.substr(copied));
    return out;
}

}  // namespace Varnel::Page
