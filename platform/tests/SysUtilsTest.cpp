/*
 * Pins down Format's placeholders and the conversions between UTF-16 and UTF-8, where the Exact
 * forms return nothing for malformed text and the plain ones put in U+FFFD.
 */
#include "System.SysUtils.hpp"

#include <gtest/gtest.h>

using namespace System;
using namespace System::SysUtils;

TEST(Format, FillsPlaceholdersInOrder)
{
    EXPECT_EQ(Format(u"\"%s\" %d%s", {String(u"a b"), 1001, String(u" /x")}), u"\"a b\" 1001 /x");
    EXPECT_EQ(Format(u" /defpos:%d,%d", {-120, 40}), u" /defpos:-120,40");
    // The magnitude of this value does not fit in 32 signed bits, so negating it before printing
    // would overflow.
    EXPECT_EQ(Format(u"%d", {INT32_MIN}), u"-2147483648");
    EXPECT_EQ(Format(u"100%%", {}), u"100%");
    // Inserted text is not searched for placeholders again.
    EXPECT_EQ(Format(u"%s", {String(u"%d %s")}), u"%d %s");
    EXPECT_EQ(Format(u"only", {String(u"left over")}), u"only");
}

TEST(Format, RefusesWhatDoesNotFit)
{
    // In turn: too few arguments, an unknown placeholder, a lone percent sign at the end, and a
    // number wanted where a string is given.
    for (const char16_t* bad : {u"%s %s", u"%x", u"50%", u"%d"})
        EXPECT_THROW(Format(bad, {String(u"one")}), EConvertError) << Utf8(bad);
}

TEST(Utf8, RoundTripsAndRefusesLoneSurrogates)
{
    const String text = u"Ä é \U0001F600 \"q\"";
    ASSERT_TRUE(Utf8Exact(text));
    EXPECT_EQ(Utf16(*Utf8Exact(text)), text);
    EXPECT_FALSE(Utf8Exact(String(u"a\xD800")));
    EXPECT_FALSE(Utf8Exact(String(u"\xDC00z")));
    EXPECT_EQ(Utf8(String(u"a\xD800")), "a\xEF\xBF\xBD");
    // Each of the two bad bytes gets its own replacement character.
    EXPECT_EQ(Utf16("\xC0\xAF"), u"\uFFFD\uFFFD");
}

TEST(Utf16Exact, TakesUtf8AndRefusesEveryMalformedSequence)
{
    EXPECT_EQ(Utf16Exact("\xC3\x84 \xF0\x9F\x98\x80 \"q\""), u"Ä \U0001F600 \"q\"");
    EXPECT_EQ(Utf16Exact(""), u"");
    // A lone continuation byte, a sequence cut short, an overlong form, a
    // surrogate, a code point past U+10FFFF, a byte no sequence starts with.
    for (const char* bad : {"a\x80", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"})
        EXPECT_FALSE(Utf16Exact(bad)) << bad;
}
