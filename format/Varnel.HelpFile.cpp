#include "Varnel.HelpFile.hpp"

#include "Varnel.Messages.hpp"

#include "System.Posix.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <zip.h>

namespace Varnel::HelpFile {

using Messages::Quoted;

std::string ZipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    return reason;
}

namespace {

std::string Unusable(const std::string& path, const Manifest::EManifestError& e)
{
    return "The manifest of the help file " + Quoted(path) + " is unusable: " + std::string(Manifest::ManifestEntry) +
           (e.Line() > 0 ? ":" + std::to_string(e.Line()) : "") + ": " + e.what();
}

}  // namespace

TArchive::TArchive(const std::string& path) : FPath(path), FZip(nullptr, zip_discard)
{
    // Our own descriptor, so that it is close-on-exec whatever the library does.
    // Non-blocking, so that a FIFO or a device cannot hold the open up; only a
    // regular file, checked on what was opened, is read.
    System::Posix::TDescriptor fd = System::Posix::Open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (!fd)
        throw EHelpFileError("Unable to open the help file " + Quoted(path) + ": " + System::Posix::ErrorText(errno));
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw EHelpFileError("The help file " + Quoted(path) + " is not a regular file");
    int code = 0;
    zip* archive = zip_fdopen(fd.Get(), 0, &code);
    if (!archive)
        throw EHelpFileError("The help file " + Quoted(path) +
                             " is not a readable help archive: " + ZipErrorText(code));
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
            throw EHelpFileError("The help file " + Quoted(path) + " holds more than one entry named " + Quoted(name));
}

TArchive::~TArchive() = default;

std::vector<std::string> TArchive::Entries() const
{
    std::vector<std::string> names;
    const zip_int64_t count = zip_get_num_entries(FZip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = zip_get_name(FZip.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW))
            names.emplace_back(name);
    return names;
}

std::int64_t TArchive::IndexOf(std::string_view entry) const
{
    const auto found = FIndex.find(std::string(entry));
    return found == FIndex.end() ? -1 : static_cast<std::int64_t>(found->second);
}

bool TArchive::Contains(std::string_view entry) const { return !entry.empty() && IndexOf(entry) >= 0; }

std::uint64_t TArchive::SizeOf(std::string_view entry) const
{
    const std::int64_t index = IndexOf(entry);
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
    const auto refuse = [&](const std::string& why) {
        throw EHelpFileError("Unable to read " + Quoted(name) + " from the help file " + Quoted(FPath) + ": " + why);
    };
    zip_stat_t info;
    zip_stat_init(&info);
    const std::int64_t index = IndexOf(name);
    if (index < 0 || zip_stat_index(FZip.get(), static_cast<zip_uint64_t>(index), 0, &info) != 0)
        refuse("no such entry");
    if (!(info.valid & ZIP_STAT_SIZE) || info.size > limit)
        refuse("larger than the " + std::to_string(limit) +
               (limit == MaxEntrySize ? " bytes an entry may have" : " bytes it may have"));
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
        zip_fopen_index(FZip.get(), static_cast<zip_uint64_t>(index), 0), zip_fclose);
    if (!file)
        refuse(zip_strerror(FZip.get()));
    // One byte past the recorded size: a damaged header must not make us take
    // less, or more, than the entry holds.
    std::string data(static_cast<std::size_t>(info.size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), data.data() + filled, data.size() - filled);
        if (got < 0)
            refuse(zip_file_strerror(file.get()));
        filled += static_cast<std::size_t>(got);
        if (got == 0 || filled == data.size())
            break;
    }
    if (filled != info.size)
        refuse("the entry's data does not match its recorded size");
    data.resize(filled);
    return data;
}

THelpFile::THelpFile(const std::string& path, TOpen open) : FArchive(path)
{
    const std::string manifest(Manifest::ManifestEntry);
    if (!FArchive.Contains(manifest))
        throw EHelpFileError("The help file " + Quoted(path) + " has no manifest " + manifest);
    std::string text = FArchive.Read(manifest);
    try {
        if (open == TOpen::Whole)
            FManifest = Manifest::Parse(text);
        else
            FEssentials = Manifest::ParseEssentials(text);
    } catch (const Manifest::EManifestError& e) {
        throw EHelpFileError(Unusable(path, e));
    }
    if (!FArchive.Contains(Start()))
        throw EHelpFileError("The manifest of the help file " + Quoted(path) +
                             " has no \"start\" naming a page in the file");
    if (open == TOpen::Essentials)
        FManifestText = std::move(text);
}

const Manifest::TManifest& THelpFile::Manifest() const
{
    if (!FManifest && FManifestFault.empty()) {
        try {
            FManifest = Manifest::Parse(FManifestText);
        } catch (const Manifest::EManifestError& e) {
            FManifestFault = Unusable(FArchive.Path(), e);
        }
        std::string().swap(FManifestText);
    }
    if (!FManifest)
        throw EHelpFileError(FManifestFault);
    return *FManifest;
}

std::optional<std::string> THelpFile::AddressOf(std::int32_t context) const
{
    const auto& contexts = Essentials().Contexts;
    const auto found = contexts.find(context);
    if (found == contexts.end())
        return std::nullopt;
    return found->second;
}

std::optional<SearchIndex::TSearchIndex> THelpFile::LoadSearchIndex() const
{
    const std::string entry(SearchIndex::SearchEntry);
    if (!FArchive.Contains(entry))
        return std::nullopt;
    std::string bytes;
    try {
        bytes = FArchive.Read(entry, SearchIndex::MaxIndexSize);
    } catch (const EHelpFileError& e) {
        throw SearchIndex::ESearchIndexError(e.what());
    }
    return SearchIndex::TSearchIndex(std::move(bytes));
}

}  // namespace Varnel::HelpFile
