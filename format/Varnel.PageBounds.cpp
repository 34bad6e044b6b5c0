#include "Varnel.PageBounds.hpp"

#include "Varnel.Html.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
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
    // A line height draws a line as tall as the font it names would.
    const char* fontDeclaration = nullptr;
    // In the shorthand "font", a number without a unit before any "/" is the
    // font's weight (400, 700), not its size: sizes there take a unit.
    bool shorthand = false, slashed = false;
    // A declaration whose numbers are no sizes: a stacking order, a weight,
    // a count (z-index: 2147483647 is common in documentation's style sheets).
    bool noSizes = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = Html::Lower(text[i]);
        if (c == ';' || c == '{' || c == '}') {
            fontDeclaration = nullptr;
            shorthand = slashed = noSizes = false;
            ++i;
            continue;
        }
        if (!IsWordChar(c)) {
            slashed = slashed || c == '/';
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsWordChar(text[end]))
            ++end;
        std::string_view word = text.substr(i, end - i);
        i = end;
        if (word.starts_with('-') || word.starts_with('+'))
            word.remove_prefix(1);
        if (word.empty() ||
            !(std::isdigit(static_cast<unsigned char>(word[0])) ||
              (word[0] == '.' && word.size() > 1 && std::isdigit(static_cast<unsigned char>(word[1]))))) {
            const std::string lower = Html::LowerCopy(word);
            if (lower == "font-size" || lower == "font" || lower == "line-height") {
                fontDeclaration = lower == "line-height" ? "a line height" : "a font size";
                shorthand = lower == "font";
                slashed = false;
            } else if (lower == "z-index" || lower == "font-weight" || lower == "opacity" || lower == "order" ||
                       lower == "flex-grow" || lower == "flex-shrink" || lower.starts_with("counter-")) {
                noSizes = true;
            }
            continue;
        }
        if (noSizes)
            continue;
        double value = 0;
        const char* numberEnd = std::from_chars(word.data(), word.data() + word.size(), value).ptr;
        const std::string unit = end < text.size() && text[end] == '%'
                                     ? std::string("%")
                                     : Html::LowerCopy(word.substr(static_cast<std::size_t>(numberEnd - word.data())));
        const bool weight = shorthand && !slashed && unit.empty();
        // A size relative to the font it is in, counted at the default
        // font's 16 pixels (a page's relative sizes nest as the viewer's
        // limit on fonts allows).
        const double size = unit == "%" ? value / 100 * 16 : unit == "em" || unit == "rem" ? value * 16 : value;
        if (fontDeclaration && !weight && size > limits.FontSize)
            return std::string("it asks for ") + fontDeclaration + " of " + Number(value) + unit + ", more than the " +
                   Number(limits.FontSize) + " a page may use";
        if (value > limits.Length)
            return "it names the size " + Number(value) + ", more than the " + Number(limits.Length) +
                   " a page may use";
    }
    return std::nullopt;
}

// Whether `css` (a style sheet, or an element's style) keeps the lines of
// text as they are written: white-space as pre, pre-wrap or pre-line.
bool KeepsLines(std::string_view css)
{
    const std::string lower = Html::LowerCopy(css);
    constexpr std::string_view Property = "white-space";
    for (std::size_t at = lower.find(Property); at != std::string::npos; at = lower.find(Property, at + 1)) {
        std::size_t value = at + Property.size();
        while (value < lower.size() && (Html::IsSpace(lower[value]) || lower[value] == ':'))
            ++value;
        if (lower.compare(value, 3, "pre") == 0)
            return true;
    }
    return false;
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
        : FHtml(html), FLimits(limits), FReader(html, Html::TReading::Bounded),
          // A line of the largest text; at the narrowest layout, a line holds
          // as many of its letters as fit, at their usual width.
          FLineHeight(1.25 * limits.FontSize),
          FLineLetters(std::max(1.0, std::floor(NarrowestLayout / (0.6 * limits.FontSize))))
    {
    }

    std::optional<TBeyond> Run()
    {
        if (FHtml.size() > FLimits.Bytes)
            return TBeyond{"it is " + std::to_string(FHtml.size()) + " bytes long, more than the " +
                               std::to_string(FLimits.Bytes) + " a page may have",
                           FLimits.Bytes};
        while (!FWhy && FReader.Next()) {
            if (FReader.Token().Kind == Html::TKind::Text)
                Text(FReader.Token().Text);
            else if (FReader.Token().Kind == Html::TKind::Tag)
                Tag(FReader.Tag());
        }
        return FWhy;
    }

private:
    // Text between tags: a word runs on across tags (<b>a</b>b is one word),
    // and a paragraph across inline elements.
    void Text(std::string_view text)
    {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if ((FPreformatted > 0 || FEveryLineKept) && c == '\n') {
                // The renderer makes each line of text it keeps a paragraph of its own.
                FParagraph = 0;
                FLetters = 0;
                if (!CountElement(i))
                    return;
            } else if ((!Html::IsSpace(c) || FWord > 0) && ++FLetters > FLineLetters) {
                // A run of blanks is one; a full line goes on in the next.
                FLetters = 1;
                Grow(FLineHeight, i);
            }
            FWord = Html::IsSpace(c) ? 0 : FWord + 1;
            if (FWord > FLimits.Word)
                return Refuse("it has a word longer than the " + std::to_string(FLimits.Word) +
                                  " bytes a line can be broken in",
                              i);
        }
    }

    void Refuse(std::string why, std::size_t inToken = 0)
    {
        if (!FWhy)
            FWhy = TBeyond{std::move(why), FReader.Token().Begin + inToken};
    }

    bool CountElement(std::size_t inToken = 0)
    {
        if (++FElements <= FLimits.Elements)
            return true;
        Refuse("it has more than the " + std::to_string(FLimits.Elements) +
                   " elements a page may have (a line of preformatted text counting as one)",
               inToken);
        return false;
    }

    // The paragraph laid out so far gets `pixels` taller.
    void Grow(double pixels, std::size_t inToken = 0)
    {
        FParagraph += pixels;
        if (FParagraph > FLimits.ParagraphHeight)
            Refuse("it has a paragraph that would be laid out more than " + Number(FLimits.ParagraphHeight) +
                       " pixels tall",
                   inToken);
    }

    void Tag(const Html::TTag& tag)
    {
        if (!IsInline(tag.Name)) {
            FWord = 0;  // the element starts a new line or cell
            FLetters = 0;
            if (tag.Name == "br")
                Grow(FLineHeight);
            else if (tag.Name != "img")
                FParagraph = 0;  // and, but for these two, a paragraph
        }
        if (tag.Closing)
            return Close(tag.Name);
        if (!CountElement())
            return;
        std::size_t colspan = 1, rowspan = 1;
        bool keepsLines = tag.Name == "pre";
        for (const Html::TAttribute& attribute : tag.Attributes)
            CheckAttribute(tag.Name, attribute, colspan, rowspan, keepsLines);
        if (tag.Name == "img") {
            // As tall as it says, or as the tallest a page may name.
            const Html::TAttribute* height = tag.Attribute("height");
            double pixels = FLimits.Length;
            if (height)
                std::from_chars(height->Value.data(), height->Value.data() + height->Value.size(), pixels);
            Grow(std::clamp(pixels, FLineHeight, FLimits.Length));
        }
        if (tag.Name == "style") {
            // As the renderer reads a style sheet: up to the next end tag, whichever.
            const std::size_t start = FReader.Position();
            constexpr std::string_view EndTag = "</";
            const std::size_t endTag = FHtml.find(EndTag, start);
            const std::size_t end = endTag == std::string_view::npos ? FHtml.size() : endTag + EndTag.size();
            if (auto why = CheckNumbers(FHtml.substr(start, end - start), FLimits))
                Refuse(*why);
            // Which elements its rules reach is not known here: any may keep its lines.
            FEveryLineKept = FEveryLineKept || KeepsLines(FHtml.substr(start, end - start));
            const std::size_t close = FHtml.find('>', end);
            FReader.MoveTo(close == std::string_view::npos ? FHtml.size() : close + 1);
            return;
        }
        Open(tag.Name, colspan, rowspan, tag.SelfClosing, keepsLines);
    }

    // Checks the numbers an attribute gives, and takes the spans of a cell.
    void CheckAttribute(const std::string& element, const Html::TAttribute& written, std::size_t& colspan,
                        std::size_t& rowspan, bool& keepsLines)
    {
        const std::string attribute = Html::LowerCopy(written.Name);
        const std::string_view value = written.Value;
        if (attribute == "style") {
            if (auto why = CheckNumbers(value, FLimits))
                Refuse(*why);
            keepsLines = keepsLines || KeepsLines(value);
        } else if (attribute == "width" || attribute == "height" || attribute == "border" ||
                   attribute == "cellpadding" || attribute == "cellspacing" || attribute == "colspan" ||
                   attribute == "rowspan" || attribute == "size" || attribute == "start" || attribute == "value") {
            const std::string numbers = element == "font" && attribute == "size" ? "font-size:" + std::string(value)
                                                                                 : std::string(value);
            if (auto why = CheckNumbers(numbers, FLimits))
                Refuse(*why);
            std::size_t number = 1;
            std::from_chars(value.data(), value.data() + value.size(), number);
            if (attribute == "colspan")
                colspan = std::max<std::size_t>(number, 1);
            if (attribute == "rowspan")
                rowspan = std::max<std::size_t>(number, 1);
        }
    }

    void Open(const std::string& name, std::size_t colspan, std::size_t rowspan, bool selfClosing, bool keepsLines)
    {
        if (const std::string_view kind = SiblingKind(name); !kind.empty()) {
            for (auto open = FOpen.rbegin(); open != FOpen.rend() && !HoldsSiblings(kind, *open); ++open)
                if (SiblingKind(*open) == kind) {
                    CloseFrom(static_cast<std::size_t>(std::prev(open.base()) - FOpen.begin()));
                    break;
                }
        }
        if (name == "ul" || name == "ol") {
            FLists.push_back(0);
        } else if (name == "li") {
            // One outside any list is the renderer's item of a list of its own.
            std::size_t& items = FLists.empty() ? FLooseItems : FLists.back();
            ++items;
            if (items > FLimits.ListItems)
                return Refuse("it has a list of more than the " + std::to_string(FLimits.ListItems) +
                              " items a list may have");
            std::size_t squares = FClosedListSquares + FLooseItems * FLooseItems;
            for (const std::size_t open : FLists)
                squares += open * open;
            if (squares > FLimits.ListItems * FLimits.ListItems)
                return Refuse("it has lists of more items than a page may have: " + std::to_string(FLimits.ListItems) +
                              " in one list, or as many lists of fewer as take as long to number");
        } else if (name == "table") {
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
            std::size_t cells = FClosedCells;
            for (const TTable& open : FTables)
                cells += std::min(Grid(open), FLimits.TableCells + 1);
            if (cells > FLimits.TableCells)
                return Refuse("it has tables of more than the " + std::to_string(FLimits.TableCells) +
                              " cells a page may have");
        }
        if (IsVoid(name) || selfClosing)
            return;
        FPreformatted += keepsLines;
        FOpen.push_back(name);
        FKeepsLines.push_back(keepsLines);
        if (FOpen.size() > FLimits.Depth)
            Refuse("it has elements nested more than " + std::to_string(FLimits.Depth) + " deep");
    }

    void Close(const std::string& name)
    {
        const auto found = std::find(FOpen.rbegin(), FOpen.rend(), name);
        if (found == FOpen.rend())
            return;  // a stray end tag
        const auto first = std::prev(found.base());
        // Closing an element closes every table and list still open inside it.
        for (auto tables = std::count(first, FOpen.end(), "table"); tables > 0 && !FTables.empty(); --tables) {
            FClosedCells += Grid(FTables.back());
            FTables.pop_back();
        }
        for (auto lists = std::count(first, FOpen.end(), "ul") + std::count(first, FOpen.end(), "ol");
             lists > 0 && !FLists.empty(); --lists) {
            FClosedListSquares += FLists.back() * FLists.back();
            FLists.pop_back();
        }
        CloseFrom(static_cast<std::size_t>(first - FOpen.begin()));
    }

    // The elements open from `index` on are closed.
    void CloseFrom(std::size_t index)
    {
        FPreformatted -= static_cast<std::size_t>(std::count(FKeepsLines.begin() + index, FKeepsLines.end(), true));
        FOpen.resize(index);
        FKeepsLines.resize(index);
    }

    std::string_view FHtml;
    const TPageLimits& FLimits;
    Html::TReader FReader;
    std::size_t FElements = 0;
    std::vector<std::string> FOpen;
    std::vector<bool> FKeepsLines;  // of each element open, whether it keeps its lines of text
    std::vector<TTable> FTables;
    std::size_t FClosedCells = 0;            // of the tables closed so far
    std::vector<std::size_t> FLists;         // the items of each list open
    std::size_t FLooseItems = 0;             // outside any list
    std::size_t FClosedListSquares = 0;      // of the lists closed so far
    std::size_t FPreformatted = 0;           // elements open that keep their lines
    bool FEveryLineKept = false;             // a style sheet keeps lines of some elements
    std::size_t FWord = 0;                   // bytes of the word the text ends in
    const double FLineHeight, FLineLetters;  // of the largest text at the narrowest layout
    double FParagraph = 0;                   // how tall the paragraph the page ends in may be laid out
    double FLetters = 0;                     // on its last line
    std::optional<TBeyond> FWhy;
};

}  // namespace

std::optional<TBeyond> PageBeyond(std::string_view html, const TPageLimits& limits)
{
    return TScanner(html, limits).Run();
}

std::optional<std::string> PageBeyondLimits(std::string_view html, const TPageLimits& limits)
{
    if (auto beyond = PageBeyond(html, limits))
        return std::move(beyond->Why);
    return std::nullopt;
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
