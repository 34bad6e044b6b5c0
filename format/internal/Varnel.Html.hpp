// The one reader of a help page's markup: text, tags with their attributes,
// comments and declarations, and the entities in text. It reads any bytes,
// in time linear in their length, and never fails: what is not markup is text.
//
// Two passes read pages, and each needs the markup read its own way:
//   TReading::AsWritten for the page scan (checks and search), which reports
//     names as the author wrote them and takes a "<" that no letter follows as
//     text, as browsers do;
//   TReading::Bounded for the bounded pass before rendering, which stands in
//     for the renderer: every "<" begins markup, blanks after it passed over
//     ("< x>" is an element), a name is letters, digits, "-", "_" and ":"
//     alone, so that no stray character hides markup from the pass, and an
//     end tag ends at the next ">" whatever it holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Varnel::Html {

enum class TReading { AsWritten, Bounded };

// Inline: the passes ask them of every byte of a page.
inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
std::string LowerCopy(std::string_view text);

struct TAttribute {
    std::string_view Name;   // as written
    std::string_view Value;  // as written, entities and all; empty without one
};

struct TTag {
    std::string Name;  // lower case; empty for an end tag that names nothing
    bool Closing = false;
    bool SelfClosing = false;  // written "/>"
    std::vector<TAttribute> Attributes;

    // The first attribute of that name (given in lower case), or none.
    const TAttribute* Attribute(std::string_view name) const;
};

enum class TKind {
    Text,
    Tag,
    Comment,      // <!-- ... -->
    Declaration,  // <!DOCTYPE ...>, <?xml ...>, and any other <! or <?
};

struct TToken {
    TKind Kind = TKind::Text;
    std::size_t Begin = 0;  // where it starts in the page
    std::size_t End = 0;    // just past it
    // Text: the text, entities not decoded. Declaration: its name as written,
    // "!" or "?" first ("!DOCTYPE").
    std::string_view Text;
};

class TReader {
public:
    TReader(std::string_view html, TReading reading) : FHtml(html), FReading(reading) {}

    // Reads the next token; false at the end of the page.
    bool Next();
    const TToken& Token() const { return FToken; }
    // The tag the last token is, when it is one.
    const TTag& Tag() const { return FTag; }

    // Where reading goes on: the end of the last token, unless moved.
    std::size_t Position() const { return FAt; }
    // Goes on reading at `at`, past what a caller takes as raw text (a style
    // sheet, a script).
    void MoveTo(std::size_t at) { FAt = at < FHtml.size() ? at : FHtml.size(); }

private:
    std::string_view FHtml;
    TReading FReading;
    std::size_t FAt = 0;
    TToken FToken;
    TTag FTag;
};

// Reads the tag that starts at html[at] == '<' into `tag` and returns where it
// ends, just past its ">". For a caller that finds tags by itself.
std::size_t ReadTag(std::string_view html, std::size_t at, TReading reading, TTag& tag);

// The text with its character references (&amp;, &#233;, &#xE9;, and the
// named ones help pages use) decoded into UTF-8; anything else stays as written.
std::string DecodeEntities(std::string_view text);

}  // namespace Varnel::Html
