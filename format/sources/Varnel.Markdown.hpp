// Markdown pages, turned into HTML pages when they are packed: CommonMark
// with GitHub's tables and autolinks (md4c), each heading given an id from
// its text (as GitHub does, so that "page.md#a-heading" leads to it), and
// links to other Markdown pages made links to the pages they become.
#pragma once

#include <string>
#include <string_view>

namespace Varnel::Markdown {

// Whether the entry is a Markdown page: its name ends in .md or .markdown.
bool IsMarkdown(std::string_view name);

// The page a Markdown page becomes: "guide/start.md" is "guide/start.html".
std::string PageName(std::string_view name);

// The whole HTML page; its title the text of its first heading, or
// `fallbackTitle` where it has none.
std::string ToHtml(std::string_view markdown, std::string_view fallbackTitle);

// The text of a heading's markup: its tags left out, its entities decoded.
std::string TextOf(std::string_view html);

// The id GitHub gives a heading of this text: lower case, blanks made "-",
// punctuation left out.
std::string HeadingId(std::string_view text);

}  // namespace Varnel::Markdown
