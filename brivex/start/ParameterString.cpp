/*
 * Turns the program's arguments into a command with its request, or throws an error carrying a
 * translatable message. ReadCommandLine deals with a leading option and hands the remaining words
 * to ParseParameters. One argument with a leading quote goes to ReadParameterString, which works
 * from the end of the text inward; other words go to ReadWords. Both take the placement off first,
 * then choose between close, a number and a page, and build the result with the same small
 * helpers. No state is kept between calls, and the file probe is asked only about quoted text that
 * can be split in more than one way.
 */
#include "ParameterString.hpp"

#include <charconv>
#include <optional>
#include <string_view>

namespace Brivex {

namespace {

constexpr std::string_view PlacementKeyword = "/defpos:";
constexpr std::string_view StayOnTopKeyword = "stayontop";
constexpr std::string_view CloseKeyword = "close";
constexpr const char* ContextNumberRefusal = BRIVEX_TRANSLATABLE(
    "Brivex::ParameterString", "The context number is not a 32-bit whole number: \"%1\"");

// `pattern` is marked with BRIVEX_TRANSLATABLE("Brivex::ParameterString", ...).
template <class TError = EParameterError>
[[noreturn]] void Refuse(const char* pattern, std::string_view text)
{
    throw TError(TMessage{"Brivex::ParameterString", pattern, {std::string(text)}});
}

// A whole 32-bit signed decimal, as the bridge prints it; nothing else.
std::optional<std::int32_t> WholeNumber(std::string_view text)
{
    // The sign is dropped only for this check; from_chars below reads the original text. A lone
    // "-" leaves no digits and is refused, as are "+5" and "5x".
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The digits are already checked, so what fails here is the range: 2147483648 does not fit,
    // -2147483648 does.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Tests the shape only, not the range. That way 2147483648 still counts as a number and is refused
// by Number, where a range check here would let ReadWords take it for a page name.
bool LooksLikeNumber(std::string_view text)
{
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// `refusal` as Refuse takes it.
std::int32_t Number(std::string_view text, const char* refusal)
{
    const auto value = WholeNumber(text);
    if (!value)
        Refuse(refusal, text);
    return *value;
}

// The text after "/defpos:": X,Y[,W,H[,stayontop]].
std::optional<TPlacement> ReadPlacement(std::string_view text)
{
    // A wrong shape gives nullopt and leaves the decision to the caller, but a well-formed number
    // outside 32 bits throws from Number.
    std::vector<std::string_view> items;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        // Empty pieces are kept, so "1,2," gives three items and is refused by the count below.
        items.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    // The keyword counts only as the fifth item: "1,2,stayontop" has three items and is no
    // placement.
    const bool stayOnTop = items.size() == 5 && items[4] == StayOnTopKeyword;
    if (items.size() != 2 && items.size() != 4 && !stayOnTop)
        return std::nullopt;
    // All numbers are checked for shape before one is converted, so "99999999999,x" is reported as
    // a wrong shape, not as a number out of range.
    for (std::size_t i = 0; i < (items.size() == 2 ? 2u : 4u); ++i)
        if (!LooksLikeNumber(items[i]))
            return std::nullopt;
    TPlacement placement;
    const char* const position = BRIVEX_TRANSLATABLE("Brivex::ParameterString",
                                                     "the window position is not a 32-bit whole number: \"%1\"");
    const char* const size = BRIVEX_TRANSLATABLE("Brivex::ParameterString",
                                                 "the window size is not a 32-bit whole number: \"%1\"");
    placement.X = Number(items[0], position);
    placement.Y = Number(items[1], position);
    // Without W,H the size keeps its default. Negative values pass: "1,2,-3,4" gives a width of
    // -3.
    if (items.size() >= 4)
        placement.Size = TWindowSize{Number(items[2], size), Number(items[3], size)};
    placement.StayOnTop = stayOnTop;
    return placement;
}

// Splits a trailing " /defpos:..." off `text` when what follows it is a
// placement; a "/defpos:" inside a quoted name is followed by a closing quote.
std::optional<TPlacement> TakePlacementSuffix(std::string_view& text)
{
    // Appended, not `" " + std::string(...)`: GCC 12 at -O3 takes that for an
    // overlapping copy (-Wrestrict).
    std::string marker(1, ' ');
    marker += PlacementKeyword;
    // The last marker is the one that can be a suffix. In `"f" 7 /defpos:1,2` it is found at 5,
    // which leaves `"f" 7` as the text.
    const std::size_t at = text.rfind(marker);
    if (at == std::string_view::npos)
        return std::nullopt;
    auto placement = ReadPlacement(text.substr(at + marker.size()));
    // The text is shortened only on success. A malformed suffix as in `"f" /defpos:1` stays in
    // place, and ReadParameterString then refuses it as something that is not a context number.
    if (placement)
        text = text.substr(0, at);
    return placement;
}

// `whole` serves only the error message. The action keeps its default, which WithPage, WithContext
// or a close request may then replace.
TViewerRequest ForFile(std::string_view file, std::string_view whole)
{
    if (file.empty())
        Refuse(BRIVEX_TRANSLATABLE("Brivex::ParameterString", "The help file name is empty: \"%1\""), whole);
    TViewerRequest request;
    request.HelpFile = std::string(file);
    return request;
}

// An empty page leaves the request as it came, so `"f" ""` asks for the same as `"f"`.
TViewerRequest WithPage(TViewerRequest request, std::string_view page)
{
    if (!page.empty()) {
        request.Action = TRequestAction::Page;
        request.Page = std::string(page);
    }
    return request;
}

// Zero means no context: `"f" 0` leaves the request as ForFile made it.
TViewerRequest WithContext(TViewerRequest request, std::int32_t context)
{
    if (context != 0) {
        request.Action = TRequestAction::Context;
        request.Context = context;
    }
    return request;
}

// `"FILE"` or `"FILE" "PAGE"`, where both may hold `" "`. Readings with the
// longest file name come first; the first whose file exists wins. When none
// exists, the file is taken to end at the first `" "`, so that the message
// about the missing file names the likeliest file.
TViewerRequest ReadQuotedFileAndPage(std::string_view body, std::string_view whole, const TFileProbe& isFile)
{
    const std::string_view inner = body.substr(1, body.size() - 2);
    std::vector<std::size_t> splits;
    // The search resumes one character on, not three, because two separators can share a quote, as
    // in `" " "`.
    for (std::size_t at = inner.find("\" \""); at != std::string_view::npos; at = inner.find("\" \"", at + 1))
        splits.push_back(at);
    // The whole text as one file name is the longest reading, so it is tried first. Without a
    // separator there is nothing to choose, and the file is not probed.
    if (splits.empty() || isFile(std::string(inner)))
        return ForFile(inner, whole);
    // The splits are in ascending order, so walking them backwards tries the longest name first.
    // For `"a" "b" "p"` they are 1 and 5: first `a" "b` with page `p`, then `a` with page `b" "p`.
    for (auto split = splits.rbegin(); split != splits.rend(); ++split) {
        const std::string_view file = inner.substr(0, *split);
        if (isFile(std::string(file)))
            return WithPage(ForFile(file, whole), inner.substr(*split + 3));
    }
    return WithPage(ForFile(inner.substr(0, splits.front()), whole), inner.substr(splits.front() + 3));
}

// Expects `whole` to begin with a quote, which both callers check; the first character is dropped
// below without another look.
TViewerRequest ReadParameterString(std::string_view whole, const TFileProbe& isFile)
{
    std::string_view body = whole;
    // This must come first, because the tests below look at how the text ends.
    const auto placement = TakePlacementSuffix(body);

    const std::string closeTail = "\" " + std::string(CloseKeyword);
    // The size must be strictly greater, or in `" close` the opening quote would also serve as the
    // closing one. A placement after "close" has been cut off by now and is dropped.
    if (body.size() > closeTail.size() && body.ends_with(closeTail)) {
        TViewerRequest request = ForFile(body.substr(1, body.size() - 1 - closeTail.size()), whole);
        request.Action = TRequestAction::Close;
        return request;
    }

    TViewerRequest request;
    // A lone quote is too short for a quoted name and falls through to the refusal below.
    if (body.size() >= 2 && body.ends_with('"')) {
        request = ReadQuotedFileAndPage(body, whole, isFile);
    } else {
        // "FILE" CONTEXT: the number is everything after the last `" `.
        const std::size_t quote = body.rfind("\" ");
        // A match at 0 is the opening quote itself. Searching from the end lets the name hold
        // quotes: `"a" 5" 7` is the file `a" 5` with context 7.
        if (quote == std::string_view::npos || quote == 0)
            Refuse(BRIVEX_TRANSLATABLE("Brivex::ParameterString",
                                       "The parameter string has no closing quote after the help file: \"%1\""),
                   whole);
        const std::string_view number = body.substr(quote + 2);
        if (!LooksLikeNumber(number))
            Refuse(BRIVEX_TRANSLATABLE("Brivex::ParameterString",
                                       "Expected a context number, a quoted page, \"close\" or "
                                       "\"/defpos:\" after the help file: \"%1\""),
                   whole);
        request = WithContext(ForFile(body.substr(1, quote - 1), whole), Number(number, ContextNumberRefusal));
    }
    // Set last, since the branches above assign the request as a whole.
    request.Placement = placement;
    return request;
}

// FILE [close | CONTEXT | PAGE] [/defpos:...], already split into words.
TViewerRequest ReadWords(const std::vector<std::string>& words)
{
    std::vector<std::string_view> rest(words.begin(), words.end());
    std::optional<TPlacement> placement;
    // The first word is always the file, so a lone "/defpos:1,2" is a file name. ParseParameters
    // has made sure that there is a first word.
    if (rest.size() > 1 && rest.back().starts_with(PlacementKeyword)) {
        placement = ReadPlacement(rest.back().substr(PlacementKeyword.size()));
        if (!placement)
            Refuse(BRIVEX_TRANSLATABLE("Brivex::ParameterString",
                                       "The window placement is not X,Y[,W,H[,stayontop]]: \"%1\""),
                   rest.back());
        rest.pop_back();
    }
    if (rest.size() > 2)
        Refuse(BRIVEX_TRANSLATABLE("Brivex::ParameterString", "Too many arguments; expected a help file and at most "
                                                              "one of a context number, a page or \"close\": \"%1\""),
               rest[2]);
    TViewerRequest request = ForFile(rest[0], rest[0]);
    if (rest.size() == 2) {
        // The order matters: "close" and words shaped like numbers are never pages here. The
        // quoted form can still name such a page, as in `"f" "close"`.
        if (rest[1] == CloseKeyword)
            request.Action = TRequestAction::Close;
        else if (LooksLikeNumber(rest[1]))
            request = WithContext(request, Number(rest[1], ContextNumberRefusal));
        else
            request = WithPage(request, rest[1]);
    }
    if (request.Action != TRequestAction::Close)
        request.Placement = placement;
    return request;
}

}  // namespace

TViewerRequest ParseParameters(const std::vector<std::string>& arguments, const TFileProbe& isFile)
{
    if (arguments.empty() || (arguments.size() == 1 && arguments[0].empty()))
        throw EParameterError(TMessage{"Brivex::ParameterString",
                                       BRIVEX_TRANSLATABLE("Brivex::ParameterString",
                                                           "No help file given; expected \"FILE\" [close | CONTEXT | "
                                                           "\"PAGE\"] [/defpos:X,Y[,W,H[,stayontop]]]"),
                                       {}});
    // Only a single argument is read this way. Among several words a leading quote is simply part
    // of the file name.
    if (arguments.size() == 1 && arguments[0].starts_with('"'))
        return ReadParameterString(arguments[0], isFile);
    return ReadWords(arguments);
}

TCommandLine ReadCommandLine(const std::vector<std::string>& arguments, const TFileProbe& isFile)
{
    if (arguments.size() == 1 && arguments[0].starts_with('"'))
        return {TCommand::Request, ReadParameterString(arguments[0], isFile)};
    auto rest = arguments.begin();
    // Each branch of the body leaves the loop, so only the first word can be an option. A lone "-"
    // is taken as a file name.
    for (; rest != arguments.end() && rest->starts_with('-') && *rest != "-"; ++rest) {
        if (*rest == "--") {
            // The break skips the loop's own increment, so "--" is stepped over here.
            ++rest;
            break;
        }
        if (*rest == "--help" || *rest == "-h")
            return {TCommand::Usage, {}};
        if (*rest == "--version")
            return {TCommand::Version, {}};
        // The file is whatever word follows, a name beginning with '-' too.
        const auto setCommand = [&](TCommand command, std::size_t words) -> TCommandLine {
            // The count includes the option itself: 2 for an option with its file, 1 for
            // --list-set. With `--add-to-set a b` three are left, and `b` is the word refused.
            const auto left = static_cast<std::size_t>(arguments.end() - rest);
            if (left < words)
                Refuse(BRIVEX_TRANSLATABLE("Brivex::ParameterString", "The option \"%1\" needs a help file"), *rest);
            if (left > words)
                Refuse(BRIVEX_TRANSLATABLE("Brivex::ParameterString",
                                           "Nothing may follow the documentation set's option: \"%1\""),
                       rest[static_cast<std::ptrdiff_t>(words)]);
            if (words == 2 && rest[1].empty())
                Refuse(BRIVEX_TRANSLATABLE("Brivex::ParameterString", "The help file name is empty: \"%1\""), *rest);
            return {command, {}, words == 2 ? rest[1] : std::string()};
        };
        if (*rest == "--add-to-set")
            return setCommand(TCommand::AddToSet, 2);
        if (*rest == "--remove-from-set")
            return setCommand(TCommand::RemoveFromSet, 2);
        if (*rest == "--list-set")
            return setCommand(TCommand::ListSet, 1);
        Refuse<EUnknownOption>(BRIVEX_TRANSLATABLE("Brivex::ParameterString", "Unknown option: \"%1\""), *rest);
    }
    // After "--" a single word with a leading quote is still read as a parameter string. If no
    // words are left, ParseParameters refuses the empty list.
    return {TCommand::Request, ParseParameters({rest, arguments.end()}, isFile)};
}

TMessage Usage(const std::string& program)
{
    return {"Brivex::ParameterString",
            BRIVEX_TRANSLATABLE(
                "Brivex::ParameterString",
                "Usage: %1 FILE [close | CONTEXT | PAGE] [/defpos:X,Y[,W,H[,stayontop]]]\n"
                "       %1 '\"FILE\" [close | CONTEXT | \"PAGE\"] [/defpos:X,Y[,W,H[,stayontop]]]'\n"
                "       %1 --add-to-set FILE | --remove-from-set FILE | --list-set\n"
                "       %1 --help | --version\n"
                "Shows the Varnel help file FILE in a window: its contents, the page of the help context CONTEXT, or\n"
                "the page PAGE (such as index.html?topic1.html#anchor1); \"close\" closes its window. /defpos: puts\n"
                "the window's outer frame at X,Y, W by H device pixels in size, kept above other windows with\n"
                "stayontop. The second form, one argument with the names in quotes, is the one applications use.\n"
                "--add-to-set and --remove-from-set change your documentation set, the help files shown together in\n"
                "one window; --list-set lists them. Use -- before a FILE whose name begins with '-'.\n"),
            {program}};
}

}  // namespace Brivex
