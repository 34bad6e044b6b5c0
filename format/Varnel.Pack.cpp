/*
 * Turns a folder or a built archive into a list of named entries, and writes such a list out as a
 * zip archive. Whatever goes wrong with one entry while the list is made is kept as text in its
 * Fault, and WriteHelpFile leaves such entries out. Pages may be listed without their bytes: a
 * page stream reads them for the checks, and TFolderPages keeps each page's size and hash, so that
 * the second reading, for packing, can be compared with the first. WriteHelpFile registers its
 * sources with libzip first; their bytes are consumed in zip_close, so all buffers must last until
 * then.
 */
#include "Varnel.Pack.hpp"

#include "Varnel.HelpFile.hpp"
#include "Varnel.Manifest.hpp"
#include "Varnel.Messages.hpp"
#include "Varnel.PageGroups.hpp"
#include "Varnel.PageWords.hpp"
#include "Varnel.SearchIndex.hpp"

#include "System.Posix.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <zip.h>

namespace Varnel::Pack {

namespace {

namespace fs = std::filesystem;
using Messages::Quoted;
using System::Posix::ErrorText;

// Every entry carries the same time, 2026-01-01 00:00, as DOS time and date,
// so that the bytes do not depend on when or in which time zone it was packed.
constexpr zip_uint16_t FixedDosTime = 0;
// DOS dates hold the years since 1980 from bit 9 up, the month from bit 5 and the day in the low
// five bits: 46 * 512 + 32 + 1 = 23585.
constexpr zip_uint16_t FixedDosDate = ((2026 - 1980) << 9) | (1 << 5) | 1;
// For entries marked as made on Unix, the file mode stands in the upper 16 bits of the attributes:
// 0100644 becomes 0x81A40000.
constexpr zip_uint32_t FileAttributes = (S_IFREG | 0644) << 16;

// Reads a regular file without following a link, at most `limit` bytes;
// returns the fault, or empty.
std::string ReadFile(const fs::path& path, std::uint64_t limit, std::string& data)
{
    // With O_NOFOLLOW the open fails when the last part of the path is a link, even one put there
    // after the folder was listed. O_NOCTTY keeps a terminal from becoming the process's own.
    const System::Posix::TDescriptor fd = System::Posix::Open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY);
    if (!fd)
        return "cannot be read: " + ErrorText(errno);
    // Asked of the open descriptor, not of the path, so that the kind and size are those of the
    // very file read below.
    struct stat st {};
    std::string fault;
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        fault = "is not a regular file";
    } else if (static_cast<std::uint64_t>(st.st_size) > limit) {
        fault = "is larger than the " + std::to_string(limit) + " bytes an entry may have";
    } else {
        // One byte more than the size leaves room for the read that returns 0 at the end: a file
        // of 10 bytes gets a buffer of 11, filled by 10 and then 0. An empty file still gets a
        // buffer of one byte.
        data.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t filled = 0;
        for (;;) {
            const ssize_t got = System::Posix::Read(fd.Get(), data.data() + filled, data.size() - filled);
            if (got < 0) {
                fault = "cannot be read: " + ErrorText(errno);
                break;
            }
            filled += static_cast<std::size_t>(got);
            if (got == 0 || filled == data.size())
                break;
        }
        // At most one byte more than the size seen is read, so this holds just when the file had
        // exactly `limit` bytes and has grown since.
        if (fault.empty() && filled > limit)
            fault = "is larger than the " + std::to_string(limit) + " bytes an entry may have";
        // Drops the spare byte, or after a failed read everything, so that no part of a page
        // passes for the whole.
        data.resize(fault.empty() ? filled : 0);
    }
    return fault;
}

// Why what is at `path` may not be replaced by the help file, or empty. Only
// a regular file is: renamed over anything else, the help file would take the
// place of a FIFO, a device node (as root, of /dev/full) or a link (of
// /dev/stdout), which the author never meant to lose.
std::string NotReplaceable(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode))
        return {};  // nothing there, or nothing to see: writing says why it fails
    const char* kind = S_ISDIR(st.st_mode)    ? "a folder"
                       : S_ISLNK(st.st_mode)  ? "a symbolic link"
                       : S_ISFIFO(st.st_mode) ? "a FIFO"
                       : S_ISCHR(st.st_mode)  ? "a character device"
                       : S_ISBLK(st.st_mode)  ? "a block device"
                       : S_ISSOCK(st.st_mode) ? "a socket"
                                              : "something else";
    return std::string("it is ") + kind + ", not a regular file";
}

// The groups of pages as entries of the archive, each made when the archive
// writes it: a source that reads as a buffer of the group's bytes would,
// so that the archive's bytes are the same.
struct TGroupSources {
    // Set by WriteHelpFile before zip_close, which is when the callbacks first need it.
    PageGroups::TGroupStream* Stream = nullptr;
    // Held here because libzip reads the list from this buffer in zip_close, after the block that
    // fetched it has ended.
    std::string Words;
    std::string Fault;  // why a group could not be made
    // The number of the group that Stream->Next() gives next; Take compares it with the group
    // asked for.
    std::size_t Made = 0;

    // The state of one entry, on the heap: the libzip source owns it once made, and the callback
    // deletes it at ZIP_SOURCE_FREE. It points back to its TGroupSources, which must therefore
    // stay where it is until the archive is closed.
    struct TSource {
        TGroupSources* Sources;
        std::size_t Group;
        std::string Bytes;
        // Kept apart from Bytes, which are given up at close, so that a later question about the
        // size is still answered.
        std::uint64_t Size = 0;
        std::size_t At = 0;
        // Set once the group is made. Without it a second ZIP_SOURCE_STAT would take the next
        // group from the stream.
        bool Ready = false;
        zip_error_t Error;
    };

    zip_source_t* Source(zip_t* archive, std::size_t group)
    {
        auto* source = new TSource{this, group, {}, 0, 0, false, {}};
        zip_error_init(&source->Error);
        // On failure libzip has not taken over the state, so it is freed here and the caller gets
        // null, which addAs reports.
        zip_source_t* made = zip_source_function(archive, Callback, source);
        if (!made) {
            zip_error_fini(&source->Error);
            delete source;
        }
        return made;
    }

    // Called by libzip, once for each step. -1 means failure, after which libzip fetches the
    // reason with ZIP_SOURCE_ERROR.
    static zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto& source = *static_cast<TSource*>(state);
        switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            // The source can be read from start to end but not sought in.
            return ZIP_SOURCE_SUPPORTS_READABLE;
        case ZIP_SOURCE_STAT: {
            // The archive asks before it writes the entry, and the groups are written in order.
            if (!source.Ready && !source.Sources->Take(source))
                return -1;
            auto* st = static_cast<zip_stat_t*>(data);
            if (length < sizeof(*st))
                return -1;
            zip_stat_init(st);
            // Both sizes are the same and the method is "store": the group goes into the archive
            // as the stream made it, with no second compression.
            st->size = st->comp_size = source.Size;
            st->comp_method = ZIP_CM_STORE;
            st->encryption_method = ZIP_EM_NONE;
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
            return sizeof(*st);
        }
        case ZIP_SOURCE_OPEN:
            source.At = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            // The last part may be shorter than asked for, and then 0 tells libzip that the entry
            // has ended. With 10 bytes and reads of 8, the parts are 8, 2 and 0.
            const std::size_t part = std::min<std::size_t>(length, source.Bytes.size() - source.At);
            std::memcpy(data, source.Bytes.data() + source.At, part);
            source.At += part;
            return static_cast<zip_int64_t>(part);
        }
        case ZIP_SOURCE_CLOSE:
            std::string().swap(source.Bytes);  // written: not held to the end
            return 0;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&source.Error, data, length);
        case ZIP_SOURCE_FREE:
            zip_error_fini(&source.Error);
            delete &source;
            return 0;
        default:
            zip_error_set(&source.Error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    // Makes the group's bytes at the first ZIP_SOURCE_STAT. The stream gives groups one after
    // another and cannot be asked for a certain one, so a source asked out of turn would get
    // another group's bytes; that is refused instead.
    bool Take(TSource& source)
    {
        // No exception may pass through libzip's C code. Its text goes to Fault, which
        // WriteHelpFile prefers to libzip's general message, and libzip is told of an internal
        // error.
        try {
            if (source.Group != Made)
                throw PageGroups::EPageGroupError("the groups of pages were not written in order");
            source.Bytes = Stream->Next();
            ++Made;
        } catch (const std::exception& e) {
            Fault = e.what();
            zip_error_set(&source.Error, ZIP_ER_INTERNAL, 0);
            return false;
        }
        source.Size = source.Bytes.size();
        source.Ready = true;
        return true;
    }
};

}  // namespace

// Walks the whole tree first and reads afterwards, so that progress can name the total from the
// first file on. An error while walking ends the whole reading; an error in one file becomes that
// entry's fault.
std::vector<Checks::TEntry> ReadFolder(const std::string& folder, const TProgress& progress, bool pagesLater)
{
    std::error_code error;
    const fs::path root(folder);
    if (!fs::is_directory(root, error))
        throw EPackError("The source folder " + Quoted(folder) + " is not a folder");
    std::vector<fs::path> files;
    std::vector<Checks::TEntry> entries;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::none, error), end; !error && it != end;
         it.increment(error)) {
        // The status of the link itself: is_symlink below would not hold for a status taken
        // through the link.
        const fs::file_status status = it->symlink_status(error);
        if (error)
            break;
        const std::string name = it->path().lexically_relative(root).generic_string();
        if (fs::is_directory(status))
            continue;
        if (fs::is_symlink(status))
            entries.push_back({name, {}, "is a symbolic link; only regular files are packed"});
        else if (!fs::is_regular_file(status))
            entries.push_back({name, {}, "is not a regular file"});
        else
            files.push_back(it->path());
    }
    if (error)
        throw EPackError("Unable to read the source folder " + Quoted(folder) + ": " + error.message());
    for (std::size_t i = 0; i < files.size(); ++i) {
        Checks::TEntry entry{files[i].lexically_relative(root).generic_string(), {}, {}};
        // A page left for later has neither data nor fault, so it looks like an empty file until
        // it is read.
        if (!pagesLater || !Checks::IsPage(entry.Name))
            entry.Fault = ReadFile(files[i], HelpFile::MaxEntrySize, entry.Data);
        entries.push_back(std::move(entry));
        if (progress)
            progress("reading", i + 1, files.size());
    }
    // Folders are listed in no certain order; sorting by name makes the result the same on every
    // file system.
    std::sort(entries.begin(), entries.end(),
              [](const Checks::TEntry& a, const Checks::TEntry& b) { return a.Name < b.Name; });
    return entries;
}

// Keeps the archive's own order of entries. An entry that fails to read does not stop the others.
std::vector<Checks::TEntry> ReadArchive(const HelpFile::TArchive& archive, const TProgress& progress, bool pagesLater)
{
    std::vector<Checks::TEntry> entries;
    const std::vector<std::string> names = archive.Entries();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].ends_with('/'))
            continue;  // a folder entry: nothing to show or check
        Checks::TEntry entry{names[i], {}, {}};
        if (pagesLater && Checks::IsPage(entry.Name)) {
            entries.push_back(std::move(entry));
            continue;
        }
        // The search index has a limit of its own, unlike the other entries.
        const std::uint64_t limit = names[i] == SearchIndex::SearchEntry ? SearchIndex::MaxIndexSize
                                                                         : HelpFile::MaxEntrySize;
        try {
            entry.Data = archive.Read(names[i], limit);
        } catch (const HelpFile::EHelpFileError& e) {
            entry.Fault = e.what();
        }
        entries.push_back(std::move(entry));
        if (progress)
            progress("reading", i + 1, names.size());
    }
    return entries;
}

Checks::TPageStream ArchivePages(const HelpFile::TArchive& archive)
{
    // The archive is captured by reference. The second function of the stream stays empty: nothing
    // is gathered from the pages of a built file.
    return {[&archive](const Checks::TEntry& entry, std::string& data) {
                try {
                    data = archive.Read(entry.Name);
                    return std::string();
                } catch (const HelpFile::EHelpFileError& e) {
                    return std::string(e.what());
                }
            },
            {}};
}

struct TFolderPages::TState {
    TState(const std::string& folder, std::string_view language) : Folder(folder), Index(language) {}

    fs::path Folder;
    SearchIndex::TSearchIndexBuilder Index;
    PageWords::TSharedRunCounts Runs;
    // Enough to notice a change without holding the page. The hash is compared within the same run
    // of the program and not stored.
    struct TRead {
        std::uint64_t Size;
        std::size_t Hash;
    };
    // std::less<> lets ReadAgain look up a string_view without making a string of it.
    std::map<std::string, TRead, std::less<>> Read;
};

TFolderPages::TFolderPages(const std::string& folder, std::string_view language)
    : FState(std::make_unique<TState>(folder, language))
{
}

// Defined here, where TState is complete; the unique_ptr in the header could not delete it.
TFolderPages::~TFolderPages() = default;

// Both functions hold `this`, so the stream must not outlive the object. The second does the
// costly work at once and returns the part that changes the index and the map, to be run later.
Checks::TPageStream TFolderPages::Stream()
{
    return {[this](const Checks::TEntry& entry, std::string& data) {
                return ReadFile(FState->Folder / entry.Name, HelpFile::MaxEntrySize, data);
            },
            [this](const std::string& name, std::string_view data, const Page::TScan& scan) -> std::function<void()> {
                // Split and counted on the thread that scanned the page; added in the order of names.
                FState->Runs.Count(data);
                // Shared, because std::function needs a callable that can be copied; copies of it
                // then share one set of words.
                auto words = std::make_shared<SearchIndex::TPageWords>(
                    SearchIndex::TSearchIndexBuilder::Split(scan.Title, scan.Text));
                const TState::TRead read{data.size(), std::hash<std::string_view>()(data)};
                // Captures copies and no view: the page's bytes and its scan may be gone when this
                // runs.
                return [this, name, title = scan.Title, words, read] {
                    FState->Index.AddPage(name, title, *words);
                    FState->Read.emplace(name, read);
                };
            }};
}

std::string TFolderPages::BuildSearchIndex()
{
    // What the checks and the builder gave up is handed back to the system,
    // not left to the heap beside the index and the groups that follow.
    ::malloc_trim(0);
    std::string index = FState->Index.Build();
    ::malloc_trim(0);
    return index;
}

std::string TFolderPages::ReadAgain(std::string_view name) const
{
    const auto read = FState->Read.find(name);
    std::string data;
    if (read == FState->Read.end())
        throw EPackError("The page " + Quoted(name) + " was not checked");
    // A fault reads as the end of the message, as in "changed while it was packed: it is not a
    // regular file". Without a fault, the size is compared before the hash, which is then often
    // not needed.
    if (const std::string fault = ReadFile(FState->Folder / std::string(name), HelpFile::MaxEntrySize, data);
        !fault.empty() || data.size() != read->second.Size || std::hash<std::string_view>()(data) != read->second.Hash)
        throw EPackError("The page " + Quoted(name) + " changed while it was packed" +
                         (fault.empty() ? "" : ": it " + fault));
    return data;
}

TPageStorage PageStorageOf(int version)
{
    // Version 3 gives OneByOne, 4 gives InGroups, 5 and later InWordCodedGroups.
    if (version >= 5)
        return TPageStorage::InWordCodedGroups;
    return version == 4 ? TPageStorage::InGroups : TPageStorage::OneByOne;
}

// Chooses and orders the entries, adds them to an archive under a temporary name, lets zip_close
// write it and renames it over `path`. Faults found on the way go through `fail`, which removes
// the temporary file.
void WriteHelpFile(const std::string& path, const std::vector<Checks::TEntry>& entries, const std::string& searchIndex,
                   TPageStorage pages, const TProgress& progress, const TFolderPages* folder)
{
    std::vector<const Checks::TEntry*> order;
    std::vector<std::pair<std::string_view, std::string_view>> grouped;
    // A deque, because `order` keeps pointers to its elements, and emplace_back on a vector could
    // move them.
    std::deque<Checks::TEntry> readAgain;  // pages each an entry of their own, from the folder
    for (const Checks::TEntry& entry : entries) {
        // An index among the entries is dropped, since `searchIndex` takes its place. With groups,
        // the names the groups use themselves are dropped too, or they would clash with the new
        // ones.
        if (!entry.Fault.empty() || entry.Name == SearchIndex::SearchEntry ||
            (pages != TPageStorage::OneByOne && PageGroups::IsReserved(entry.Name)))
            continue;
        const bool page = Checks::IsPage(entry.Name);
        if (pages != TPageStorage::OneByOne && page)
            grouped.emplace_back(entry.Name, entry.Data);
        else if (folder && page && entry.Data.empty())
            try {
                order.push_back(&readAgain.emplace_back(Checks::TEntry{entry.Name, folder->ReadAgain(entry.Name), {}}));
            } catch (const EPackError& e) {
                throw EPackError("Unable to write the help file " + Quoted(path) + ": " + e.what());
            }
        else
            order.push_back(&entry);
    }
    std::sort(order.begin(), order.end(), [](const Checks::TEntry* a, const Checks::TEntry* b) {
        const bool aManifest = a->Name == Manifest::ManifestEntry, bManifest = b->Name == Manifest::ManifestEntry;
        // When exactly one of the two is the manifest, it comes first; otherwise the names decide.
        return aManifest != bManifest ? aManifest : a->Name < b->Name;
    });

    if (const std::string refused = NotReplaceable(path); !refused.empty())
        throw EPackError("Unable to write the help file " + Quoted(path) + ": " + refused);
    // A temporary file beside the target, so that the rename cannot cross file
    // systems; mkstemp makes the name ours alone.
    std::string temporary = path + ".XXXXXX";
    // mkostemp writes the name it chose over the X's in place. The descriptor is closed at once,
    // as libzip opens the file by name.
    if (!System::Posix::TDescriptor(::mkostemp(temporary.data(), O_CLOEXEC)))
        throw EPackError("Unable to create a temporary file beside " + Quoted(path) + ": " + ErrorText(errno));
    int code = 0;
    zip_t* archive = zip_open(temporary.c_str(), ZIP_TRUNCATE, &code);
    // Always throws, so code after a call to it does not run. `why` is a string of its own: the
    // text of zip_strerror belongs to the archive and would be gone after zip_discard.
    const auto fail = [&](const std::string& why) {
        if (archive)
            zip_discard(archive);
        ::unlink(temporary.c_str());
        throw EPackError("Unable to write the help file " + Quoted(path) + ": " + why);
    };
    if (!archive)
        fail(HelpFile::ZipErrorText(code));
    // Adds one entry with the fixed time and attributes. Entries lie in the archive in the order
    // of these calls.
    const auto addAs = [&](const std::string& name, zip_source_t* source, zip_int32_t method) {
        if (!source)
            fail(zip_strerror(archive));
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive owns a source once it is added; after a failed add it is still ours to
            // free.
            zip_source_free(source);
            fail(zip_strerror(archive));
        }
        const auto at = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive, at, method, 0) != 0 ||
            zip_file_set_dostime(archive, at, FixedDosTime, FixedDosDate, 0) != 0 ||
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, FileAttributes) != 0)
            fail(zip_strerror(archive));
    };
    // The last 0 tells libzip not to free the data. It does not copy it either, so the buffer must
    // stay unchanged until zip_close.
    const auto add = [&](const std::string& name, const std::string& data, zip_int32_t method) {
        addAs(name, zip_source_buffer(archive, data.data(), data.size(), 0), method);
    };
    const auto addSource = [&](const std::string& name, zip_source_t* source) { addAs(name, source, ZIP_CM_STORE); };
    for (const Checks::TEntry* entry : order)
        add(entry->Name, entry->Data, ZIP_CM_DEFLATE);
    // The groups are made as the archive is written, each when its entry
    // is: what they take together is not held at once.
    std::optional<PageGroups::TGroupStream> groups;
    std::optional<PageWords::TRunCounts> runs;
    // Outside the block below because `read` refers to it, and the groups are still being made in
    // zip_close.
    std::map<std::string_view, std::string_view> held;  // the pages the entries hold
    TGroupSources sources;
    if (pages != TPageStorage::OneByOne) {
        if (progress)
            progress("compressing the pages", 0, 1);
        const bool words = pages == TPageStorage::InWordCodedGroups;
        std::vector<std::pair<std::string_view, std::uint64_t>> sizes;
        std::function<std::string(std::string_view)> read;
        if (folder) {
            // The entries hold no bytes for these pages, so the sizes are those noted at the
            // check.
            for (const auto& [name, data] : grouped) {
                const auto found = folder->State().Read.find(name);
                if (found == folder->State().Read.end())
                    fail("the page " + Quoted(name) + " was not checked");
                sizes.emplace_back(name, found->second.Size);
            }
            read = [folder](std::string_view name) { return folder->ReadAgain(name); };
            if (words)
                runs = folder->State().Runs.Views();
        } else {
            for (const auto& [name, data] : grouped)
                sizes.emplace_back(name, data.size());
            held.insert(grouped.begin(), grouped.end());
            read = [&held](std::string_view name) { return std::string(held.at(name)); };
            if (words)
                runs = PageGroups::RunsOf(grouped);
        }
        try {
            // Without word coding `runs` is empty and the stream gets a null pointer.
            groups.emplace(std::move(sizes), std::move(read), PageGroupSize, runs ? &*runs : nullptr);
            add(std::string(PageGroups::TableEntry), groups->Table(), ZIP_CM_DEFLATE);
            sources.Words = groups->Words();
        } catch (const PageGroups::EPageGroupError& e) {
            fail(e.what());
        }
        if (!sources.Words.empty())
            add(std::string(PageGroups::WordsEntry), sources.Words, ZIP_CM_STORE);
        sources.Stream = &*groups;
        // Added in rising order, so that zip_close asks for them in the order in which the stream
        // makes them.
        for (std::size_t group = 0; group < groups->Groups(); ++group)
            addSource(PageGroups::GroupEntry(static_cast<std::uint32_t>(group)), sources.Source(archive, group));
    }
    if (!searchIndex.empty())
        add(std::string(SearchIndex::SearchEntry), searchIndex, ZIP_CM_STORE);

    // `done` runs from 0 to 1 and is reported in steps of about a hundredth, as whole percents
    // rounded down: 0.425 becomes 42 of 100.
    if (progress)
        zip_register_progress_callback_with_state(
            archive, 0.01,
            [](zip_t*, double done, void* state) {
                (*static_cast<const TProgress*>(state))("writing", static_cast<std::size_t>(done * 100), 100);
            },
            nullptr, const_cast<TProgress*>(&progress));
    // Here the sources are read and the groups made. After a failure the archive is still open,
    // and `fail` discards it.
    if (zip_close(archive) != 0)
        fail(sources.Fault.empty() ? zip_strerror(archive) : sources.Fault);
    // zip_close has freed the archive; null keeps a later `fail` from discarding it again.
    archive = nullptr;
    // The library keeps the temporary file's private mode; a help file is for
    // everyone who may read the folder.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // Again: what was there may have changed while the file was written.
    if (const std::string refused = NotReplaceable(path); !refused.empty())
        fail(refused);
    // With a umask of 022 the mode becomes 0644. It is set before the rename, so that the file
    // does not appear under its final name while still private.
    if (::chmod(temporary.c_str(), 0666 & ~mask) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0)
        fail(ErrorText(errno));
}

}  // namespace Varnel::Pack
