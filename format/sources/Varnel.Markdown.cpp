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
std::string Mend(std::string_view html, std::string& title)
{
    std::string out;
    out.reserve(html.size() + html.size() / 8);
    std::map<std::string, int> ids;  // given so far, against two headings of one text
    Html::TReader reader(html, Html::TReading::AsWritten);
    std::size_t copied = 0;
    while (reader.Next()) {
        const Html::TToken& token = reader.Token();
        if (token.Kind != Html::TKind::Tag)
            continue;
        const Html::TTag& tag = reader.Tag();
        if (tag.Closing)
            continue;
        if (tag.Name == "a") {
            const Html::TAttribute* href = tag.Attribute("href");
            if (!href)
                continue;
            const std::string decoded = Html::DecodeEntities(href->Value);
            const std::string mended = LinkToPage(decoded);
            if (mended == decoded)
                continue;
            const auto at = static_cast<std::size_t>(href->Value.data() - html.data());
            out.append(html.substr(copied, at - copied)).append(Escaped(mended));
            copied = at + href->Value.size();
        } else if (tag.Name.size() == 2 && tag.Name[0] == 'h' && tag.Name[1] >= '1' && tag.Name[1] <= '6') {
            const std::size_t close = html.find("</" + tag.Name, token.End);
            std::string text;
            Html::TReader inner(html.substr(token.End, close == std::string_view::npos ? 0 : close - token.End),
                                Html::TReading::AsWritten);
            while (inner.Next())
                if (inner.Token().Kind == Html::TKind::Text)
                    text += Html::DecodeEntities(inner.Token().Text);
            if (title.empty())
                title = text;
            if (tag.Attribute("id"))
                continue;
            std::string id = HeadingId(text);
            if (const int seen = ids[id]++; seen > 0)
                id += "-" + std::to_string(seen);
            const std::size_t nameEnd = token.Begin + 1 + tag.Name.size();
            out.append(html.substr(copied, nameEnd - copied)).append(" id=\"" + Escaped(id) + "\"");
            copied = nameEnd;
        }
    }
    return out.append(html.substr(copied));
}

}  // namespace

bool IsMarkdown(std::string_view name)
{
    const std::string lower = Lower(name);
    return lower.ends_with(".md") || lower.ends_with(".markdown");
}

std::string PageName(std::string_view name) { return std::string(name.substr(0, name.rfind('.'))) + ".html"; }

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
    // Tables and bare links as authors write them on GitHub; not its task
    // lists, whose check boxes the viewer does not show.
    if (md_html(
            markdown.data(), static_cast<MD_SIZE>(markdown.size()),
            [](const MD_CHAR* text, MD_SIZE size, void* out) { static_cast<std::string*>(out)->append(text, size); },
            &body, MD_FLAG_TABLES | MD_FLAG_PERMISSIVEAUTOLINKS, MD_HTML_FLAG_SKIP_UTF8_BOM) != 0)
        throw std::bad_alloc();  // md4c fails only for want of memory
    std::string title;
    body = Mend(body, title);
    if (title.empty())
        title = fallbackTitle;
    return "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + Escaped(title) +
           "</title>\n</head>\n<body>\n" + body + "</body>\n</html>\n";
}

}  // namespace Varnel::Markdown
