// Code pages as HTML Help projects and their pages use them: what a Windows
// language number stands for, text turned into UTF-8 or refused with its
// line, and a page's declaration made to say what it now is.
#include "Varnel.CodePage.hpp"

#include <gtest/gtest.h>

namespace Varnel::CodePage {
namespace {

TEST(CodePage, AWindowsLanguageGivesItsTagAndCodePage)
{
    const struct {
        std::uint32_t Lcid;
        const char* Tag;
        const char* Charset;
    } cases[] = {
        {0x409, "en-US", "windows-1252"},
        {0x407, "de-DE", "windows-1252"},
        {0x40C, "fr-FR", "windows-1252"},
        {0x419, "ru-RU", "windows-1251"},
        {0x415, "pl-PL", "windows-1250"},
        {0x408, "el-GR", "windows-1253"},
        {0x41F, "tr-TR", "windows-1254"},
        {0x40D, "he-IL", "windows-1255"},
        {0x401, "ar-SA", "windows-1256"},
        {0x425, "et-EE", "windows-1257"},
        {0x411, "ja-JP", "windows-932"},
        {0x412, "ko-KR", "windows-949"},
        {0x804, "zh-CN", "windows-936"},
        {0x404, "zh-Hant-TW", "windows-950"},
        {0x41E, "th-TH", "windows-874"},
        // One language in two scripts: the script decides.
        {0x81A, "sr-Latn-CS", "windows-1250"},
        {0xC1A, "sr-Cyrl-CS", "windows-1251"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tag);
        const auto locale = FromLcid(c.Lcid);
        ASSERT_TRUE(locale);
        EXPECT_EQ(locale->Tag, c.Tag);
        EXPECT_EQ(locale->Charset, c.Charset);
    }
    EXPECT_FALSE(FromLcid(0xFFFF));
}

TEST(CodePage, TextIsTurnedIntoUtf8OrRefusedWhereItIsNoText)
{
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Charset;
        std::string Text;  // empty: refused
        int Line;
        std::string Fault;
    } cases[] = {
        {"Windows-1252", "Caf\xe9 \x93quoted\x94 \x96 \x80", "cp1252", "Café “quoted” – €", 0, ""},
        {"its IANA name", "Caf\xe9", "windows-1252", "Café", 0, ""},
        {"Cyrillic", "\xcf\xf0\xe8\xe2\xe5\xf2", "windows-1251", "Привет", 0, ""},
        {"Shift JIS", "\x83\x77\x83\x8b\x83\x76", "windows-932", "ヘルプ", 0, ""},
        // 0x81 means nothing in Windows-1252: an author's mistake, not a character to make up.
        {"undefined byte",
         "one\ntwo\nthr\x81"
         "ee",
         "windows-1252", "", 3, "has bytes that are not text in its code page \"windows-1252\""},
        {"cut-off character", "\x83\x77\n\x83", "windows-932", "", 2,
         "has bytes that are not text in its code page \"windows-932\""},
        {"unknown code page", "x", "klingon-1", "", 0,
         "declares the code page \"klingon-1\", which is not one this tool knows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TDecoded decoded = ToUtf8(c.Bytes, c.Charset);
        EXPECT_EQ(decoded.Text, c.Text);
        EXPECT_EQ(decoded.Line, c.Line);
        EXPECT_EQ(decoded.Fault, c.Fault);
    }
}

TEST(CodePage, APageSaysWhatItIsIn)
{
    const struct {
        const char* Name;
        std::string Html;
        const char* Declared;
        std::string AsUtf8;
    } cases[] = {
        {"http-equiv", "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=cp1252\" />",
         "cp1252", "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"},
        {"charset", "<HTML><HEAD><META CHARSET='Windows-1251'></HEAD>", "Windows-1251",
         "<HTML><HEAD><META CHARSET='utf-8'></HEAD>"},
        {"none", "<html><head><title>x</title></head>", "", "<html><head><title>x</title></head>"},
        {"charset without a value",
         "<meta charset><meta http-equiv=content-type content=\"text/html; charset=koi8-r\">", "koi8-r",
         "<meta charset><meta http-equiv=content-type content=\"text/html; charset=utf-8\">"},
        // What the body says is the page's text, not its declaration.
        {"in the body", "<body><meta charset=\"koi8-r\">", "", "<body><meta charset=\"koi8-r\">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DeclaredCharset(c.Html), c.Declared);
        EXPECT_EQ(DeclaringUtf8(c.Html), c.AsUtf8);
    }
}

}  // namespace
}  // namespace Varnel::CodePage
