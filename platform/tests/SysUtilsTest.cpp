/*
 * Checks placeholder formatting and the conversion between UTF-8 and UTF-16, each with input it
 * must accept and input it must refuse or replace.
 */
#include "System.SysUtils.hpp"

#include <gtest/gtest.h>

using namespace System;
using namespace System::SysUtils;

TEST(Format, FillsPlaceholdersInOrder)
{
    EXPECT_EQ(Format(u"\"%s\" %d%s", {String(u"a b"), 1001, String(u" /x")}), u"\"a b\" 1001 /x");
    EXPECT_EQ(Format(u" /defpos:%d,%d", {-120, 40}), u" /defpos:-120,40");
    EXPECT_EQ(Format(u"%d", {INT32_MIN}), u"-2147483648");
    EXPECT_EQ(Format(u"100%%", {}), u"100%");
    EXPECT_EQ(Format(u"%s", {String(u"%d %s")}), u"%d %s");
    EXPECT_EQ(Format(u"only", {String(u"left over")}), u"only");
}

TEST(Format, RefusesWhatDoesNotFit)
{
    // Against one string argument these are, in turn, one placeholder too many, an unknown letter,
    // a percent sign with nothing after it, and a number wanted where text is given.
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
    EXPECT_EQ(Utf16("\xC0\xAF"), u"\uFFFD\uFFFD");
}
