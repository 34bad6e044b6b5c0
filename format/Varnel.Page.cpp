#include "Varnel.Page.hpp"

#include "Varnel.Html.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace Varnel::Page {

namespace {

// Looked up by exact comparison, so a name added here has to be lower case.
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

// The elements that may hold the main text or navigation: those a page
// must end with their end tag, so that the region ends where they do.
constexpr auto RegionTags = std::to_array<std::string_view>({"address", "article", "aside", "div", "dl", "footer",
                                                             "form", "main", "menu", "nav", "ol", "section", "span",
                                                             "table", "ul"});
constexpr auto NavigationTags = std::to_array<std::string_view>({"aside", "footer", "nav"});
constexpr auto NavigationRoles = std::to_array<std::string_view>(
    {"banner", "complementary", "contentinfo", "navigation", "search"});
// What Qt's, Sphinx's and Doxygen's pages, and common site themes, call
// their breadcrumbs, sidebars, tables of contents, banners and footers.
constexpr auto NavigationNames = std::to_array<std::string_view>(
    {"breadcrumb", "breadcrumbs", "footer", "nav", "navbar", "navigation", "navigationbar", "navpath", "navrow",
     "sidebar", "sphinxsidebar", "titlearea", "toc"});

// Whether a run of ASCII letters of `value`, in lower case, is one of `words`.
template <std::size_t N>
bool HasWord(std::string_view value, const std::array<std::string_view, N>& words)
{
    for (std::size_t i = 0; i < value.size();) {
        const auto letter = [&](std::size_t at) { return std::isalpha(static_cast<unsigned char>(value[at])) != 0; };
        if (!letter(i)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < value.size() && letter(end))
            ++end;
        if (In(words, Html::LowerCopy(value.substr(i, end - i))))
            return true;
        i = end;
    }
    return false;
}

// The regions of a page's body that hold its main text and its navigation,
// as the body's text grows: each begins where its element opens and ends
// where the element's own end tag closes it (elements of the same name
// inside it counted), or at the page's end.
class TRegions {
public:
    using TSpan = std::pair<std::size_t, std::size_t>;

    void Open(const Html::TTag& tag, std::size_t at)
    {
        if (tag.SelfClosing || !In(RegionTags, tag.Name))
            return;
        for (TOpen& open : FOpen)
            open.Depth += open.Tag == tag.Name;
        const Html::TAttribute* role = tag.Attribute("role");
        const bool main = !FMainSeen && (tag.Name == "main" || (role && HasWord(role->Value, MainRole)));
        const Html::TAttribute* id = tag.Attribute("id");
        const Html::TAttribute* classes = tag.Attribute("class");
        if (!main && !In(NavigationTags, tag.Name) && !(role && HasWord(role->Value, NavigationRoles)) &&
            !(id && HasWord(id->Value, NavigationNames)) && !(classes && HasWord(classes->Value, NavigationNames)))
            return;
        FMainSeen = FMainSeen || main;
        FOpen.push_back({tag.Name, 1, main, at});
    }
    void Close(std::string_view name, std::size_t at)
    {
        for (auto open = FOpen.begin(); open != FOpen.end();) {
            if (open->Tag == name && --open->Depth == 0) {
                End(*open, at);
                open = FOpen.erase(open);
            } else {
                ++open;
            }
        }
    }

    // A block ends at `at`: a paragraph, a heading, a cell.
    void Break(std::size_t at)
    {
        if (FBreaks.empty() || FBreaks.back() != at)
            FBreaks.push_back(at);
    }

    // The blocks of the main text of a body of `size` bytes, moved by `shift`.
    std::vector<TSpan> MainText(std::size_t size, std::size_t shift)
    {
        for (const TOpen& open : FOpen)
            End(open, size);
        FOpen.clear();
        const TSpan main = FMain.value_or(TSpan{0, size});
        std::sort(FNavigation.begin(), FNavigation.end());
        std::vector<TSpan> spans;
        auto breaks = FBreaks.begin();
        const auto add = [&](std::size_t begin, std::size_t end) {
            for (; breaks != FBreaks.end() && *breaks <= begin; ++breaks) {
            }
            for (; breaks != FBreaks.end() && *breaks < end; begin = *breaks++)
                if (*breaks > begin)
                    spans.emplace_back(begin + shift, *breaks + shift);
            if (end > begin)
                spans.emplace_back(begin + shift, end + shift);
        };
        std::size_t from = main.first;
        for (const auto& [begin, end] : FNavigation) {
            if (begin > from && from < main.second)
                add(from, std::min(begin, main.second));
            from = std::max(from, end);
        }
        if (from < main.second)
            add(from, main.second);
        return spans;
    }

private:
    static constexpr std::array<std::string_view, 1> MainRole = {"main"};
    struct TOpen {
        std::string Tag;
        int Depth;
        bool Main;
        std::size_t Begin;
    };
    void End(const TOpen& open, std::size_t at)
    {
        if (open.Main)
            FMain = TSpan{open.Begin, at};
        else
            FNavigation.emplace_back(open.Begin, at);
    }

    std::vector<TOpen> FOpen;
    std::vector<std::size_t> FBreaks;
    bool FMainSeen = false;
    std::optional<TSpan> FMain;
    std::vector<TSpan> FNavigation;
};

// An attribute's value with its entities decoded, or none.
std::optional<std::string> Value(const Html::TTag& tag, std::string_view name)
{
    // A missing attribute gives none and an empty one gives an empty string; callers tell the two
    // apart.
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
                    FRegions.Close(tag.Name, FBody.size());
                } else {
                    if (!FInHead)
                        FRegions.Open(tag, FBody.size());
                    Open(tag, line);
                }
                if (In(BreakingTags, tag.Name)) {
                    FSpace = !FBody.empty();
                    FRegions.Break(FBody.size());
                }
            }
        }
        FScan.Title = CollapseSpace(FScan.Title);
        FScan.Text = FScan.Title + "\n" + FBody;
        FScan.MainText = FRegions.MainText(FBody.size(), FScan.Title.size() + 1);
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
            AddBody(Html::DecodeEntities(raw));
    }

    // The body's text with runs of white space made one blank as it comes,
    // so that the regions' places in it are the places in the page's text.
    void AddBody(std::string_view text) { AppendCollapsed(FBody, FSpace, text); }

    // `text` after `out` with runs of white space made one blank, none at
    // the start; `space`: white space came after out's last character.
    static void AppendCollapsed(std::string& out, bool& space, std::string_view text)
    {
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
    }

    static std::string CollapseSpace(std::string_view text)
    {
        std::string out;
        out.reserve(text.size());
        bool space = false;
        AppendCollapsed(out, space, text);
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
    bool FSpace = false;  // white space came after the body's last character
    TRegions FRegions;
    TScan FScan;
};

}  // namespace

bool IsRenderedTag(std::string_view name) { return In(RenderedTags, name); }

TScan Scan(std::string_view html) { return TScanner(html).Run(); }

// Inserts the type right behind the tag name and copies the rest byte for byte; a page without
// such a link comes back unchanged.
std::string WithStyleSheetType(std::string_view html)
{
    std::string out;
    out.reserve(html.size());
    std::size_t copied = 0;
    constexpr std::string_view Link = "link";
    Html::TTag tag;
    for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
        // For a tag at 0 this is 5. If no character is left behind the name, a later "<" has even
        // less room, so the search ends.
        const std::size_t afterName = at + 1 + Link.size();
        if (afterName >= html.size())
            break;
        if (Html::LowerCopy(html.substr(at + 1, Link.size())) != Link ||
            !(Html::IsSpace(html[afterName]) || html[afterName] == '/' || html[afterName] == '>'))
            continue;
        Html::ReadTag(html, at, Html::TReading::AsWritten, tag);
        // A type that is present, even an empty one, is left as written.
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
