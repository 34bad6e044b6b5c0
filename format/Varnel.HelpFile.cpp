#include "Varnel.HelpFile.hpp"

#include "Varnel.Messages.hpp"
#include "Varnel.PageGroups.hpp"
#include "Varnel.PageWords.hpp"

#include "System.Posix.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <zip.h>

namespace Varnel::HelpFile {

using Messages::Quoted;

// The text that zip_error_strerror returns belongs to the error object, so it is copied before
// zip_error_fini frees it.
std::string ZipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    return reason;
}

namespace {

// The pattern with %1 to %9 replaced by the arguments.
std::string Filled(const char* pattern, const std::vector<std::string>& arguments)
{
    // One pass over the pattern: "%1 in %2" with "a" and "b" gives "a in b". Inserted text is not
    // scanned again, so a path that contains "%2" stays as it is. A placeholder without an
    // argument is copied literally.
    std::string text;
    for (const char* at = pattern; *at; ++at) {
        if (at[0] == '%' && at[1] >= '1' && at[1] <= '9' && std::size_t(at[1] - '1') < arguments.size()) {
            text += arguments[std::size_t(at[1] - '1')];
            ++at;
        } else {
            text += *at;
        }
    }
    return text;
}

// Reads a little-endian number of at most four bytes: 50 4b 05 06 gives 0x06054b50. There is no
// bounds check here, so the caller must first make sure that at + size lies within the bytes.
std::uint32_t Little(std::string_view bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Where the data of the stored entry `name` of `size` bytes lies in the
// archive `file`, from its central directory and the entry's local header;
// nothing for an entry compressed, or where the archive says anything a
// writer of ours would not (the entry is then read as usual).
std::optional<std::uint64_t> StoredDataAt(std::string_view file, std::string_view name, std::uint64_t size)
{
    // The fixed parts of the three zip records; names, extra fields and comments of variable
    // length follow them.
    constexpr std::size_t EndRecord = 22, DirectoryRecord = 46, LocalRecord = 30;
    if (file.size() < EndRecord)
        return std::nullopt;
    // The end record may be followed by a comment of up to 65535 bytes, so its signature is looked
    // for backwards from the last place it fits. In a file of 100 bytes the search starts at 78
    // and stops at 0.
    std::size_t end = file.size() - EndRecord;
    const std::size_t lowest = end > 0xFFFF ? end - 0xFFFF : 0;
    while (Little(file, end, 4) != 0x06054b50) {
        if (end == lowest)
            return std::nullopt;
        --end;
    }
    const std::uint32_t entries = Little(file, end + 10, 2);
    const std::uint64_t directory = Little(file, end + 16, 4), directorySize = Little(file, end + 12, 4);
    if (entries == 0xFFFF || directory == 0xFFFFFFFF || directory + directorySize > end)
        return std::nullopt;  // a 64-bit archive: read as usual
    std::uint64_t at = directory;
    for (std::uint32_t i = 0; i < entries; ++i) {
        // The fixed part must lie within the directory before its fields are read. The directory
        // was checked to end no later than the end record, so these reads also stay within the
        // file.
        if (at + DirectoryRecord > directory + directorySize || Little(file, at, 4) != 0x02014b50)
            return std::nullopt;
        const std::uint32_t nameLength = Little(file, at + 28, 2), extra = Little(file, at + 30, 2),
                            comment = Little(file, at + 32, 2);
        if (at + DirectoryRecord + nameLength > directory + directorySize)
            return std::nullopt;
        if (file.substr(at + DirectoryRecord, nameLength) == name) {
            const std::uint64_t local = Little(file, at + 42, 4);
            // Method 0 means stored, so both recorded sizes must equal the size the library
            // reported. The local header must fit in the file before its signature is read.
            if (Little(file, at + 10, 2) != 0 || Little(file, at + 20, 4) != size || Little(file, at + 24, 4) != size ||
                local + LocalRecord > file.size() || Little(file, local, 4) != 0x04034b50)
                return std::nullopt;
            // The local header has name and extra lengths of its own, which can differ from the
            // directory's, so they are read again. A header at 100 with a name of 10 bytes and no
            // extra field puts the data at 140.
            const std::uint64_t data = local + LocalRecord + Little(file, local + 26, 2) + Little(file, local + 28, 2);
            // Entry data comes before the central directory; this also guarantees that the
            // returned range lies within the file.
            if (data + size > directory)
                return std::nullopt;
            return data;
        }
        at += DirectoryRecord + nameLength + extra + comment;
    }
    return std::nullopt;
}

std::string TooLarge(std::uint64_t limit)
{
    return "larger than the " + std::to_string(limit) +
           (limit == MaxEntrySize ? " bytes an entry may have" : " bytes it may have");
}

// The detail reads "entry:12: message", or "entry: message" when the line is not above zero.
EHelpFileError Unusable(const std::string& path, const Manifest::EManifestError& e)
{
    return EHelpFileError(
        VARNEL_TRANSLATABLE("Varnel::HelpFile", "The manifest of the help file %1 is unusable: %2"),
        {Quoted(path), e.Entry() + (e.Line() > 0 ? ":" + std::to_string(e.Line()) : "") + ": " + e.what()});
}

}  // namespace

// The base class is initialised first, so Filled reads the arguments before they are moved into
// the member. The unfilled pattern and its arguments stay available beside the finished text.
EHelpFileError::EHelpFileError(const char* pattern, std::vector<std::string> arguments)
    : std::runtime_error(Filled(pattern, arguments)), FPattern(pattern), FArguments(std::move(arguments))
{
}

TArchive::TArchive(const std::string& path) : FPath(path), FZip(nullptr, zip_discard)
{
    // Our own descriptor, so that it is close-on-exec whatever the library does.
    // Non-blocking, so that a FIFO or a device cannot hold the open up; only a
    // regular file, checked on what was opened, is read.
    System::Posix::TDescriptor fd = System::Posix::Open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (!fd)
        throw EHelpFileError(VARNEL_TRANSLATABLE("Varnel::HelpFile", "Unable to open the help file %1: %2"),
                             {Quoted(path), System::Posix::ErrorText(errno)});
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw EHelpFileError(VARNEL_TRANSLATABLE("Varnel::HelpFile", "The help file %1 is not a regular file"),
                             {Quoted(path)});
    FFileSize = static_cast<std::uint64_t>(st.st_size);
    System::Posix::TDescriptor own = System::Posix::Duplicate(fd.Get());
    int code = 0;
    zip* archive = zip_fdopen(fd.Get(), 0, &code);
    if (!archive)
        throw EHelpFileError(
            VARNEL_TRANSLATABLE("Varnel::HelpFile", "The help file %1 is not a readable help archive: %2"),
            {Quoted(path), ZipErrorText(code)});
    // The archive closes the descriptor from here on.
    FZip.reset(archive);
    fd.Release();
    // Names as the library hands them out, up to a NUL byte, so that they are
    // the names every lookup finds.
    const zip_int64_t count = zip_get_num_entries(FZip.get(), 0);
    FIndex.reserve(static_cast<std::size_t>(std::max<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = zip_get_name(FZip.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
            name && !FIndex.emplace(name, static_cast<zip_uint64_t>(i)).second)
            throw EHelpFileError(
                VARNEL_TRANSLATABLE("Varnel::HelpFile", "The help file %1 holds more than one entry named %2"),
                {Quoted(path), Quoted(name)});
    // Before version 4 the name was free: such an entry is a file's own. Its
    // first bytes tell; the table itself, most of what opening a large file
    // would read, is read when a page is first asked for.
    if (FIndex.contains(std::string(PageGroups::TableEntry)))
        FGrouped = PageGroups::IsTable(
            ReadStored(std::string(PageGroups::TableEntry), MaxEntrySize, PageGroups::TableMagic.size()));
    // What the groups unpack to is the page table's to say: a file that has
    // them is measured when its table is read.
    if (!FGrouped)
        CheckUnpackedSize();
    FFile = own.Release();
}

void TArchive::CheckUnpackedSize() const
{
    // As the directory and the page table give it, before anything is unpacked.
    std::uint64_t unpacked = 0;
    for (const auto& [name, index] : FIndex) {
        zip_stat_t info;
        zip_stat_init(&info);
        if (!Hidden(name) && zip_stat_index(FZip.get(), index, ZIP_FL_ENC_RAW, &info) == 0 &&
            (info.valid & ZIP_STAT_SIZE))
            unpacked += info.size;
    }
    if (FPages) {
        for (std::uint32_t group = 0; group < FPages->Groups(); ++group)
            unpacked += FPages->GroupSize(group);
        unpacked += FPages->WordsSize();
    }
    if (unpacked > UnpackedLimit(FFileSize))
        throw EHelpFileError(VARNEL_TRANSLATABLE("Varnel::HelpFile",
                                                 "The help file %1 would unpack to %2 bytes, more than the %3 a file "
                                                 "of its size may unpack to"),
                             {Quoted(FPath), std::to_string(unpacked), std::to_string(UnpackedLimit(FFileSize))});
}

const PageGroups::TPageTable& TArchive::Pages() const
{
    std::call_once(FPagesRead, [this] {
        try {
            const std::lock_guard lock(FLock);
            ReadPageTable();
        } catch (const EHelpFileError& e) {
            FPagesFault = e;
        }
    });
    if (FPagesFault)
        throw *FPagesFault;
    return *FPages;
}

const PageGroups::TGroupedPage* TArchive::FindPage(std::string_view entry) const
{
    if (!FGrouped)
        return nullptr;
    try {
        return Pages().Find(entry);
    } catch (const EHelpFileError&) {
        return nullptr;  // Read says why
    }
}

void TArchive::ReadPages() const
{
    if (FGrouped)
        Pages();
}

void TArchive::ReadPageTable() const
{
    try {
        FPages = std::make_unique<PageGroups::TPageTable>(ReadStored(std::string(PageGroups::TableEntry), MaxEntrySize),
                                                          MaxEntrySize, MaxEntrySize);
    } catch (const PageGroups::EPageGroupError& e) {
        throw EHelpFileError(
            VARNEL_TRANSLATABLE("Varnel::HelpFile", "The page table of the help file %1 is damaged: %2"),
            {Quoted(FPath), e.what()});
    }
    CheckUnpackedSize();
    std::vector<std::string> needed;
    for (std::uint32_t group = 0; group < FPages->Groups(); ++group)
        needed.push_back(PageGroups::GroupEntry(group));
    if (FPages->Coding() == PageGroups::TCoding::Words)
        needed.emplace_back(PageGroups::WordsEntry);
    for (const std::string& entry : needed)
        if (!FIndex.contains(entry))
            throw EHelpFileError(
                VARNEL_TRANSLATABLE("Varnel::HelpFile", "The help file %1 lacks the group of pages %2"),
                {Quoted(FPath), Quoted(entry)});
    // A page that is also an entry of its own, the first in the archive's
    // order: looked for among the archive's few entries, not the table's
    // thousands of pages, on the way to every search.
    const std::string* twice = nullptr;
    std::uint64_t first = 0;
    for (const auto& [name, index] : FIndex)
        if ((!twice || index < first) && FPages->Find(name)) {
            twice = &name;
            first = index;
        }
    if (twice)
        throw EHelpFileError(
            VARNEL_TRANSLATABLE("Varnel::HelpFile", "The help file %1 holds more than one entry named %2"),
            {Quoted(FPath), Quoted(*twice)});
}

TArchive::~TArchive() { System::Posix::Close(FFile); }

bool TArchive::Hidden(std::string_view entry) const { return FGrouped && PageGroups::IsReserved(entry); }

// Gives a view of the entry's bytes in the mapped file, with the owner that keeps the mapping
// alive; the view is valid only as long as that owner is held. Nothing returned is no error but a
// sign to use Read instead, as for a compressed entry or a grouped page.
std::optional<std::pair<std::shared_ptr<const void>, std::string_view>> TArchive::Mapped(std::string_view entry,
                                                                                         std::uint64_t limit) const
{
    if (Hidden(entry))
        return std::nullopt;
    const std::lock_guard lock(FLock);
    return MappedStored(std::string(entry), limit);
}

// The caller holds the lock, as the zip handle is used here.
std::optional<std::pair<std::shared_ptr<const void>, std::string_view>>
TArchive::MappedStored(const std::string& name, std::uint64_t limit) const
{
    zip_stat_t info;
    zip_stat_init(&info);
    const std::int64_t index = IndexOf(name);
    // Only a stored entry has its bytes in the file as they are. An empty one is left to the
    // ordinary read, and so is a file whose size does not fit in size_t and cannot be mapped
    // whole.
    if (FFile < 0 || index < 0 ||
        zip_stat_index(FZip.get(), static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW, &info) != 0 ||
        !(info.valid & ZIP_STAT_SIZE) || !(info.valid & ZIP_STAT_COMP_METHOD) || info.comp_method != ZIP_CM_STORE ||
        info.size > limit || info.size == 0 || FFileSize > SIZE_MAX)
        return std::nullopt;
    std::shared_ptr<const void> mapping = System::Posix::MapReadOnly(FFile, static_cast<std::size_t>(FFileSize));
    if (!mapping)
        return std::nullopt;
    const std::string_view file(static_cast<const char*>(mapping.get()), static_cast<std::size_t>(FFileSize));
    const auto at = StoredDataAt(file, name, info.size);
    if (!at)
        return std::nullopt;
    // The view points into the mapped memory and not at the shared pointer, so moving the pointer
    // leaves it valid.
    return std::make_pair(std::move(mapping),
                          file.substr(static_cast<std::size_t>(*at), static_cast<std::size_t>(info.size)));
}

std::vector<std::string> TArchive::Entries() const
{
    const PageGroups::TPageTable* pages = FGrouped ? &Pages() : nullptr;
    const std::lock_guard lock(FLock);
    std::vector<std::string> names;
    const zip_int64_t count = zip_get_num_entries(FZip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = zip_get_name(FZip.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
            name && !Hidden(name))
            names.emplace_back(name);
    if (pages)
        for (const PageGroups::TGroupedPage& page : pages->Pages())
            names.emplace_back(page.Name);
    return names;
}

// Returns -1 for a name that is no archive entry; that includes grouped pages, which only the page
// table knows.
std::int64_t TArchive::IndexOf(std::string_view entry) const
{
    // The names are indexed once, when the archive opens: no lock needed.
    const auto found = FIndex.find(std::string(entry));
    return found == FIndex.end() ? -1 : static_cast<std::int64_t>(found->second);
}

bool TArchive::Contains(std::string_view entry) const
{
    return !entry.empty() && !Hidden(entry) && (IndexOf(entry) >= 0 || FindPage(entry));
}

std::uint64_t TArchive::SizeOf(std::string_view entry) const
{
    if (Hidden(entry))
        return 0;
    const std::int64_t index = IndexOf(entry);
    if (const PageGroups::TGroupedPage* page = index < 0 ? FindPage(entry) : nullptr)
        return page->Size;
    const std::lock_guard lock(FLock);
    zip_stat_t info;
    zip_stat_init(&info);
    if (index < 0 || zip_stat_index(FZip.get(), static_cast<zip_uint64_t>(index), ZIP_FL_ENC_RAW, &info) != 0 ||
        !(info.valid & ZIP_STAT_SIZE))
        return 0;
    return info.size;
}

std::string TArchive::Read(std::string_view entry, std::uint64_t limit) const
{
    const std::string name(entry);
    if (Hidden(name))
        RefuseRead(name, "no such entry");
    // The table read first, if it is not yet: a damaged one says why a page cannot be read.
    if (const PageGroups::TGroupedPage* page = FGrouped && IndexOf(name) < 0 ? Pages().Find(name) : nullptr) {
        if (page->Size > limit)
            RefuseRead(name, TooLarge(limit));
        const std::lock_guard lock(FLock);
        return ReadGrouped(*page);
    }
    const std::lock_guard lock(FLock);
    return ReadStored(name, limit);
}

// Always throws; callers rely on this and go on as if the refused case could not reach their next
// line.
void TArchive::RefuseRead(const std::string& name, const std::string& why) const
{
    throw EHelpFileError(VARNEL_TRANSLATABLE("Varnel::HelpFile", "Unable to read %1 from the help file %2: %3"),
                         {Quoted(name), Quoted(FPath), why});
}

std::string TArchive::ReadGrouped(const PageGroups::TGroupedPage& page) const
{
    auto open = std::find_if(FOpenGroups.begin(), FOpenGroups.end(),
                             [&](const auto& group) { return group.first == page.Group; });
    try {
        if (open == FOpenGroups.end()) {
            if (FPages->Coding() == PageGroups::TCoding::Words && !FWords)
                FWords = std::make_unique<PageWords::TWords>(
                    ReadFrame(std::string(PageGroups::WordsEntry), FPages->WordsSize(), nullptr));
            const std::string frame = ReadStored(PageGroups::GroupEntry(page.Group),
                                                 PageGroups::CompressedBound(FPages->GroupSize(page.Group)));
            PageGroups::TGroupText text(frame, FPages->GroupSize(page.Group), FWords.get());
            std::uint64_t kept = text.Held();
            std::size_t keep = 0;
            while (keep < FOpenGroups.size() && keep + 1 < OpenGroupsKept &&
                   kept + FOpenGroups[keep].second.Held() <= OpenGroupsBytes)
                kept += FOpenGroups[keep++].second.Held();
            FOpenGroups.erase(FOpenGroups.begin() + static_cast<std::ptrdiff_t>(keep), FOpenGroups.end());
            FOpenGroups.emplace_back(page.Group, std::move(text));
            open = FOpenGroups.end() - 1;
        }
        std::rotate(FOpenGroups.begin(), open, open + 1);
        // Decoded as far as this page: one near a group's start costs a
        // fraction of the whole.
        return std::string(FOpenGroups.front()
                               .second.Through(page.Offset + page.Size)
                               .substr(static_cast<std::size_t>(page.Offset), static_cast<std::size_t>(page.Size)));
    } catch (const PageGroups::EPageGroupError& e) {
        // What a damaged group decoded up to here is not kept for the next page.
        if (!FOpenGroups.empty() && FOpenGroups.front().first == page.Group)
            FOpenGroups.erase(FOpenGroups.begin());
        RefuseRead(std::string(page.Name), e.what());
    } catch (const PageWords::EPageWordsError& e) {  // the list of words itself
        RefuseRead(std::string(page.Name), e.what());
    } catch (const EHelpFileError& e) {
        // The entry it is kept in, changed or gone since the file was
        // opened: the reader asked for the page, and is told of it.
        RefuseRead(std::string(page.Name), "the pages it is kept with cannot be read: " +
                                               (e.Arguments().empty() ? e.what() : e.Arguments().back()));
    }
}

std::string TArchive::ReadFrame(const std::string& entry, std::uint64_t size, const PageWords::TWords* words) const
{
    // Read, not mapped: a file changed in place under a mapping (cut short,
    // or copied over) would end the process on the next byte read beyond its
    // new end, and hand the decompressor bytes that change as it reads them.
    // A group is small beside what it decompresses to.
    const std::string frame = ReadStored(entry, PageGroups::CompressedBound(size));
    return PageGroups::Decompress(frame, size, words);
}

std::string TArchive::ReadStored(const std::string& name, std::uint64_t limit, std::uint64_t first) const
{
    zip_stat_t info;
    zip_stat_init(&info);
    const std::int64_t index = IndexOf(name);
    if (index < 0 || zip_stat_index(FZip.get(), static_cast<zip_uint64_t>(index), 0, &info) != 0)
        RefuseRead(name, "no such entry");
    if (!(info.valid & ZIP_STAT_SIZE) || info.size > limit)
        RefuseRead(name, TooLarge(limit));
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
        zip_fopen_index(FZip.get(), static_cast<zip_uint64_t>(index), 0), zip_fclose);
    if (!file)
        RefuseRead(name, zip_strerror(FZip.get()));
    // One byte past the recorded size: a damaged header must not make us take
    // less, or more, than the entry holds.
    const bool whole = first > info.size;
    std::string data(static_cast<std::size_t>(whole ? info.size + 1 : first), '\0');
    std::size_t filled = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), data.data() + filled, data.size() - filled);
        if (got < 0)
            RefuseRead(name, zip_file_strerror(file.get()));
        filled += static_cast<std::size_t>(got);
        if (got == 0 || filled == data.size())
            break;
    }
    if (whole && filled != info.size)
        RefuseRead(name, "the entry's data does not match its recorded size");
    data.resize(filled);
    return data;
}

THelpFile::THelpFile(const std::string& path, TOpen open) : FArchive(path)
{
    const std::string manifest(Manifest::ManifestEntry);
    if (!FArchive.Contains(manifest))
        throw EHelpFileError(VARNEL_TRANSLATABLE("Varnel::HelpFile", "The help file %1 has no manifest %2"),
                             {Quoted(path), manifest});
    std::string text = FArchive.Read(manifest);
    if (open == TOpen::Whole)
        FArchive.ReadPages();
    try {
        if (open == TOpen::Whole) {
            FManifest = Manifest::Parse(text);
            ReadParts(*FManifest);
        } else {
            std::string_view contexts;
            FEssentials = Manifest::ParseEssentials(text, contexts);
            if (!contexts.empty())
                FContextsAt = {static_cast<std::size_t>(contexts.data() - text.data()), contexts.size()};
        }
    } catch (const Manifest::EManifestError& e) {
        throw Unusable(path, e);
    }
    // Opened for its essentials, a file that keeps its pages in groups finds
    // its start page when it first reads it, which reads the page table.
    if ((open == TOpen::Whole || !FArchive.InGroups()) && !FArchive.Contains(Start()))
        throw EHelpFileError(
            VARNEL_TRANSLATABLE("Varnel::HelpFile",
                                "The manifest of the help file %1 has no \"start\" naming a page in the file"),
            {Quoted(path)});
    if (open == TOpen::Essentials)
        FManifestText = std::move(text);
}

const Manifest::TManifest& THelpFile::Manifest() const
{
    if (!FManifest && !FManifestFault) {
        try {
            Manifest::TManifest whole = Manifest::Parse(FManifestText);
            ReadParts(whole);
            FManifest = std::move(whole);
        } catch (const Manifest::EManifestError& e) {
            FManifestFault = Unusable(FArchive.Path(), e);
        }
        if (!FContextsAt)
            std::string().swap(FManifestText);
    }
    if (!FManifest)
        throw *FManifestFault;
    return *FManifest;
}

// A part that is absent is reported as nothing, which leaves the decision to the manifest code;
// one that exists but cannot be read throws.
void THelpFile::ReadParts(Manifest::TManifest& manifest) const
{
    Manifest::ReadParts(manifest, [this](std::string_view entry) -> std::optional<std::string> {
        if (!FArchive.Contains(entry))
            return std::nullopt;
        return FArchive.Read(entry);
    });
}

std::optional<std::string> THelpFile::AddressOf(std::int32_t context) const
{
    if (FContextsAt && !FManifest) {
        if (FContextsFault)
            throw *FContextsFault;
        try {
            FEssentials.Contexts = Manifest::ParseContexts(
                FManifestText, std::string_view(FManifestText).substr(FContextsAt->first, FContextsAt->second));
        } catch (const Manifest::EManifestError& e) {
            FContextsFault = Unusable(FArchive.Path(), e);
            throw *FContextsFault;
        }
        FContextsAt.reset();
        if (FManifest || FManifestFault)
            std::string().swap(FManifestText);
    }
    const auto& contexts = Essentials().Contexts;
    const auto found = contexts.find(context);
    if (found == contexts.end())
        return std::nullopt;
    return found->second;
}

// Nothing returned means the file has no search index, which is different from one that cannot be
// read.
std::optional<SearchIndex::TSearchIndex> THelpFile::LoadSearchIndex() const
{
    const std::string entry(SearchIndex::SearchEntry);
    if (!FArchive.Contains(entry))
        return std::nullopt;
    // A stored index is used through the mapping, without copying it here first; the mapping's
    // owner is passed along with the view, which depends on it.
    if (auto mapped = FArchive.Mapped(entry, SearchIndex::MaxIndexSize))
        return SearchIndex::TSearchIndex(std::move(mapped->first), mapped->second);
    std::string bytes;
    try {
        bytes = FArchive.Read(entry, SearchIndex::MaxIndexSize);
    } catch (const EHelpFileError& e) {
        // A failed read becomes the search index's own error type, so a caller can tell a bad
        // index from an unusable help file.
        throw SearchIndex::ESearchIndexError(e.what());
    }
    return SearchIndex::TSearchIndex(std::move(bytes));
}

}  // namespace Varnel::HelpFile
