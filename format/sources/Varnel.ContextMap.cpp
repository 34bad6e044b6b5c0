/*
 * Collects a project's context numbers and page aliases line by line, and joins them by name at
 * the end. Lines of both sections go through Line, which hands definitions to Define and header
 * files to Include; Include feeds each line of the file back to Line, so files can nest. Numbers
 * and aliases are kept apart until Contexts is called, so the two sections may come in either
 * order, but both must be complete by then. The first meaning of a name stays, and a later one
 * that differs is told. Problems are told to the source and reading goes on.
 */
#include "Varnel.ContextMap.hpp"

#include "Varnel.CodePage.hpp"
#include "Varnel.HelpFile.hpp"
#include "Varnel.Messages.hpp"
#include "Varnel.ProjectPages.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

namespace Varnel::ContextMap {

namespace {

using Messages::Quoted;
using ProjectPages::Tell;

// Deeper than any project's headers include each other.
constexpr std::size_t MaxIncludeDepth = 16;

std::string_view Trim(std::string_view text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r\n") + 1 - begin);
}

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The line without a C comment at its end ("// ..." or "/* ... */").
std::string_view WithoutComment(std::string_view text)
{
    // npos is the largest value, so min gives whichever mark comes first, and the whole text is
    // kept when there is neither.
    const std::size_t comment = std::min(text.find("//"), text.find("/*"));
    return Trim(text.substr(0, comment));
}

// A C integer as a header writes it: "1001", "0x3E9", "(1001)", "1001L",
// "-5". Nothing when it is none; `outOfRange` when it is one beyond 32 bits.
std::optional<std::int64_t> Number(std::string_view text, bool& outOfRange)
{
    // "(0x3E9L)" loses its parentheses, then the L, then the 0x, and is read in base 16 as 1001.
    // "(-5)" works, but "-(5)" is no number, as parentheses are only taken off before the sign.
    outOfRange = false;
    text = Trim(text);
    // Looks only at both ends: "(1)+(2)" becomes "1)+(2", which is then not read to its end and so
    // is no number.
    while (text.size() >= 2 && text.front() == '(' && text.back() == ')')
        text = Trim(text.substr(1, text.size() - 2));
    // U and L are not hex digits, so taking suffixes off before the base is known cannot eat part
    // of the value.
    while (!text.empty() && (text.back() == 'u' || text.back() == 'U' || text.back() == 'l' || text.back() == 'L'))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text = Trim(text.substr(1));
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Comes before the range check because from_chars passes over all the digits even when they
    // overflow: a number too big for 64 bits gets through here and is told as out of range, while
    // "12abc" is simply no number.
    if (text.empty() || end != text.data() + text.size())
        return std::nullopt;
    // 2147483648 is allowed only with a minus sign. A hex value such as 0xFFFFFFFF is out of range
    // and does not wrap to -1.
    constexpr std::uint64_t Most = std::uint64_t{1} << 31;
    if (error == std::errc::result_out_of_range || value > Most || (value == Most && !negative)) {
        outOfRange = true;
        return std::nullopt;
    }
    return negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
}

}  // namespace

// The source and the folder are kept as references and must outlive this object; the charset is
// its own.
TContextMap::TContextMap(Sources::TSource& source, const SourceFiles::TFolder& folder, std::string charset)
    : FSource(source), FFolder(folder), FCharset(std::move(charset))
{
}

void TContextMap::Map(const TLine& line) { Line(TSection::Map, line); }

void TContextMap::Alias(const TLine& line) { Line(TSection::Alias, line); }

// Both sections take #include, #define and comments alike, and differ only in what is left after
// those.
void TContextMap::Line(TSection section, const TLine& line)
{
    std::string_view text = Trim(line.Text);
    if (text.empty() || text.front() == ';')
        return;
    if (text.starts_with("#include")) {
        // Cuts the comment first, so that `"ids.h" // numbers` ends in its quote and the quotes
        // can be taken off. A name without quotes is used as it is.
        std::string_view file = WithoutComment(text.substr(8));
        if (file.size() >= 2 && file.front() == '<')
            return;  // a system header: no context numbers of the project's there
        if (file.size() >= 2 && file.front() == '"' && file.back() == '"')
            file = file.substr(1, file.size() - 2);
        Include(section, Trim(file), line.Origin);
        return;
    }
    if (text.starts_with("#define")) {
        Define(text.substr(7), line.Origin);
        return;
    }
    // Must follow the #include and #define tests, which begin with '#' as well.
    if (text.front() == '#' || text.starts_with("//") || text.starts_with("/*"))
        return;  // the rest of a C header: guards, other directives, comments
    if (section == TSection::Map) {
        Tell(FSource, Checks::TSeverity::Warning, line.Origin,
             "is neither \"#define NAME NUMBER\" nor \"#include FILE\"; left out", "context map: line");
        return;
    }
    // Splits at the first '=', so the page may hold more of them. Without one, the name is the
    // whole text and the test below turns the line away before `equals + 1` is used.
    const std::size_t equals = text.find('=');
    const std::string name(Trim(text.substr(0, equals)));
    if (equals == std::string_view::npos || name.empty()) {
        Tell(FSource, Checks::TSeverity::Warning, line.Origin, "is not \"NAME=PAGE\"; left out", "context map: line");
        return;
    }
    const std::string page(Trim(text.substr(equals + 1)));
    Draft::TAddress address = ProjectPages::Address(FSource, page, line.Origin, "the alias " + Quoted(name));
    // No alias is kept for an empty address, so Contexts will tell a number bound to this name as
    // having no page.
    if (address.Address.empty())
        return;
    // emplace leaves a known alias as it is. A repeat that leads to the same address is passed
    // over silently.
    if (const auto [known, isNew] = FAliases.emplace(name, address); !isNew && known->second.Address != address.Address)
        Tell(FSource, Checks::TSeverity::Warning, line.Origin,
             "aliases " + Quoted(name) + " again, to " + Quoted(page) + "; it stays an alias of " +
                 Quoted(known->second.Address) + " (line " + std::to_string(known->second.Origin.Line) + ")",
             "context map: twice");
}

void TContextMap::Define(std::string_view rest, const Draft::TOrigin& origin)
{
    rest = WithoutComment(rest);
    std::size_t end = 0;
    // The name ends at the first character that cannot be in one. "MAX(a,b) 1" gives the name MAX
    // and the value "(a,b) 1", which is no number and is skipped.
    while (end < rest.size() && IsNameChar(rest[end]))
        ++end;
    const std::string name(rest.substr(0, end));
    const std::string_view value = Trim(rest.substr(end));
    if (name.empty() || value.empty())
        return;  // an include guard, or a macro without a value
    bool outOfRange = false;
    const std::optional<std::int64_t> number = Number(value, outOfRange);
    if (outOfRange) {
        Tell(FSource, Checks::TSeverity::Error, origin,
             "binds " + Quoted(name) + " to " + std::string(value) +
                 ", which is out of the range of a context number (-2147483648 to 2147483647)");
        return;
    }
    if (!number)
        return;  // a macro of another kind, as headers hold
    if (const auto [known, isNew] = FNumbers.emplace(name, TNumber{static_cast<std::int32_t>(*number), origin});
        !isNew) {
        // The same value again is no conflict, as when two headers include a third.
        if (known->second.Value != *number)
            Tell(FSource, Checks::TSeverity::Warning, origin,
                 "binds " + Quoted(name) + " again, to " + std::to_string(*number) + "; it stays " +
                     std::to_string(known->second.Value) + " (" + known->second.Origin.File + ":" +
                     std::to_string(known->second.Origin.Line) + ")",
                 "context map: twice");
        return;
    }
    // Added only along with a new entry in FNumbers, so each name is here once and Contexts can
    // look it up with at().
    FNames.push_back(name);
}

void TContextMap::Include(TSection section, std::string_view written, const Draft::TOrigin& origin)
{
    const SourceFiles::TName name = SourceFiles::EntryName(written, origin.File);
    if (!name.Fault.empty()) {
        Tell(FSource, Checks::TSeverity::Error, origin, "includes " + Quoted(written) + ", which " + name.Fault);
        return;
    }
    // The set has one member for each file now open, so its size is the depth: 16 files may be
    // nested, and the 17th is refused.
    if (FIncluding.size() >= MaxIncludeDepth || FIncluding.contains(name.Entry)) {
        Tell(FSource, Checks::TSeverity::Error, origin,
             "includes " + Quoted(written) + " inside itself, or deeper than " + std::to_string(MaxIncludeDepth) +
                 " files");
        return;
    }
    SourceFiles::TRead read = FFolder.Read(name.Entry, HelpFile::MaxEntrySize);
    if (!read.Fault.empty()) {
        Tell(FSource, Checks::TSeverity::Error, origin, "includes " + Quoted(written) + ", which " + read.Fault);
        return;
    }
    // Noted once the file could be read, even if its bytes then fail to decode.
    FSource.Inputs.push_back(FFolder.PathOf(name.Entry));
    if (!CodePage::IsUtf8(FCharset)) {
        CodePage::TDecoded decoded = CodePage::ToUtf8(read.Data, FCharset);
        if (!decoded.Fault.empty()) {
            Tell(FSource, Checks::TSeverity::Error, {name.Entry, decoded.Line}, decoded.Fault);
            return;
        }
        read.Data = std::move(decoded.Text);
    }
    // Stands after the last early return, so that it is paired with the erase below. Once erased,
    // the same file may be included again, just not inside itself.
    FIncluding.insert(name.Entry);
    std::size_t start = 0;
    // `<=` makes sure that a last line without a line feed is read. "a\nb\n" gives "a", "b" and an
    // empty third line, which Line skips, as it trims the '\r' of Windows line ends.
    for (int number = 1; start <= read.Data.size(); ++number) {
        const std::size_t end = std::min(read.Data.find('\n', start), read.Data.size());
        Line(section, {read.Data.substr(start, end - start), {name.Entry, number}});
        start = end + 1;
    }
    FIncluding.erase(name.Entry);
}

std::map<std::int32_t, Draft::TAddress> TContextMap::Contexts()
{
    std::map<std::int32_t, Draft::TAddress> contexts;
    // Goes by order of definition, not by the map's alphabetical order, so of two names with one
    // number the first defined keeps it. An alias whose name has no number is not visited and not
    // told.
    for (const std::string& name : FNames) {
        const TNumber& number = FNumbers.at(name);
        const auto alias = FAliases.find(name);
        if (alias == FAliases.end()) {
            Tell(FSource, Checks::TSeverity::Warning, number.Origin,
                 "binds " + Quoted(name) + " to the context " + std::to_string(number.Value) +
                     ", but [ALIAS] gives it no page; left out",
                 "context map: no alias");
            continue;
        }
        if (number.Value == 0) {
            Tell(FSource, Checks::TSeverity::Warning, number.Origin,
                 "binds " + Quoted(name) + " to the context 0, which means no context: nothing asks for it; left out",
                 "context map: zero");
            continue;
        }
        // If A and B are both bound to 5, A's page stays and B is told, even where both lead to
        // the same page.
        const auto [known, isNew] = contexts.emplace(number.Value, alias->second);
        if (!isNew)
            Tell(FSource, Checks::TSeverity::Warning, number.Origin,
                 "binds " + Quoted(name) + " to the context " + std::to_string(number.Value) + ", which leads to " +
                     Quoted(known->second.Address) + " already; left out",
                 "context map: twice");
    }
    return contexts;
}

}  // namespace Varnel::ContextMap
