// A Qt help file read as Qt's help generator writes it, made here with
// SQLite and zlib as it would be; one of Debian's Qt help files as it is;
// and files that are none, or whose data are damaged, refused.
#include "SourceTesting.hpp"
#include "TempDir.hpp"
#include "Varnel.Sources.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace Varnel::Sources {
namespace {

using Testing::Outline;

// Qt's qCompress: the size, 4 bytes big-endian, then the zlib stream.
std::string Compressed(const std::string& data)
{
    // The most that zlib can need for this much input. The variable goes in as the room available
    // and comes back from compress as the length used.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(4 + size, '\0');
    // Shifts by 24, 16, 8 and 0, so the highest byte comes first: a size of 300 becomes 0, 0, 1,
    // 44.
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<char>(data.size() >> (24 - 8 * i));
    // Writes behind the four size bytes, which count the data before compression.
    compress(reinterpret_cast<Bytef*>(out.data() + 4), &size, reinterpret_cast<const Bytef*>(data.data()),
             static_cast<uLong>(data.size()));
    // Cuts off the part of the worst-case room that was not used.
    out.resize(4 + size);
    return out;
}

// QDataStream's numbers and strings, big-endian, strings in UTF-16.
std::string Number(std::uint32_t n)
{
    // Each cast keeps the lowest eight bits of what the shift leaves: 1000 gives 0, 0, 3, 0xE8.
    return {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)};
}
std::string String(const std::u16string& text)
{
    // The length is in bytes, not characters, so u"Notes" is preceded by 10.
    std::string out = Number(static_cast<std::uint32_t>(2 * text.size()));
    for (const char16_t unit : text)
        out += {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
    return out;
}

// What the tests vary in a help file; the namespace, the folder and the filter attribute are the
// same in each and are set by Write.
struct TQch {
    // Stored as given, so a test has to pass the data through Compressed first, and can then
    // damage the stored bytes.
    std::vector<std::pair<std::string, std::string>> Files;  // name, data as stored
    std::string Contents;
    // The file id counts from 1 and is the place of the file in Files, as Write numbers them.
    std::vector<std::tuple<std::string, std::string, int, std::string>> Keywords;  // name, id, file id, anchor
};

// `drop`: a table to take away afterwards, as a broken file lacks it.
void Write(const std::string& path, const TQch& qch, const char* drop = nullptr)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // An ASSERT that fails in here leaves the lambda alone: the test is marked as failed, but
    // Write goes on with its next statement.
    const auto sql = [&](const std::string& statement) {
        ASSERT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << statement;
    };
    // For values that hold zero bytes and so cannot stand in the statement's text. SQLite counts
    // parameters from 1, hence i + 1, and SQLITE_TRANSIENT makes it copy the bytes.
    const auto blob = [&](const std::string& statement, const std::vector<std::string>& values) {
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, statement.c_str(), -1, &s, nullptr), SQLITE_OK);
        for (std::size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_blob(s, static_cast<int>(i + 1), values[i].data(), static_cast<int>(values[i].size()),
                              SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
        sqlite3_finalize(s);
    };
    for (const char* table : {"NamespaceTable (Id INTEGER PRIMARY KEY, Name TEXT)",
                              "FolderTable (Id INTEGER PRIMARY KEY, Name TEXT, NamespaceID INTEGER)",
                              "FileNameTable (FolderId INTEGER, Name TEXT, FileId INTEGER, Title TEXT)",
                              "FileDataTable (Id INTEGER PRIMARY KEY, Data BLOB)",
                              "ContentsTable (Id INTEGER PRIMARY KEY, NamespaceId INTEGER, Data BLOB)",
                              "IndexTable (Id INTEGER PRIMARY KEY, Name TEXT, Identifier TEXT, NamespaceId INTEGER, "
                              "FileId INTEGER, Anchor TEXT)",
                              "FilterAttributeTable (Id INTEGER PRIMARY KEY, Name TEXT)"})
        sql(std::string("CREATE TABLE ") + table);
    sql("INSERT INTO NamespaceTable VALUES (1, 'org.example.notes')");
    sql("INSERT INTO FolderTable VALUES (1, 'notes', 1)");
    sql("INSERT INTO FilterAttributeTable VALUES (1, 'notes')");
    // The same id goes into both tables, which is what ties a file's name to its data. Names are
    // put into the statement as they are, so a fixture must not use a single quote in them.
    for (std::size_t i = 0; i < qch.Files.size(); ++i) {
        const std::string id = std::to_string(i + 1);
        sql("INSERT INTO FileNameTable VALUES (1, '" + qch.Files[i].first + "', " + id + ", '')");
        blob("INSERT INTO FileDataTable VALUES (" + id + ", ?)", {qch.Files[i].second});
    }
    blob("INSERT INTO ContentsTable VALUES (1, 1, ?)", {qch.Contents});
    // Leaves out Id, which SQLite then counts up from 1 in the order of insertion; the fourth
    // keyword becomes the row that a warning calls IndexTable:4.
    for (const auto& [name, id, file, anchor] : qch.Keywords)
        sql("INSERT INTO IndexTable (Name, Identifier, NamespaceId, FileId, Anchor) VALUES ('" + name + "', '" + id +
            "', 1, " + std::to_string(file) + ", '" + anchor + "')");
    // Comes after the inserts, which need the full set of tables.
    if (drop)
        sql(std::string("DROP TABLE ") + drop);
    sqlite3_close(db);
}

TQch Notes()
{
    // The contents are one run of depth, target and title for each entry, so the 1 before
    // print.html#setup puts it below the entry with 0. The keywords cover a name used twice, an
    // identifier, and an anchor, "gone", that print.html does not have. The link to ../qtcore
    // leads out of this file into another module.
    return {
        {{"index.html", Compressed("<html lang=\"en\"><head><title>Notes</title></head><body>"
                                   "<a href=\"print.html\">Printing</a> <a href=\"../qtcore/qobject.html\">QObject</a>"
                                   "</body></html>")},
         {"print.html", Compressed("<html><head><title>Printing</title></head><body><h2 id=\"setup\">Setup</h2>"
                                   "<img src=\"images/printer.png\"></body></html>")},
         {"images/printer.png", Compressed("PNG")}},
        Number(0) + String(u"index.html") + String(u"Notes") + Number(1) + String(u"print.html#setup") +
            String(u"Setting up printers"),
        {{"print", "Notes::print", 2, "setup"}, {"notes", "", 1, ""}, {"print", "", 1, ""}, {"gone", "", 2, "gone"}}};
}

// Nothing in this file is an error: what cannot be carried over is told as notes, and the broken
// anchor as a warning.
TEST(QtHelpFile, ReadsFilesContentsAndKeywords)
{
    TestSupport::TTempDir folder;
    Write(folder / "notes.qch", Notes());
    const TSource source = Read(folder / "notes.qch");
    EXPECT_EQ(source.Kind, TKind::QtHelpFile);
    // A colon and a space rather than a slash, because problems here name a table inside the file,
    // not a file in a folder.
    EXPECT_EQ(source.Prefix, folder / "notes.qch" + ": ");
    // The counts come from the fixture: one filter attribute, and one keyword of four whose
    // identifier is not empty.
    EXPECT_EQ(Testing::Problems(source),
              (std::vector<std::string>{
                  "FilterAttributeTable: note: filter attributes (1) have no place in a Varnel help file; left out",
                  "IndexTable: note: keyword identifiers (1) have no place in a Varnel help file; the keywords are "
                  "kept by name",
                  "IndexTable:4: warning: the keyword \"gone\" leads to \"print.html#gone\", but \"print.html\" has no "
                  "element with the id or name \"gone\"; it leads to the page's top"}));
    const Manifest::TManifest manifest = Testing::ManifestOf(source);
    EXPECT_EQ(manifest.Title, "Notes");
    EXPECT_EQ(Outline(manifest.Contents), "Notes -> index.html\n  Setting up printers -> print.html#setup\n");
    // The two rows named "print" merge into one keyword with both pages, in the order of the rows.
    // "gone" keeps its page but loses the anchor that leads nowhere.
    EXPECT_EQ(Outline(manifest.Index),
              "print -> print.html#setup, index.html\nnotes -> index.html\ngone -> print.html\n");
    // The other module's file its pages link into is declared, so that the link is kept.
    EXPECT_EQ(manifest.Links, (std::map<std::string, std::string>{{"../qtcore", "qtcore.varnel"}}));
    // Shows that the stored form, size and stream, has been undone, for files that are no pages as
    // well.
    EXPECT_EQ(Testing::Data(source, "images/printer.png"), "PNG");
}

// Here Read throws instead of listing problems, since nothing of such a file can be relied on.
TEST(QtHelpFile, RefusesAFileThatIsNoneOrIsDamaged)
{
    const struct {
        const char* Name;
        // Gets the path and makes the file itself, as one case is plain text and no database at
        // all.
        std::function<void(const std::string&)> Make;
        std::string Fault;
    } cases[] = {
        {"not a database",
         [](const std::string& path) { std::ofstream(path) << "not a database, though long enough to be read as one"; },
         "file is not a database"},
        {"no keywords", [](const std::string& path) { Write(path, Notes(), "IndexTable"); },
         "it has no table IndexTable, which every Qt help file has"},
        {"damaged page",
         [](const std::string& path) {
             TQch qch = Notes();
             // Byte 10 lies past the four size bytes and the two of the zlib header, so the damage
             // hits the compressed data. An exclusive or with a value other than zero is sure to
             // change the byte.
             qch.Files[1].second[10] ^= 0x55;
             Write(path, qch);
         },
         "the data of \"print.html\" are damaged"},
        {"a page larger than it may be",
         [](const std::string& path) {
             TQch qch = Notes();
             // Raises the highest byte of the size, which then claims at least 127 * 16777216 =
             // 2130706432 bytes. The stream behind it is untouched, so the size named has to be
             // enough for the refusal.
             qch.Files[1].second[0] = 0x7F;
             Write(path, qch);
         },
         "\"print.html\" would be larger than the 16777216 bytes an entry may have"},
        {"contents cut short",
         [](const std::string& path) {
             TQch qch = Notes();
             // Leaves the last string short: its length announces 38 bytes for the 19 characters
             // of "Setting up printers", and 35 are left.
             qch.Contents.resize(qch.Contents.size() - 3);
             Write(path, qch);
         },
         "its contents are damaged"},
        {"contents deeper than the entry around them",
         [](const std::string& path) {
             TQch qch = Notes();
             // The first entry claims depth 3 with nothing around it, where only 0 would fit.
             qch.Contents = Number(3) + String(u"index.html") + String(u"x");
             Write(path, qch);
         },
         "its contents nest deeper than the entries around them, or than 32 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TestSupport::TTempDir folder;
        c.Make(folder / "notes.qch");
        try {
            Read(folder / "notes.qch");
            // Reached when Read returns. It records the failure without throwing, so the handler
            // below is not entered.
            ADD_FAILURE() << "read";
        } catch (const ESourceError& e) {
            // The whole message is compared, so the wording around the fault and the quoted path
            // are fixed along with it.
            EXPECT_EQ(std::string(e.what()),
                      "The Qt help file \"" + folder / "notes.qch" + "\" cannot be read: " + c.Fault);
        }
    }
}

// Documentation as Debian ships it (qtbase5-doc), which the issue found
// refused by the thousand: its pages, contents and keywords as they are.
TEST(QtHelpFile, ReadsDebiansQtDocumentation)
{
    const std::string qmake = "/usr/share/qt5/doc/qmake.qch";
    // The documentation comes from a package, so a machine without it skips the test.
    if (!std::filesystem::exists(qmake))
        GTEST_SKIP() << qmake << " is not installed (qtbase5-doc; scripts/ensure-deps installs it)";
    const TSource source = Read(qmake);
    // Errors alone have to be absent; notes and warnings may well occur in real documentation.
    EXPECT_EQ(Testing::Problems(source, Checks::TSeverity::Error), std::vector<std::string>{});
    const Manifest::TManifest manifest = Testing::ManifestOf(source);
    EXPECT_EQ(manifest.Title, "QMake Manual");
    // Lower bounds instead of exact counts, so that another edition of the manual passes too.
    EXPECT_GE(manifest.Index.size(), 15u);
    EXPECT_GE(source.Scans.size(), 10u);
    // On failure the manifest that was made is printed, which shows what links it does declare.
    EXPECT_TRUE(manifest.Links.contains("../qtcore")) << Testing::Data(source, "varnel.json");
}

}  // namespace
}  // namespace Varnel::Sources
