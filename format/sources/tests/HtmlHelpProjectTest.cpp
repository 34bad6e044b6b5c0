// An HTML Help project read as HTML Help Workshop's users and Sphinx write it:
// options, files, context numbers through [MAP], [ALIAS] and the headers they
// include, contents and index sitemaps, all in the code page of the
// project's language; and refused where it is broken or leaves its folder.
#include "SourceTesting.hpp"
#include "TempDir.hpp"
#include "Varnel.Sources.hpp"

#include <gtest/gtest.h>

namespace Varnel::Sources {
namespace {

using Testing::Outline;
using Testing::Problems;

// In Windows-1252, as the project's language (German, 0x407) has it.
TestSupport::TFiles Notes()
{
    // The files lean on one another. A context number needs both halves: IDH_EXPORT gets 1002 in
    // context.h and its page in aliases.ali, while IDH_NOALIAS has a number and no page. The
    // [FILES] section names two pages; export.htm, bilder/gruss.htm and the picture are reached
    // from elsewhere. Bytes such as \xfc are Windows-1252, here "ü". The literal is broken before
    // the "e" of "Grüße" because a hex escape takes in all hex digits after it, so \xdf and "e"
    // together would be read as one number.
    return {
        {"notes.hhp",
         "[OPTIONS]\r\nCompatibility=1.1 or later\r\nCompiled file=notes.chm\r\nContents file=notes.hhc\r\n"
         "Default topic=index.htm\r\nIndex file=notes.hhk\r\nLanguage=0x407 Deutsch (Deutschland)\r\n"
         "Title=Notizen f\xfcr Caf\xe9s\r\n\r\n[FILES]\r\nindex.htm\r\ndruck.htm\r\n\r\n"
         "[ALIAS]\r\nIDH_START=index.htm\r\nIDH_DRUCK=druck.htm#einrichten\r\n#include aliases.ali\r\n\r\n"
         "[MAP]\r\n#define IDH_START 1000\r\n#include context.h\r\n\r\n"
         "[WINDOWS]\r\nmain=\"Notizen\",\"notes.hhc\",\"notes.hhk\",\"index.htm\",,,,,,0x20,,,,,,,,,0\r\n"},
        {"context.h",
         "#ifndef CONTEXT_H\n#define CONTEXT_H\n/* Help context numbers */\n"
         "#define IDH_DRUCK 0x3E9   // 1001\n#define IDH_EXPORT (1002)\n#define IDH_NOALIAS 1003\n#endif\n"},
        {"aliases.ali", "IDH_EXPORT=export.htm\n"},
        {"notes.hhc",
         "<HTML><HEAD><meta name=\"GENERATOR\" content=\"Microsoft&reg; HTML Help Workshop 4.1\"></HEAD><BODY>\n"
         "<OBJECT type=\"text/site properties\"><param name=\"ImageType\" value=\"Folder\"></OBJECT>\n<UL>\n"
         "<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Willkommen\">"
         "<param name=\"Local\" value=\"index.htm\"></OBJECT>\n<UL>\n"
         "<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Drucken &amp; Exportieren\">"
         "<param name=\"Local\" value=\"druck.htm\"></OBJECT>\n"
         "<UL><LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Einrichten\">"
         "<param name=\"Local\" value=\"druck.htm#einrichten\"></OBJECT></UL>\n"
         "<LI> <OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Gr\xfc\xdf"
         "e\">"
         "<param name=\"Local\" value=\"bilder\\gruss.htm\"></OBJECT>\n</UL>\n</UL>\n</BODY></HTML>\n"},
        {"notes.hhk", "<UL>\n<LI><OBJECT type=\"text/sitemap\"><param name=\"Keyword\" value=\"Drucker\">"
                      "<param name=\"Name\" value=\"Drucken\"><param name=\"Local\" value=\"druck.htm\">"
                      "<param name=\"Name\" value=\"Export\"><param name=\"Local\" value=\"export.htm\"></OBJECT>\n"
                      "<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Keyword\" value=\"einrichten\">"
                      "<param name=\"Local\" value=\"druck.htm#einrichten\"></OBJECT></UL>\n"
                      "<LI><OBJECT type=\"text/sitemap\"><param name=\"Keyword\" value=\"Caf\xe9\">"
                      "<param name=\"Local\" value=\"index.htm\"></OBJECT>\n</UL>\n"},
        {"index.htm", "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
                      "<title>Willkommen</title></head>\n<body>Willkommen im Caf\xe9 \x84Zum Drucker\x93.\n"
                      "<a href=\"druck.htm\">Drucken</a></body></html>"},
        {"druck.htm", "<html><head><title>Drucken</title></head>\n<body><a name=\"einrichten\">Einrichten</a>\n"
                      "<img src=\"bilder/drucker.gif\"><a href=\"export.htm\">Export</a></body></html>"},
        {"export.htm", "<html><head><title>Export</title></head><body>Export</body></html>"},
        {"bilder/gruss.htm", "<html><head><title>Gr\xfc\xdf"
                             "e</title></head><body>Gr\xfc\xdf"
                             "e</body></html>"},
        {"bilder/drucker.gif", "GIF89a"},
    };
}

// Reads the whole project once and checks each part of the result against the file it came from; a
// change to Notes() has to be followed here, line numbers included.
TEST(HtmlHelpProject, ReadsOptionsFilesContextsContentsAndIndex)
{
    TestSupport::TTempDir folder;
    folder.Write(Notes());
    const TSource source = Read(folder / "notes.hhp");
    EXPECT_EQ(source.Kind, TKind::HtmlHelpProject);
    // The number is quoted without the words "Deutsch (Deutschland)" that follow it in the
    // project.
    EXPECT_EQ(source.LanguageFrom, "the project file's Language=0x407");
    EXPECT_EQ(Problems(source),
              (std::vector<std::string>{
                  "notes.hhp:2: note: the options Compatibility, Compiled file have no place in a Varnel help file; "
                  "left out",
                  "notes.hhp:23: note: [WINDOWS] has no place in a Varnel help file; left out",
                  "context.h:6: warning: binds \"IDH_NOALIAS\" to the context 1003, but [ALIAS] gives it no page; left "
                  "out"}));
    const Manifest::TManifest manifest = Testing::ManifestOf(source);
    // The \xfc and \xe9 of the project file itself are decoded too, not just those of the pages.
    EXPECT_EQ(manifest.Title, "Notizen für Cafés");
    EXPECT_EQ(manifest.Start, "index.htm");
    EXPECT_EQ(manifest.Language, "de-DE");
    // Three ways to write a number: 1000 plain, 0x3E9 in hexadecimal with a comment after it
    // (3*256 + 14*16 + 9 = 1001), and (1002) in brackets. The 1003 is missing because no alias
    // gives it a page.
    EXPECT_EQ(manifest.Contexts, (std::map<std::int32_t, std::string>{
                                     {1000, "index.htm"}, {1001, "druck.htm#einrichten"}, {1002, "export.htm"}}));
    // Depth follows the nested lists. The entity &amp; is resolved, and the backslash in
    // bilder\gruss.htm becomes the slash that entry names use.
    EXPECT_EQ(Outline(manifest.Contents), "Willkommen -> index.htm\n"
                                          "  Drucken & Exportieren -> druck.htm\n"
                                          "    Einrichten -> druck.htm#einrichten\n"
                                          "  Grüße -> bilder/gruss.htm\n");
    // A keyword object with two Local values becomes one entry with two pages; the Name given
    // before each Local does not appear.
    EXPECT_EQ(Outline(manifest.Index),
              "Drucker -> druck.htm, export.htm\n  einrichten -> druck.htm#einrichten\nCafé -> index.htm\n");
    // The pages in UTF-8, saying so; what the project names in passing is packed too, as the compiler does.
    const std::string index = Testing::Data(source, "index.htm");
    // The bytes \x84 and \x93 are quotation marks in Windows-1252 and control characters in
    // Latin-1, so this also tells the two code pages apart.
    EXPECT_NE(index.find("Willkommen im Café „Zum Drucker“."), std::string::npos) << index;
    // Without this change a browser would read the converted bytes in the code page the page used
    // to declare.
    EXPECT_NE(index.find("content=\"text/html; charset=utf-8\""), std::string::npos) << index;
    // This page declares no code page, so its bytes are read in that of the project's language,
    // and no declaration is added.
    EXPECT_EQ(Testing::Data(source, "bilder/gruss.htm"),
              "<html><head><title>Grüße</title></head><body>Grüße</body></html>");
    // In no [FILES] line: the picture is found through the img element of druck.htm.
    EXPECT_TRUE(Testing::Has(source, "bilder/drucker.gif"));
    EXPECT_TRUE(Testing::Has(source, "export.htm"));
    // The header is read for its numbers and is not itself a part of the help file.
    EXPECT_FALSE(Testing::Has(source, "context.h"));
}

// Each case spoils the working project in one place and expects exactly one error, told with its
// file and line.
TEST(HtmlHelpProject, RefusesWhatItCannotUse)
{
    std::string tooMany = "<UL>\n";
    for (int i = 0; i <= 100'000; ++i)
        tooMany += "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"e\"></OBJECT>\n";
    // Some cases sit right at a limit: 0x80000000 is 2147483648, one above the largest context
    // number. The files called secret are never written, so those paths have to be refused by
    // where they lead, not because nothing is found there.
    const struct {
        const char* Name;
        TestSupport::TFiles Changes;
        std::string Error;
    } cases[] = {
        {"byte outside the code page",
         {{"druck.htm", "<html><head><title>Drucken</title></head>\n<body>\x81</body></html>"}},
         "druck.htm:2: error: has bytes that are not text in its code page \"windows-1252\""},
        {"context number out of range",
         {{"context.h", "#define IDH_DRUCK 1001\n#define IDH_BIG 0x80000000\n"}},
         "context.h:2: error: binds \"IDH_BIG\" to 0x80000000, which is out of the range of a context number "
         "(-2147483648 to 2147483647)"},
        {"header outside the folder",
         {{"context.h", "#include \"../secret.h\"\n"}},
         "context.h:1: error: includes \"../secret.h\", which leads out of the project's folder"},
        {"header including itself",
         {{"context.h", "#define IDH_DRUCK 1001\n#include \"context.h\"\n"}},
         "context.h:2: error: includes \"context.h\" inside itself, or deeper than 16 files"},
        {"file outside the folder",
         {{"aliases.ali", "IDH_EXPORT=export.htm\n"}, {"notes.hhp", "[FILES]\r\nindex.htm\r\n..\\secret.htm\r\n"}},
         "notes.hhp:3: error: names the file \"..\\secret.htm\", which leads out of the project's folder"},
        {"a sitemap of too many entries",
         {{"notes.hhc", tooMany}},
         "notes.hhc:100002: error: has more than the 100000 contents entries a help file holds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TestSupport::TTempDir folder;
        // Starts from a fresh copy of the project; a name in Changes replaces that file as a
        // whole. With context.h replaced, for instance, its three former definitions are gone.
        TestSupport::TFiles files = Notes();
        for (const auto& [name, data] : c.Changes)
            files[name] = data;
        folder.Write(files);
        const TSource source = Read(folder / "notes.hhp");
        // Compares errors alone, since the project's usual notes, such as the one on [WINDOWS],
        // may stand beside them. Read returns here instead of throwing, because these are faults
        // inside a source.
        EXPECT_EQ(Problems(source, Checks::TSeverity::Error), std::vector<std::string>{c.Error});
    }
}

}  // namespace
}  // namespace Varnel::Sources
