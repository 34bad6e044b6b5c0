// The markup reader both page passes share: what it takes for text, tags,
// comments and declarations, the two readings where they part, and entities.
#include "Varnel.Html.hpp"

#include <gtest/gtest.h>

namespace Varnel::Html {
namespace {

// The tokens, one a line: text "…", <name a=v …>, </name>, comment, decl NAME.
std::string Tokens(std::string_view html, TReading reading)
{
    std::string out;
    // Next() must come first in each round, because Token() and Tag() then describe the token it
    // has just reached. The loop ends when it finds none left.
    TReader reader(html, reading);
    while (reader.Next()) {
        const TToken& token = reader.Token();
        if (token.Kind == TKind::Text) {
            out += "text \"" + std::string(token.Text) + "\"\n";
        } else if (token.Kind == TKind::Comment) {
            out += "comment\n";
        } else if (token.Kind == TKind::Declaration) {
            out += "decl " + std::string(token.Text) + "\n";
        } else {
            // What is neither text, comment nor declaration is taken for a tag, so Tag() is asked
            // for nothing else. Attributes are written out for end tags too, which lets a case
            // show whether a reading keeps them.
            const TTag& tag = reader.Tag();
            out += (tag.Closing ? "</" : "<") + tag.Name;
            // Values are written without their quotes, and an attribute without a value keeps its
            // "=". So "</ p>" as written comes out as "</ p=>", an end tag with an empty name and
            // one attribute p.
            for (const TAttribute& attribute : tag.Attributes)
                out += " " + std::string(attribute.Name) + "=" + std::string(attribute.Value);
            out += tag.SelfClosing ? "/>\n" : ">\n";
        }
    }
    return out;
}

struct TCase {
    const char* Name;
    std::string Html;
    std::string AsWritten;
    std::string Bounded;  // empty: as written
};

class Reading : public testing::TestWithParam<TCase> {};

TEST_P(Reading, TakesTheMarkupApart)
{
    // Both readings run over the same markup, so a row with an empty Bounded also proves that the
    // two agree there.
    const TCase& c = GetParam();
    EXPECT_EQ(Tokens(c.Html, TReading::AsWritten), c.AsWritten);
    EXPECT_EQ(Tokens(c.Html, TReading::Bounded), c.Bounded.empty() ? c.AsWritten : c.Bounded);
}

// In "less_than_in_text" the blank after "<" keeps it text as written, while the bounded reading
// passes over the blank and takes 2 for a tag's name. In "odd_name" the bounded name ends at the
// dot, and b becomes an attribute without a value. An unclosed quote runs to the end of the
// markup, and its tag is still delivered.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reading,
    testing::Values(TCase{"tags_and_text", "<P Class=a ID='b c'>x</p>", "<p Class=a ID=b c>\ntext \"x\"\n</p>\n", ""},
                    TCase{"quoted_close", "<a title=\"1 > 0\" href=x>y", "<a title=1 > 0 href=x>\ntext \"y\"\n", ""},
                    TCase{"self_closing", "<br/><img src=a.png />", "<br/>\n<img src=a.png/>\n", ""},
                    TCase{"unquoted_slash", "<a href=b/>", "<a href=b/>\n", ""},
                    TCase{"comment_holds_tags", "a<!-- <b> -->c<!-->d",
                          "text \"a\"\ncomment\ntext \"c\"\ncomment\ntext \"d\"\n", ""},
                    TCase{"declarations", "<!DOCTYPE html><?xml v?>", "decl !DOCTYPE\ndecl ?xml\n", ""},
                    TCase{"less_than_in_text", "1 < 2", "text \"1 \"\ntext \"<\"\ntext \" 2\"\n", "text \"1 \"\n<2>\n"},
                    TCase{"unterminated", "<p a=\"x>y", "<p a=x>y>\n", ""},
                    // Where the readings part: a name of other characters, a stray
                    // character among the attributes, an end tag's attributes.
                    TCase{"digit_name", "<1>", "text \"<\"\ntext \"1>\"\n", "<1>\n"},
                    TCase{"odd_name", "<a.b c=d>", "<a.b c=d>\n", "<a b= c=d>\n"},
                    TCase{"stray_characters", "<p @x=1 =\"y>\">", "<p @x=1>\n", "<p x=1 y=>\ntext \"\">\"\n"},
                    TCase{"end_tag", "</p a=\">\">z", "</p a=>>\ntext \"z\"\n", "</p>\ntext \"\">z\"\n"},
                    TCase{"end_tag_without_name", "</ p>", "</ p=>\n", "</>\n"},
                    // Blanks after the "<", which the renderer passes over.
                    TCase{"blanks_before_the_name", "< x>a< /x>< !-- c -->",
                          "text \"<\"\ntext \" x>a\"\ntext \"<\"\ntext \" /x>\"\ntext \"<\"\ntext \" !-- c -->\"\n",
                          "<x>\ntext \"a\"\n</x>\ncomment\n"}),
    [](const testing::TestParamInfo<TCase>& row) { return row.param.Name; });

TEST(Html, DecodesTheEntitiesHelpPagesUse)
{
    // Numbers that are no character (zero, the surrogate D800, anything above 10FFFF) become
    // U+FFFD. Unknown names, a missing semicolon and malformed digits leave the text as it stood.
    const struct {
        const char* Text;
        const char* Decoded;
    } cases[] = {
        {"a &amp; b &lt;c&gt;", "a & b <c>"},     {"&#233;&#xE9;&#XE9;", "\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"&euro;&nbsp;", "\xE2\x82\xAC\xC2\xA0"}, {"&#0;&#xD800;&#x110000;", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"&unknown; & &amp", "&unknown; & &amp"}, {"&#x;&#12a;", "&#x;&#12a;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeEntities(c.Text), c.Decoded) << c.Text;
}

}  // namespace
}  // namespace Varnel::Html
