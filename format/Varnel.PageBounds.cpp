/*
 * Decides whether a page or a style sheet stays within given limits, and returns the reason when
 * it does not. A page is measured by its bytes first, then token by token: text for its longest
 * word, tags for their number, nesting, the numbers in their attributes and the cells of their
 * tables. Refuse keeps the first reason, and Run stops at the next token. FOpen and FTables follow
 * the open elements and tables, and Open and Close have to keep them in step. A style sheet is
 * measured by bytes and numbers alone.
 */
#include "Varnel.PageBounds.hpp"

#include "Varnel.Html.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <vector>

namespace Varnel::PageBounds {

namespace {

// These elements have no end tag. Put on FOpen, a long run of br would look like deep nesting.
bool IsVoid(std::string_view name)
{
    static constexpr std::string_view voids[] = {"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                                 "input", "link", "meta", "param", "source", "track", "wbr"};
    return std::find(std::begin(voids), std::end(voids), name) != std::end(voids);
}

// Elements inside which a word runs on.
bool IsInline(std::string_view name)
{
    static constexpr std::string_view inlines[] = {"a",      "abbr", "b",   "big", "cite",  "code", "em",
                                                   "font",   "i",    "kbd", "s",   "small", "span", "strike",
                                                   "strong", "sub",  "sup", "tt",  "u",     "var"};
    return std::find(std::begin(inlines), std::end(inlines), name) != std::end(inlines);
}

// Elements that the next one of their kind closes (<li>a<li>b are siblings),
// unless an element that holds them lies in between.
std::string_view SiblingKind(std::string_view name)
{
    if (name == "td" || name == "th")
        return "td";
    if (name == "dt" || name == "dd")
        return "dt";
    // The result is a view of the argument and lasts no longer than it does.
    if (name == "p" || name == "li" || name == "tr" || name == "option")
        return name;
    return {};
}

// Tells where the search for an open sibling stops. In a list inside a list item, the inner ul
// lies between the two li, so the inner li does not close the outer one.
bool HoldsSiblings(std::string_view kind, std::string_view name)
{
    if (name == "table")
        return true;
    if (kind == "td")
        return name == "tr";
    if (kind == "li")
        return name == "ul" || name == "ol";
    if (kind == "dt")
        return name == "dl";
    if (kind == "option")
        return name == "select";
    if (kind == "p")
        return name == "td" || name == "th" || name == "li" || name == "div" || name == "blockquote";
    return false;
}

std::string Number(double value)
{
    // Fixed notation without a precision gives the shortest digits: 12 is "12". A value such as
    // 1e40 does not fit and gets the phrase instead.
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::string("more than a billion");
}

bool IsWordChar(char c)
{
    // With "-" and "#" inside words, font-size is one word and #102030 does not start with a
    // digit. The cast is needed because isalnum is undefined for negative values.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '#' || c == '.';
}

// Every number in `text` (CSS or an attribute's value) checked against the
// limits, and one in a declaration of "font-size" or "font" against the font
// limit. Words that merely hold digits (colours such as #102030, names) are
// not numbers. Linear in the length of the text.
std::optional<std::string> CheckNumbers(std::string_view text, const TPageLimits& limits)
{
    // Set by the property's name and cleared at the next semicolon or brace, so it covers the
    // values of one declaration.
    bool fontDeclaration = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = Html::Lower(text[i]);
        if (c == ';' || c == '{' || c == '}') {
            fontDeclaration = false;
            ++i;
            continue;
        }
        if (!IsWordChar(c)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsWordChar(text[end]))
            ++end;
        std::string_view word = text.substr(i, end - i);
        i = end;
        // The sign is dropped, so -5000 is measured as 5000.
        if (word.starts_with('-') || word.starts_with('+'))
            word.remove_prefix(1);
        if (word.empty() ||
            !(std::isdigit(static_cast<unsigned char>(word[0])) ||
              (word[0] == '.' && word.size() > 1 && std::isdigit(static_cast<unsigned char>(word[1]))))) {
            const std::string lower = Html::LowerCopy(word);
            // The whole word has to match: font-family does not bring in the font limit, while in
            // "font: 12px Arial" the 12 is held to it.
            if (lower == "font-size" || lower == "font")
                fontDeclaration = true;
            continue;
        }
        double value = 0;
        // Reads the leading number and stops at the unit: "12px" gives 12.
        std::from_chars(word.data(), word.data() + word.size(), value);
        if (fontDeclaration && value > limits.FontSize)
            return "it asks for a font size of " + Number(value) + ", more than the " + Number(limits.FontSize) +
                   " a page may use";
        if (value > limits.Length)
            return "it names the size " + Number(value) + ", more than the " + Number(limits.Length) +
                   " a page may use";
    }
    return std::nullopt;
}

struct TTable {
    std::size_t Rows = 0;
    std::size_t Columns = 0;
    // Columns taken so far in the current row, spans included; the next tr sets it back to 0.
    std::size_t RowWidth = 0;
    std::size_t LongestSpan = 1;  // rows a cell reaches down
};

// Cells the renderer lays out for the table: every row as wide as the widest.
std::size_t Grid(const TTable& table)
{
    // Cells without a tr still make one row, and the longest span may reach below the last row.
    // Three rows, a span of 4 and 5 columns count as 6 rows, 30 cells.
    const std::size_t rows = std::max<std::size_t>(table.Rows, 1) + table.LongestSpan - 1;
    return table.Columns > std::numeric_limits<std::size_t>::max() / rows ? std::numeric_limits<std::size_t>::max()
                                                                          : rows * table.Columns;
}

class TScanner {
public:
    TScanner(std::string_view html, const TPageLimits& limits)
        : FHtml(html), FLimits(limits), FReader(html, Html::TReading::Bounded)
    {
    }

    std::optional<std::string> Run()
    {
        if (FHtml.size() > FLimits.Bytes)
            return "it is " + std::to_string(FHtml.size()) + " bytes long, more than the " +
                   std::to_string(FLimits.Bytes) + " a page may have";
        while (!FWhy && FReader.Next()) {
            if (FReader.Token().Kind == Html::TKind::Text)
                Text(FReader.Token().Text);
            else if (FReader.Token().Kind == Html::TKind::Tag)
                Tag(FReader.Tag());
        }
        return FWhy;
    }

private:
    // Text between tags: a word runs on across tags (<b>a</b>b is one word).
    void Text(std::string_view text)
    {
        for (const char c : text) {
            // Counts bytes, not characters, and carries on from the previous text token unless a
            // tag in between has reset it.
            FWord = Html::IsSpace(c) ? 0 : FWord + 1;
            if (FWord > FLimits.Word)
                return Refuse("it has a word longer than the " + std::to_string(FLimits.Word) +
                              " bytes a line can be broken in");
        }
    }

    void Refuse(std::string why)
    {
        // One tag can break several limits; the first reason found is the one reported.
        if (!FWhy)
            FWhy = std::move(why);
    }

    void Tag(const Html::TTag& tag)
    {
        if (!IsInline(tag.Name))
            FWord = 0;  // the element starts a new line or cell
        if (tag.Closing)
            return Close(tag.Name);
        // Counts start tags, void and self-closing ones included. Exactly the limit is still
        // allowed.
        if (++FElements > FLimits.Elements)
            return Refuse("it has more than the " + std::to_string(FLimits.Elements) + " elements a page may have");
        std::size_t colspan = 1, rowspan = 1;
        for (const Html::TAttribute& attribute : tag.Attributes)
            CheckAttribute(tag.Name, attribute, colspan, rowspan);
        if (tag.Name == "style") {
            // As the renderer reads a style sheet: up to the next end tag, whichever.
            const std::size_t start = FReader.Position();
            constexpr std::string_view EndTag = "</";
            const std::size_t endTag = FHtml.find(EndTag, start);
            const std::size_t end = endTag == std::string_view::npos ? FHtml.size() : endTag + EndTag.size();
            if (auto why = CheckNumbers(FHtml.substr(start, end - start), FLimits))
                Refuse(*why);
            const std::size_t close = FHtml.find('>', end);
            // Goes past the end tag, so Run does not see it. That fits the return below: a style
            // element is not put on FOpen.
            FReader.MoveTo(close == std::string_view::npos ? FHtml.size() : close + 1);
            return;
        }
        Open(tag.Name, colspan, rowspan, tag.SelfClosing);
    }

    // Checks the numbers an attribute gives, and takes the spans of a cell.
    void CheckAttribute(const std::string& element, const Html::TAttribute& written, std::size_t& colspan,
                        std::size_t& rowspan)
    {
        const std::string attribute = Html::LowerCopy(written.Name);
        const std::string_view value = written.Value;
        if (attribute == "style") {
            if (auto why = CheckNumbers(value, FLimits))
                Refuse(*why);
        } else if (attribute == "width" || attribute == "height" || attribute == "border" ||
                   attribute == "cellpadding" || attribute == "cellspacing" || attribute == "colspan" ||
                   attribute == "rowspan" || attribute == "size" || attribute == "start" || attribute == "value") {
            // The size of a font element is a font size, so it is given the property's name: "7"
            // is checked as "font-size:7" and meets the font limit.
            const std::string numbers = element == "font" && attribute == "size" ? "font-size:" + std::string(value)
                                                                                 : std::string(value);
            if (auto why = CheckNumbers(numbers, FLimits))
                Refuse(*why);
            // Stays 1 when the value does not start with a digit; a 0 is raised to 1 below.
            std::size_t number = 1;
            std::from_chars(value.data(), value.data() + value.size(), number);
            if (attribute == "colspan")
                colspan = std::max<std::size_t>(number, 1);
            if (attribute == "rowspan")
                rowspan = std::max<std::size_t>(number, 1);
        }
    }

    void Open(const std::string& name, std::size_t colspan, std::size_t rowspan, bool selfClosing)
    {
        if (const std::string_view kind = SiblingKind(name); !kind.empty()) {
            for (auto open = FOpen.rbegin(); open != FOpen.rend() && !HoldsSiblings(kind, *open); ++open)
                if (SiblingKind(*open) == kind) {
                    // Removes the sibling and what is still open inside it: with ul, li and b
                    // open, a new li leaves just ul. No table can be among them, because
                    // HoldsSiblings stops the search at a table for each kind, so FTables needs no
                    // change here.
                    FOpen.erase(std::prev(open.base()), FOpen.end());
                    break;
                }
        }
        if (name == "table") {
            FTables.emplace_back();
            if (FTables.size() > FLimits.TableDepth)
                return Refuse("it has tables nested more than " + std::to_string(FLimits.TableDepth) + " deep");
        } else if (name == "tr" && !FTables.empty()) {
            TTable& table = FTables.back();
            ++table.Rows;
            table.RowWidth = 0;
        } else if ((name == "td" || name == "th") && !FTables.empty()) {
            TTable& table = FTables.back();
            table.RowWidth += colspan;
            table.Columns = std::max(table.Columns, table.RowWidth);
            table.LongestSpan = std::max(table.LongestSpan, rowspan);
            // The limit is for the whole page: closed tables plus the open ones as they stand with
            // this cell. An outer table of 4 cells and an inner one of 9 count as 13. An open
            // table adds at most one more than the limit, enough to be refused without a huge sum.
            std::size_t cells = FClosedCells;
            for (const TTable& open : FTables)
                cells += std::min(Grid(open), FLimits.TableCells + 1);
            if (cells > FLimits.TableCells)
                return Refuse("it has tables of more than the " + std::to_string(FLimits.TableCells) +
                              " cells a page may have");
        }
        // Neither kind has content to nest, so it adds to the element count but not to the depth.
        if (IsVoid(name) || selfClosing)
            return;
        FOpen.push_back(name);
        if (FOpen.size() > FLimits.Depth)
            Refuse("it has elements nested more than " + std::to_string(FLimits.Depth) + " deep");
    }

    void Close(const std::string& name)
    {
        // Searches from the innermost element outwards, so the end tag closes the nearest one of
        // its name and what lies inside it: with div, b and i open, closing b leaves div.
        const auto found = std::find(FOpen.rbegin(), FOpen.rend(), name);
        if (found == FOpen.rend())
            return;  // a stray end tag
        const auto first = std::prev(found.base());
        // Closing an element closes every table still open inside it.
        for (auto tables = std::count(first, FOpen.end(), "table"); tables > 0 && !FTables.empty(); --tables) {
            // The cells move to the page's total before the table goes; otherwise many small
            // tables in a row would each start from nothing.
            FClosedCells += Grid(FTables.back());
            FTables.pop_back();
        }
        FOpen.erase(first, FOpen.end());
    }

    std::string_view FHtml;
    const TPageLimits& FLimits;
    Html::TReader FReader;
    std::size_t FElements = 0;
    // Names of the open elements, the outermost first; its size is the nesting depth.
    std::vector<std::string> FOpen;
    // The open tables, the innermost last; rows and cells belong to that one.
    std::vector<TTable> FTables;
    std::size_t FClosedCells = 0;  // of the tables closed so far
    std::size_t FWord = 0;         // bytes of the word the text ends in
    std::optional<std::string> FWhy;
};

}  // namespace

std::optional<std::string> PageBeyondLimits(std::string_view html, const TPageLimits& limits)
{
    return TScanner(html, limits).Run();
}

// Shares the byte limit and the number check with pages, and takes plain CSS without any HTML
// around it.
std::optional<std::string> StyleSheetBeyondLimits(std::string_view css, const TPageLimits& limits)
{
    if (css.size() > limits.Bytes)
        return "it is " + std::to_string(css.size()) + " bytes long, more than the " + std::to_string(limits.Bytes) +
               " a style sheet may have";
    return CheckNumbers(css, limits);
}

}  // namespace Varnel::PageBounds
