/*
 * Reads a Qt help file, an SQLite database, into a source much as a project would be read. Read
 * takes the files first and remembers which entry each file id became, because the keywords refer
 * to files by id. Contents and keywords go into a draft, which ProjectPages::Finish settles
 * against the pages at the end. Damage is thrown as EDamaged and leaves Read as an ESourceError
 * that names the file, while lesser faults are collected among the source's problems.
 */
#include "Varnel.QtHelpFile.hpp"

#include "Varnel.HelpFile.hpp"
#include "Varnel.Manifest.hpp"
#include "Varnel.Messages.hpp"
#include "Varnel.ProjectPages.hpp"

#include <sqlite3.h>
#include <unicode/ustring.h>
#include <zlib.h>

#include <filesystem>
#include <memory>
#include <unordered_map>

namespace Varnel::QtHelpFile {

namespace {

using Messages::Quoted;
using ProjectPages::Tell;

// sqlite3_close refuses while a statement is open, so Each and IsTable finalize theirs before they
// return.
struct TDatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct TStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// Thrown where the file's path is not at hand; Read catches it and puts the path before the
// message.
class EDamaged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TDatabase {
public:
    explicit TDatabase(const std::string& path)
    {
        sqlite3* db = nullptr;
        const int opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        // SQLite usually hands back a handle even when opening fails. It is owned before the
        // check, so that it is closed when the constructor throws; the message has been copied
        // into the exception by then.
        FDb.reset(db);
        if (opened != SQLITE_OK)
            throw EDamaged(db ? sqlite3_errmsg(db) : "it cannot be opened");
        // Whatever the file holds, only its tables are read, and nothing it
        // defines runs.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
        // Opening reads little or nothing of the file, so one that is no database fails at the
        // first of these look-ups. FilterAttributeTable is not listed, as Read can do without it.
        for (const char* table :
             {"NamespaceTable", "FolderTable", "FileNameTable", "FileDataTable", "ContentsTable", "IndexTable"})
            if (!IsTable(table))
                throw EDamaged(std::string("it has no table ") + table + ", which every Qt help file has");
    }

    // Each row of `sql`, handed to `row`.
    template <class TRow>
    void Each(const char* sql, TRow row)
    {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(FDb.get(), sql, -1, &raw, nullptr) != SQLITE_OK)
            throw EDamaged(sqlite3_errmsg(FDb.get()));
        // Finalizes the statement also when `row` throws, as the readers below do on damage.
        const std::unique_ptr<sqlite3_stmt, TStatementFinalizer> statement(raw);
        for (;;) {
            const int step = sqlite3_step(raw);
            if (step == SQLITE_DONE)
                return;
            if (step != SQLITE_ROW)
                throw EDamaged(sqlite3_errmsg(FDb.get()));
            row(raw);
        }
    }

    bool Has(const char* table) { return IsTable(table); }

private:
    // Asks for the type as well as the name, so that a view named like a table does not pass for
    // one.
    bool IsTable(const char* table)
    {
        bool found = false;
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(FDb.get(), "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?", -1, &raw,
                               nullptr) != SQLITE_OK)
            throw EDamaged(sqlite3_errmsg(FDb.get()));
        const std::unique_ptr<sqlite3_stmt, TStatementFinalizer> statement(raw);
        sqlite3_bind_text(raw, 1, table, -1, SQLITE_STATIC);
        const int step = sqlite3_step(raw);
        if (step != SQLITE_ROW && step != SQLITE_DONE)
            throw EDamaged(sqlite3_errmsg(FDb.get()));
        found = step == SQLITE_ROW;
        return found;
    }

    std::unique_ptr<sqlite3, TDatabaseCloser> FDb;
};

std::string Text(sqlite3_stmt* row, int column)
{
    // The text is asked for before its length, since that call may convert the value, and the
    // length must be that of the converted text. NULL gives an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column))) : std::string();
}

// The view points into SQLite's memory and lasts only until the statement steps on, so it must be
// used up within the row. NULL and a blob of no bytes both give an empty view.
std::string_view Blob(sqlite3_stmt* row, int column)
{
    const void* blob = sqlite3_column_blob(row, column);
    return blob ? std::string_view(static_cast<const char*>(blob),
                                   static_cast<std::size_t>(sqlite3_column_bytes(row, column)))
                : std::string_view();
}

// A file's data: its size (4 bytes, big-endian), then a zlib stream of exactly that many bytes.
std::string Inflate(std::string_view data, const std::string& name)
{
    if (data.size() < 4)
        throw EDamaged("the data of " + Quoted(name) + " are cut short");
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])); };
    // The bytes 00 00 01 02 give 258. They pass through unsigned char because a negative char
    // would set the higher bits too.
    const std::uint32_t size = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    // The size is only the file's claim, so it is held against the limit before memory is taken
    // for it.
    if (size > HelpFile::MaxEntrySize)
        throw EDamaged(Quoted(name) + " would be larger than the " + std::to_string(HelpFile::MaxEntrySize) +
                       " bytes an entry may have");
    std::string out(size, '\0');
    uLongf length = size;
    if (size == 0)
        return out;
    // `length` goes in as the room and comes out as the bytes written. A stream too long for the
    // room does not return Z_OK; one that ends early does, and only comparing the sizes catches
    // it.
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.data() + 4),
                   static_cast<uLong>(data.size() - 4)) != Z_OK ||
        length != size)
        throw EDamaged("the data of " + Quoted(name) + " are damaged");
    return out;
}

// The contents: for each entry its depth (qint32), page and title (QString:
// a byte length, or 0xFFFFFFFF for none, then UTF-16 big-endian), all big-endian.
class TContentsReader {
public:
    // Keeps a view, so the data must outlive the reader. FAt never passes the end, as what is left
    // is checked before each advance; the subtractions therefore cannot wrap around.
    explicit TContentsReader(std::string_view data) : FData(data) {}

    bool AtEnd() const { return FAt >= FData.size(); }
    std::uint32_t Number()
    {
        if (FData.size() - FAt < 4)
            throw EDamaged("its contents are cut short");
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(FData[FAt++]);
        return value;
    }
    std::string String()
    {
        const std::uint32_t bytes = Number();
        if (bytes == 0xFFFFFFFF)
            return {};
        if (bytes % 2 != 0 || bytes > FData.size() - FAt)
            throw EDamaged("its contents are damaged");
        std::u16string units(bytes / 2, u'\0');
        for (std::size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(static_cast<unsigned char>(FData[FAt + 2 * i]) << 8 |
                                             static_cast<unsigned char>(FData[FAt + 2 * i + 1]));
        FAt += bytes;
        // A UTF-16 unit takes at most three bytes in UTF-8, and a surrogate pair takes four for
        // its two units, so 5 units are given 15 bytes. An unpaired surrogate becomes U+FFFD,
        // which is three bytes as well.
        std::string text(units.size() * 3, '\0');
        std::int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strToUTF8WithSub(text.data(), static_cast<std::int32_t>(text.size()), &length,
                           reinterpret_cast<const UChar*>(units.data()), static_cast<std::int32_t>(units.size()),
                           0xFFFD, nullptr, &status);
        if (U_FAILURE(status))
            throw EDamaged("its contents are damaged");
        text.resize(static_cast<std::size_t>(length));
        return text;
    }

private:
    std::string_view FData;
    std::size_t FAt = 0;
};

// Problems in the contents name the table and the entry's place in it (from 1),
// those in the keywords the table and the keyword's row.
void ReadContents(TDatabase& db, Sources::TSource& source, Draft::TDraft& draft)
{
    // Runs on across the table's rows, so the limit and the places named in problems count the
    // whole contents.
    std::size_t count = 0;
    db.Each("SELECT Data FROM ContentsTable ORDER BY Id", [&](sqlite3_stmt* row) {
        TContentsReader reader(Blob(row, 0));
        // The entries open at each depth, as the following ones nest in them.
        std::vector<std::vector<Draft::TContents>*> levels{&draft.Contents};
        while (!reader.AtEnd()) {
            const std::uint32_t depth = reader.Number();
            // The page is stored before the title, so these two reads must keep their order.
            std::string ref = reader.String();
            Draft::TContents entry{reader.String(), {}, {}};
            // An entry may lie at most one level below the one before it: after one at depth 1
            // `levels` holds 3 lists, so depth 2 passes and depth 3 is damage. The fixed limit is
            // tested first, which keeps depth + 1 from wrapping to 0.
            if (depth >= Manifest::MaxContentsDepth || depth + 1 > levels.size())
                throw EDamaged("its contents nest deeper than the entries around them, or than " +
                               std::to_string(Manifest::MaxContentsDepth) + " levels");
            if (++count > Draft::MaxContents)
                throw EDamaged("it has more than the " + std::to_string(Draft::MaxContents) +
                               " contents entries a help file holds");
            // Closes the deeper entries. This must come before the push_back below, which may move
            // this level's entries and leave pointers to their children dangling; the lists kept
            // belong to entries that stay in place.
            levels.resize(depth + 1);
            if (!ref.empty())
                entry.Page = ProjectPages::Address(source, ref, {"ContentsTable", static_cast<int>(count)},
                                                   "the contents entry " + Quoted(entry.Title));
            // Filled in after the address is made, so that a problem there quotes the title as the
            // file has it.
            if (entry.Title.empty())
                entry.Title = ref.empty() ? "(untitled)" : ref;
            levels.back()->push_back(std::move(entry));
            levels.push_back(&levels.back()->back().Children);
        }
    });
}

}  // namespace

Sources::TSource Read(const std::string& path, const Pack::TProgress& progress)
{
    namespace fs = std::filesystem;
    Sources::TSource source;
    source.Kind = Sources::TKind::QtHelpFile;
    source.Prefix = path + ": ";
    std::error_code error;
    // With an error code this does not throw: a missing path or a folder gives false and ends
    // here, before SQLite is asked.
    if (!fs::is_regular_file(path, error))
        throw Sources::ESourceError("The Qt help file " + Quoted(path) + " is not a regular file");
    source.Inputs.push_back(fs::absolute(path).string());
    try {
        TDatabase db(path);
        Draft::TDraft draft;
        std::string space;
        db.Each("SELECT Name FROM NamespaceTable ORDER BY Id LIMIT 1",
                [&](sqlite3_stmt* row) { space = Text(row, 0); });
        std::unordered_map<std::int64_t, std::string> names;  // file ids to entry names
        std::size_t total = 0;
        db.Each("SELECT COUNT(*) FROM FileNameTable",
                [&](sqlite3_stmt* row) { total = static_cast<std::size_t>(sqlite3_column_int64(row, 0)); });
        // The join passes over names that have no data row. Where several names share a file id,
        // `names` keeps the last in this order.
        db.Each("SELECT n.Name, d.Data, n.FileId FROM FileNameTable n JOIN FileDataTable d ON d.Id = n.FileId "
                "ORDER BY n.Name",
                [&](sqlite3_stmt* row) {
                    const std::string written = Text(row, 0);
                    if (written.empty())
                        return;
                    const SourceFiles::TName name = SourceFiles::EntryName(written);
                    if (!name.Fault.empty()) {
                        // Reading goes on, so that other bad names are told of too; the Error then
                        // stops Finish.
                        Tell(source, Checks::TSeverity::Error, {"FileNameTable", 0},
                             "holds the file " + Quoted(written) + ", whose name " + name.Fault);
                        return;
                    }
                    Checks::TEntry entry{name.Entry, Inflate(Blob(row, 1), written), {}};
                    names[sqlite3_column_int64(row, 2)] = name.Entry;
                    if (Checks::IsPage(entry.Name)) {
                        // A page that declares no code page is taken to be UTF-8 already. One that
                        // cannot be converted stays as an emptied entry, with an Error told.
                        ProjectPages::ToUtf8(source, entry, "utf-8");
                        source.Scans.emplace(entry.Name, Page::Scan(entry.Data));
                    }
                    source.Entries.push_back(std::move(entry));
                    if (progress)
                        progress("reading", source.Entries.size(), total);
                });
        ReadContents(db, source, draft);
        std::size_t identifiers = 0;
        db.Each("SELECT Name, Identifier, FileId, Anchor, Id FROM IndexTable ORDER BY Id", [&](sqlite3_stmt* row) {
            // Counts the keywords taken so far, before any merging; rows passed over below do not
            // use up the limit.
            if (draft.Index.size() >= Draft::MaxKeywords)
                throw EDamaged("it has more than the " + std::to_string(Draft::MaxKeywords) +
                               " keywords a help file holds");
            std::string keyword = Text(row, 0);
            const std::string identifier = Text(row, 1);
            identifiers += !identifier.empty();
            if (keyword.empty())
                keyword = identifier;
            const auto page = names.find(sqlite3_column_int64(row, 2));
            // A row with neither name nor identifier, or whose file id led to no entry, is left
            // out without a problem.
            if (keyword.empty() || page == names.end())
                return;
            const std::string anchor = Text(row, 3);
            const Draft::TOrigin origin{"IndexTable", static_cast<int>(sqlite3_column_int64(row, 4))};
            // The page "guide/a.html" with the anchor "top" gives "guide/a.html#top".
            draft.Index.push_back(
                {keyword, origin, {{page->second + (anchor.empty() ? "" : "#" + anchor), origin}}, {}});
        });
        std::size_t attributes = 0;
        // The query would throw where the table is absent, so it is looked for first.
        if (db.Has("FilterAttributeTable"))
            db.Each("SELECT COUNT(*) FROM FilterAttributeTable",
                    [&](sqlite3_stmt* row) { attributes = static_cast<std::size_t>(sqlite3_column_int64(row, 0)); });
        if (attributes > 0)
            Tell(source, Checks::TSeverity::Note, {"FilterAttributeTable", 0},
                 "filter attributes (" + std::to_string(attributes) +
                     ") have no place in a Varnel help file; left out");
        if (identifiers > 0)
            Tell(source, Checks::TSeverity::Note, {"IndexTable", 0},
                 "keyword identifiers (" + std::to_string(identifiers) +
                     ") have no place in a Varnel help file; the keywords are kept by name");
        // The first contents entry gives the title, else the namespace, else the file's name:
        // "/docs/tool.qch" becomes "tool". It is set before Finish, which writes the manifest from
        // the draft.
        draft.Title = !draft.Contents.empty() ? draft.Contents.front().Title
                      : !space.empty()        ? space
                                              : fs::path(path).stem().string();
        Draft::MergeKeywords(draft.Index);
        ProjectPages::Finish(source, draft);
    } catch (const EDamaged& e) {
        throw Sources::ESourceError("The Qt help file " + Quoted(path) + " cannot be read: " + e.what());
    }
    return source;
}

}  // namespace Varnel::QtHelpFile
