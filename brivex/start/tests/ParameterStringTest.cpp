/*
 * Checks the command line reader from outside, through ParseParameters and ReadCommandLine. Tables
 * of named cases pair arguments with the expected request, and small builders make those requests
 * so that each comparison covers the whole value. File existence is played by a lambda, so no test
 * touches the disk. Refusals are checked by exception type, and in the two loops at the end also
 * by a piece of the message.
 */
#include "ParameterString.hpp"

#include <gtest/gtest.h>

#include <set>

namespace Brivex {
namespace {

// A raw string, so the backslashes reach the parser as they stand; they must come back unchanged,
// since nothing inside the quotes is escaped.
const std::string File = R"(C:\App\help\Varnel-Kodo-Help.varnel)";
const std::string Q = "\"";

// A placement with a size. Cases without one write TPlacement with an empty size instead, which
// the parser must keep apart from a given size.
TPlacement Full(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, bool onTop)
{
    return TPlacement{x, y, TWindowSize{w, h}, onTop};
}

// This and the next three builders fill in the fields that the action does not use with 0 or empty
// values, so a stray context or page left by the parser makes the comparison fail.
TViewerRequest Contents(const std::string& file, std::optional<TPlacement> placement = {})
{
    return TViewerRequest{TRequestAction::Contents, file, 0, {}, placement};
}
TViewerRequest Context(const std::string& file, std::int32_t context, std::optional<TPlacement> placement = {})
{
    return TViewerRequest{TRequestAction::Context, file, context, {}, placement};
}
TViewerRequest Page(const std::string& file, const std::string& page, std::optional<TPlacement> placement = {})
{
    return TViewerRequest{TRequestAction::Page, file, 0, page, placement};
}
// Takes no placement, because the parser drops one given with a close request.
TViewerRequest Close(const std::string& file) { return TViewerRequest{TRequestAction::Close, file, 0, {}, {}}; }

// ExistingFiles lists the names the probe answers true for. It matters only for quoted text
// holding `" "`, so most cases leave it empty.
struct TShape {
    const char* Name;
    std::vector<std::string> Arguments;
    TViewerRequest Expected;
    std::set<std::string> ExistingFiles = {};
};

class ParameterShapes : public testing::TestWithParam<TShape> {};

TEST_P(ParameterShapes, ReadsTheRequest)
{
    const TShape& shape = GetParam();
    // The lookup is by exact name, so a case passes only if the parser probes the name with its
    // inner quotes intact.
    const auto isFile = [&](const std::string& f) { return shape.ExistingFiles.contains(f); };
    EXPECT_EQ(ParseParameters(shape.Arguments, isFile), shape.Expected);
}

// The one-argument form. The last four cases hold `" "` inside the outer quotes, and three of them
// share the text `"a" "b" "p"`: the result is file `a" "b` with page `p` if that file exists, and
// file `a` with page `b" "p` if only `a` exists or none does. In PlacementInsideQuotedFile the
// text after the marker is `1,2"`, whose last item is not a number, so the name stays whole. The
// lambda turns Name into the test's name, so names must be unique within a table and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    BridgeStrings, ParameterShapes,
    testing::Values(
        TShape{"ContentsPlaced",
               {Q + File + Q + " /defpos:900,120,774,598,stayontop"},
               Contents(File, Full(900, 120, 774, 598, true))},
        TShape{"ContextPlaced",
               {Q + File + Q + " 1001 /defpos:900,120,774,598,stayontop"},
               Context(File, 1001, Full(900, 120, 774, 598, true))},
        TShape{"PagePlaced",
               {Q + File + Q + " " + Q + "index.html?topic2.html" + Q + " /defpos:900,120,774,598,stayontop"},
               Page(File, "index.html?topic2.html", Full(900, 120, 774, 598, true))},
        TShape{"Close", {Q + File + Q + " close"}, Close(File)},
        TShape{"ContentsUnplaced", {Q + File + Q}, Contents(File)},
        TShape{"ContextUnplaced", {Q + File + Q + " 1001"}, Context(File, 1001)},
        TShape{"NegativeContext", {Q + File + Q + " -5"}, Context(File, -5)},
        TShape{"SmallestContext", {Q + File + Q + " -2147483648"}, Context(File, INT32_MIN)},
        TShape{"PageWithAnchor",
               {Q + File + Q + " " + Q + "index.html?topic1.html#anchor1" + Q},
               Page(File, "index.html?topic1.html#anchor1")},
        TShape{"PositionOnly", {Q + File + Q + " /defpos:-120,40"}, Contents(File, TPlacement{-120, 40, {}, false})},
        TShape{"PositionAndSize", {Q + File + Q + " 7 /defpos:1,2,-3,4"}, Context(File, 7, Full(1, 2, -3, 4, false))},
        TShape{"BlanksAndLetters",
               {"\"/home/ünï/my help/a b.varnel\" \"index.html?thé topic.html\" /defpos:0,0,10,10"},
               Page("/home/ünï/my help/a b.varnel", "index.html?thé topic.html", Full(0, 0, 10, 10, false))},
        TShape{"LeadingMinusInFile", {"\"-x.varnel\" -1"}, Context("-x.varnel", -1)},
        TShape{"QuoteInFileOfContext", {"\"a\" 5\" 7"}, Context("a\" 5", 7)},
        TShape{"QuoteInFileOfClose", {"\"say \"hi\".varnel\" close"}, Close("say \"hi\".varnel")},
        TShape{"CloseIgnoresPlacement", {"\"f\" close /defpos:1,2"}, Close("f")},
        TShape{"PlacementInsideQuotedFile", {"\"x /defpos:1,2\""}, Contents("x /defpos:1,2")},
        TShape{"EmptyPageIsContents", {"\"f\" \"\""}, Contents("f")},
        TShape{"ZeroContextIsContents", {"\"f\" 0"}, Contents("f")},
        // `" "` inside the quotes: the reading whose file exists wins.
        TShape{"QuoteBlankQuoteInFile", {"\"a\" \"b\" \"p\""}, Page("a\" \"b", "p"), {"a\" \"b"}},
        TShape{"QuoteBlankQuoteInPage", {"\"a\" \"b\" \"p\""}, Page("a", "b\" \"p"), {"a"}},
        TShape{"QuoteBlankQuoteWholeFile", {"\"a\" \"b\""}, Contents("a\" \"b"), {"a\" \"b"}},
        TShape{"QuoteBlankQuoteNoFileExists", {"\"a\" \"b\" \"p\""}, Page("a", "b\" \"p")}),
    [](const auto& shape) { return std::string(shape.param.Name); });

// The same pieces as separate words, run through the same test body. Case names such as "Close"
// may repeat those above, since the prefix TypedWords keeps the two tables apart.
INSTANTIATE_TEST_SUITE_P(
    TypedWords, ParameterShapes,
    testing::Values(TShape{"FileAlone", {"/x/help.varnel"}, Contents("/x/help.varnel")},
                    TShape{"Context", {"/x/help.varnel", "1001"}, Context("/x/help.varnel", 1001)},
                    TShape{"NegativeContext", {"/x/help.varnel", "-5"}, Context("/x/help.varnel", -5)},
                    TShape{"Page",
                           {"/x/help.varnel", "index.html?topic1.html#anchor1", "/defpos:5,6"},
                           Page("/x/help.varnel", "index.html?topic1.html#anchor1", TPlacement{5, 6, {}, false})},
                    TShape{"Close", {"/x/help.varnel", "close"}, Close("/x/help.varnel")},
                    TShape{"Placed",
                           {"/x/help.varnel", "/defpos:1,2,3,4,stayontop"},
                           Contents("/x/help.varnel", Full(1, 2, 3, 4, true))}),
    [](const auto& shape) { return std::string(shape.param.Name); });

// No expected value is needed: each of these argument lists has to be refused.
struct TMalformed {
    const char* Name;
    std::vector<std::string> Arguments;
};

class MalformedParameters : public testing::TestWithParam<TMalformed> {};

TEST_P(MalformedParameters, AreRefusedWithAMessage)
{
    // Any class derived from EParameterError would satisfy this too, and the message itself is not
    // compared.
    EXPECT_THROW(ParseParameters(GetParam().Arguments, [](const std::string&) { return false; }), EParameterError);
}

// The cases fail at different steps. "PlacementThreeNumbers" is no placement, so `5 /defpos:1,2,3`
// is left where a context number belongs. "PlacementOutOfRange" has the right shape and throws
// while the number is converted. "ContextTooLarge" is one above the largest 32-bit value. In
// "EmptyFile" the closing quote is found at 1, which leaves a name of no characters.
INSTANTIATE_TEST_SUITE_P(Shapes, MalformedParameters,
                         testing::Values(TMalformed{"Nothing", {}}, TMalformed{"EmptyString", {""}},
                                         TMalformed{"EmptyFile", {"\"\" 5"}}, TMalformed{"NoClosingQuote", {"\"abc"}},
                                         TMalformed{"LoneQuote", {"\""}}, TMalformed{"WordAfterFile", {"\"f\" open"}},
                                         TMalformed{"ContextTooLarge", {"\"f\" 2147483648"}},
                                         TMalformed{"PlacementOneNumber", {"\"f\" /defpos:1"}},
                                         TMalformed{"PlacementThreeNumbers", {"\"f\" 5 /defpos:1,2,3"}},
                                         TMalformed{"PlacementOnTopWithoutSize", {"\"f\" /defpos:1,2,stayontop"}},
                                         TMalformed{"PlacementOutOfRange", {"\"f\" /defpos:1,99999999999"}},
                                         TMalformed{"PlacementUnknownFlag", {"\"f\" /defpos:1,2,3,4,above"}},
                                         TMalformed{"WordsPlacementBad", {"f", "/defpos:x,y"}},
                                         TMalformed{"TooManyWords", {"f", "1", "2"}}),
                         [](const auto& shape) { return std::string(shape.param.Name); });

// Request and SetFile default to empty, so a case that leaves them out also checks that the reader
// left them empty.
struct TCommandCase {
    const char* Name;
    std::vector<std::string> Arguments;
    TCommand Command;
    TViewerRequest Request = {};
    std::string SetFile = {};
};

class CommandLines : public testing::TestWithParam<TCommandCase> {};

TEST_P(CommandLines, TellOptionsFromRequests)
{
    const TCommandLine read = ReadCommandLine(GetParam().Arguments, [](const std::string&) { return false; });
    // The fields are compared one by one, so a failure shows which of them differs.
    EXPECT_EQ(read.Command, GetParam().Command);
    EXPECT_EQ(read.Request, GetParam().Request);
    EXPECT_EQ(read.SetFile, GetParam().SetFile);
}

// The same word means different things by its place: "--help" is an option at the front, a file
// inside quotes or after "--", and a page after the file. "HelpBeforeAFile" shows that the words
// after it are not looked at. "AddToSetAFileNamedLikeAnOption" shows that the word after a set
// option is taken as the file, whatever it begins with.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CommandLines,
    testing::Values(
        TCommandCase{"Help", {"--help"}, TCommand::Usage}, TCommandCase{"ShortHelp", {"-h"}, TCommand::Usage},
        TCommandCase{"Version", {"--version"}, TCommand::Version},
        TCommandCase{"HelpBeforeAFile", {"--help", "a.varnel", "5"}, TCommand::Usage},
        // The bridge quotes the file, in one argument: always a request.
        TCommandCase{"BridgeFileNamedHelp", {"\"--help\""}, TCommand::Request, Contents("--help")},
        TCommandCase{"BridgeFileNamedVersionWithContext",
                     {"\"--version\" 5 /defpos:1,2"},
                     TCommand::Request,
                     Context("--version", 5, TPlacement{1, 2, {}, false})},
        TCommandCase{"BridgeCloseOfFileNamedHelp", {"\"--help\" close"}, TCommand::Request, Close("--help")},
        TCommandCase{"TypedFileNamedHelpAfterDashes", {"--", "--help"}, TCommand::Request, Contents("--help")},
        TCommandCase{"TypedNegativeContextIsNoOption", {"a.varnel", "-5"}, TCommand::Request, Context("a.varnel", -5)},
        TCommandCase{
            "TypedOptionAfterTheFileIsAPage", {"a.varnel", "--help"}, TCommand::Request, Page("a.varnel", "--help")},
        TCommandCase{"AddToSet", {"--add-to-set", "a.varnel"}, TCommand::AddToSet, {}, "a.varnel"},
        TCommandCase{
            "AddToSetAFileNamedLikeAnOption", {"--add-to-set", "--list-set"}, TCommand::AddToSet, {}, "--list-set"},
        TCommandCase{
            "RemoveFromSet", {"--remove-from-set", "/x/a b.varnel"}, TCommand::RemoveFromSet, {}, "/x/a b.varnel"},
        TCommandCase{"ListSet", {"--list-set"}, TCommand::ListSet},
        // An application's request for a file of that name stays a request.
        TCommandCase{
            "BridgeFileNamedLikeASetOption", {"\"--add-to-set\" 5"}, TCommand::Request, Context("--add-to-set", 5)},
        TCommandCase{"TypedSetOptionAfterTheFileIsAPage",
                     {"a.varnel", "--list-set"},
                     TCommand::Request,
                     Page("a.varnel", "--list-set")}),
    [](const auto& shape) { return std::string(shape.param.Name); });

TEST(CommandLines, UnknownOptionsAreRefusedByName)
{
    // Options match only as whole words, so "--help=yes" is unknown. "-x.varnel" would need "--"
    // before it to be read as a file.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--frobnicate"}, {"-x.varnel"}, {"-v"}, {"--help=yes"}, {"-x", "f"}}) {
        try {
            ReadCommandLine(arguments, [](const std::string&) { return false; });
            // Records the failure without ending the test, so the remaining argument lists are
            // still tried.
            ADD_FAILURE() << arguments[0] << " was taken";
        } catch (const EUnknownOption& e) {
            // The message must show the offending word in quotes. Only EUnknownOption is caught
            // here; a plain EParameterError would escape and fail the test.
            EXPECT_NE(std::string(e.what()).find("\"" + arguments[0] + "\""), std::string::npos) << e.what();
        }
    }
}

TEST(CommandLines, SetCommandsTakeTheirFileAndNothingMore)
{
    // Covers a missing file, an empty one and surplus words. "--list-set" takes no file, so a
    // single word after it is already too many.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--add-to-set"},
                                               {"--remove-from-set"},
                                               {"--add-to-set", ""},
                                               {"--add-to-set", "a", "b"},
                                               {"--list-set", "a.varnel"},
                                               {"--remove-from-set", "a", "close"}}) {
        try {
            ReadCommandLine(arguments, [](const std::string&) { return false; });
            ADD_FAILURE() << arguments.size() << " words after " << arguments[0] << " were taken";
        } catch (const EUnknownOption& e) {
            // This handler has to stand before the one for EParameterError, its base class, which
            // would otherwise catch the exception and hide the wrong type.
            ADD_FAILURE() << "taken for an unknown option: " << e.what();
        } catch (const EParameterError& e) {
            // Looks only for a quote character, as a sign that the message cites a word from the
            // command line.
            EXPECT_NE(std::string(e.what()).find('"'), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Brivex
