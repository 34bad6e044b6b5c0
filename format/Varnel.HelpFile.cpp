#include "Varnel.HelpFile.hpp"

#include "System.Posix.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <zip.h>

namespace Varnel::HelpFile {

namespace {

std::string ZipReason(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    return reason;
}

}  // namespace

TArchive::TArchive(const std::string& path) : FPath(path), FZip(nullptr, zip_discard)
{
    // Our own descriptor, so that it is close-on-exec whatever the library does.
    // Non-blocking, so that a FIFO or a device cannot hold the open up; only a
    // regular file, checked on what was opened, is read.
    System::Posix::TDescriptor fd = System::Posix::Open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (!fd)
        throw EHelpFileError("Unable to open the help file \"" + path + "\": " + System::Posix::ErrorText(errno));
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw EHelpFileError("The help file \"" + path + "\" is not a regular file");
    int code = 0;
    zip* archive = zip_fdopen(fd.Get(), 0, &code);
    if (!archive)
        throw EHelpFileError("The help file \"" + path + "\" is not a readable help archive: " + ZipReason(code));
    // The archive closes the descriptor from here on.
    FZip.reset(archive);
    fd.Release();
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

bool TArchive::Contains(std::string_view entry) const
{
    return !entry.empty() && zip_name_locate(FZip.get(), std::string(entry).c_str(), ZIP_FL_ENC_RAW) >= 0;
}

std::uint64_t TArchive::SizeOf(std::string_view entry) const
{
    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat(FZip.get(), std::string(entry).c_str(), ZIP_FL_ENC_RAW, &info) != 0 || !(info.valid & ZIP_STAT_SIZE))
        return 0;
    return info.size;
}

std::string TArchive::Read(std::string_view entry, std::uint64_t limit) const
{
    const std::string name(entry);
    const auto refuse = [&](const std::string& why) {
        throw EHelpFileError("Unable to read \"" + name + "\" from the help file \"" + FPath + "\": " + why);
    };
    zip_stat_t info;
    zip_stat_init(&info);
    const zip_int64_t index = zip_name_locate(FZip.get(), name.c_str(), ZIP_FL_ENC_RAW);
    if (index < 0 || zip_stat_index(FZip.get(), static_cast<zip_uint64_t>(index), 0, &info) != 0)
        refuse("no such entry");
    if (!(info.valid & ZIP_STAT_SIZE) || info.size > limit)
        refuse("larger than the " + std::to_string(limit) + " bytes it may have");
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

THelpFile::THelpFile(const std::string& path) : FArchive(path)
{
    const std::string manifest(Manifest::ManifestEntry);
    if (!FArchive.Contains(manifest))
        throw EHelpFileError("The help file \"" + path + "\" has no manifest " + manifest);
    try {
        FManifest = Manifest::Parse(FArchive.Read(manifest));
    } catch (const Manifest::EManifestError& e) {
        throw EHelpFileError("The manifest of the help file \"" + path + "\" is unusable: " + manifest +
                             (e.Line() > 0 ? ":" + std::to_string(e.Line()) : "") + ": " + e.what());
    }
    if (!FArchive.Contains(FManifest.Start))
        throw EHelpFileError("The manifest of the help file \"" + path +
                             "\" has no \"start\" naming a page in the file");
}

std::optional<std::string> THelpFile::AddressOf(std::int32_t context) const
{
    const auto found = FManifest.Contexts.find(context);
    if (found == FManifest.Contexts.end())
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
