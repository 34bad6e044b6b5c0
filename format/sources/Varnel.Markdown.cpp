#include "Varnel.Markdown.hpp"

#include "Varnel.Html.hpp"

#include <md4c-html.h>

#include <algorithm>
#include <map>
#include <new>

namespace Varnel::Markdown {

namespace {

std::string Lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Html::Lower);
    return out;
}

std::string Escaped(std::string_view text)
{
    std::string out;
    for (const char c : text)
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;" : std::string(1, c);
    return out;
}

// A link written to another Markdown page, "other.md#place", made one to the
// page it becomes; links with a scheme are left as they are.
std::string LinkToPage(std::string_view href)
{
    const std::size_t end = std::min(href.find_first_of("?#"), href.size());
    const std::string_view path = href.substr(0, end);
    const std::size_t colon = path.find(':');
    if ((colon != std::string_view::npos && path.find('/') > colon) || !IsMarkdown(path))
        return std::string(href);
    return PageName(path) + std::string(href.substr(end));
}

// md4c's HTML, its headings given ids and its links to Markdown pages mended.
// Only the tags that matter are read, where a "<" starts them: the text
// between is passed over, which makes this a fraction of the conversion.
void Mend(std::string_view html, std::string& title, std::string& out)
{
    std::map<std::string, int> ids;  // given so far, against two headings of one text
    std::size_t copied = 0;
    Html::TTag tag;
    for (std::size_t at = html.find('<'); at != std::string_view::npos && at + 2 < html.size();
         at = html.find('<', at + 1)) {
        const char first = Html::Lower(html[at + 1]), second = html[at + 2];
        const bool link = first == 'a' && Html::IsSpace(second);
        const bool heading = first == 'h' && second >= '1' && second <= '6' && at + 3 < html.size() &&
                             (html[at + 3] == '>' || Html::IsSpace(html[at + 3]));
        if (!link && !heading)
            continue;
        const std::size_t end = Html::ReadTag(html, at, Html::TReading::AsWritten, tag);
        if (link) {
            const Html::TAttribute* href = tag.Attribute("href");
            if (!href)
                continue;
            const std::string decoded = Html::DecodeEntities(href->Value);
            const std::string mended = LinkToPage(decoded);
            if (mended == decoded)
                continue;
            const auto value = static_cast<std::size_t>(href->Value.data() - html.data());
            out.append(html.substr(copied, value - copied)).append(Escaped(mended));
            copied = value + href->Value.size();
            continue;
        }
        const std::size_t close = html.find("</" + tag.Name, end);
        const std::string text = TextOf(html.substr(end, close == std::string_view::npos ? 0 : close - end));
        // The first heading with words in it, as the title shows them.
        if (title.empty() && std::any_of(text.begin(), text.end(), [](char c) { return !Html::IsSpace(c); }))
            title = text;
        if (tag.Attribute("id"))
            continue;
        std::string id = HeadingId(text);
        if (const int seen = ids[id]++; seen > 0)
            id += "-" + std::to_string(seen);
        const std::size_t nameEnd = at + 1 + tag.Name.size();
        out.append(html.substr(copied, nameEnd - copied)).append(" id=\"" + Escaped(id) + "\"");
        copied = nameEnd;
    }
    out.append(html.substr(copied));
}

}  // namespace

bool IsMarkdown(std::string_view name)
{
    const std::string lower = Lower(name);
    return lower.ends_with(".md") || lower.ends_with(".markdown");
}

std::string PageName(std::string_view name) { return std::string(name.substr(0, name.rfind('.'))) + ".html"; }

std::string TextOf(std::string_view html)
{
    std::string text;
    bool inTag = false;
    for (const char c : html) {
        if (c == '<' || c == '>')
            inTag = c == '<';
        else if (!inTag)
            text.push_back(c);
    }
    return Html::DecodeEntities(text);
}

std::string HeadingId(std::string_view text)
{
    std::string id;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || (c >= '0' && c <= '9') || c == '_' || c == '-')
            id.push_back(c);
        else if (c >= 'A' && c <= 'Z')
            id.push_back(Html::Lower(c));
        else if (c >= 'a' && c <= 'z')
            id.push_back(c);
        else if (c == ' ')
            id.push_back('-');
    }
    return id.empty() ? "section" : id;
}

std::string ToHtml(std::string_view markdown, std::string_view fallbackTitle)
{
    std::string body;
    body.reserve(markdown.size() + markdown.size() / 4);
    // Tables and bare links as authors write them on GitHub; not its task
    // lists, whose check boxes the viewer does not show.
    if (md_html(
            markdown.data(), static_cast<MD_SIZE>(markdown.size()),
            [](const MD_CHAR* text, MD_SIZE size, void* out) { static_cast<std::string*>(out)->append(text, size); },
            &body, MD_FLAG_TABLES | MD_FLAG_PERMISSIVEAUTOLINKS, MD_HTML_FLAG_SKIP_UTF8_BOM) != 0)
        throw std::bad_alloc();  // md4c fails only for want of memory
    // The page made in one string, its title filled in once its first heading is read.
    constexpr std::string_view Head = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    constexpr std::string_view Body = "</title>\n</head>\n<body>\n";
    std::string page, title;
    page.reserve(Head.size() + Body.size() + body.size() + body.size() / 8 + 256);
    page.append(Head).append(Body);
    Mend(body, title, page);
    page.append("</body>\n</html>\n");
    page.insert(Head.size(), Escaped(title.empty() ? std::string(fallbackTitle) : title));
    return page;
}

}  // namespace Varnel::Markdown
