/*
 * Opens a zip archive read-only, checks its JSON manifest and then serves entries by name. The
 * constructor does all the checking: an object that exists has a title, a start page found in the
 * archive and a complete context table. Opening comes first, because reading the manifest goes
 * through the same Contains and Read that callers use later. Failures leave as EHelpFileError with
 * the file's path in the message. Reading an entry compares the size the archive records with the
 * bytes that really come out.
 */
#include "HelpArchive.hpp"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <zip.h>

namespace Brivex {

namespace {

constexpr const char* ManifestEntry = "varnel.json";

std::string ZipReason(int code)
{
    // The text zip_error_strerror returns belongs to the error object, so it is copied into a
    // string before zip_error_fini frees it.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    return reason;
}

std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace

// The deleter is zip_discard, which closes the archive without writing anything back.
THelpArchive::THelpArchive(const std::string& path) : FPath(path), FArchive(nullptr, zip_discard)
{
    // Our own descriptor, so that it is close-on-exec whatever the library does.
    // Non-blocking, so that a FIFO or a device cannot hold the open up; only a
    // regular file, checked on what was opened, is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        throw EHelpFileError("Unable to open the help file \"" + path +
                             "\": " + std::error_code(errno, std::generic_category()).message());
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EHelpFileError("The help file \"" + path + "\" is not a regular file");
    }
    int code = 0;
    // On success the library takes over the descriptor and it must not be closed here; on failure
    // it is still ours, hence the close below.
    zip* archive = zip_fdopen(fd, 0, &code);
    if (!archive) {
        ::close(fd);
        throw EHelpFileError("The help file \"" + path + "\" is not a readable help archive: " + ZipReason(code));
    }
    // Must come before ReadManifest, which reads through FArchive. If the manifest is refused, the
    // constructor throws and the member's deleter still closes the archive.
    FArchive.reset(archive);
    ReadManifest();
}

THelpArchive::~THelpArchive() = default;

void THelpArchive::ReadManifest()
{
    if (!Contains(ManifestEntry))
        throw EHelpFileError("The help file \"" + FPath + "\" has no manifest " + ManifestEntry);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(Read(ManifestEntry), &parseError);
    // Always throws, so the code after each check can rely on what was checked.
    const auto refuse = [this](const std::string& why) {
        throw EHelpFileError("The manifest of the help file \"" + FPath + "\" " + why);
    };
    if (parseError.error != QJsonParseError::NoError)
        refuse("does not parse: " + Utf8(parseError.errorString()) + " at offset " + std::to_string(parseError.offset));
    if (!document.isObject())
        refuse("is not a JSON object");
    const QJsonObject manifest = document.object();
    if (!manifest.value("title").isString() || manifest.value("title").toString().isEmpty())
        refuse("has no \"title\" text");
    // The whole text is looked up as an entry name, so the start page is an entry's name and not
    // an address with a place added.
    if (!manifest.value("start").isString() || !Contains(manifest.value("start").toString()))
        refuse("has no \"start\" naming a page in the file");
    FTitle = manifest.value("title").toString();
    FStartPage = manifest.value("start").toString();

    const QJsonValue contexts = manifest.value("contexts");
    // Contexts are optional: without them the table stays empty and PageForContext finds nothing.
    if (contexts.isUndefined())
        return;
    if (!contexts.isObject())
        refuse("has \"contexts\" that is not an object");
    const QJsonObject table = contexts.toObject();
    for (auto entry = table.begin(); entry != table.end(); ++entry) {
        const std::string key = Utf8(entry.key());
        std::int32_t context = 0;
        // The number must take up the whole key: "-7" gives -7, while "12x" stops at the x, " 5"
        // fails at the space and "99999999999" is out of range.
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), context);
        if (key.empty() || error != std::errc() || end != key.data() + key.size())
            refuse("has the context \"" + key + "\", which is not a 32-bit whole number");
        if (!entry.value().isString())
            refuse("binds the context " + key + " to something other than a page address");
        // Keys that differ as text can be the same number, such as "7" and "07"; the one visited
        // last replaces the other. Whether the address leads to an entry is not checked here.
        FContexts.insert(context, entry.value().toString());
    }
}

std::optional<QString> THelpArchive::PageForContext(std::int32_t context) const
{
    const auto found = FContexts.constFind(context);
    if (found == FContexts.constEnd())
        return std::nullopt;
    return *found;
}

bool THelpArchive::Contains(const QString& entry) const
{
    // zip_name_locate gives a negative index for a missing name. Flags of 0 make the match exact,
    // letter case included.
    return !entry.isEmpty() && zip_name_locate(FArchive.get(), entry.toUtf8().constData(), 0) >= 0;
}

QByteArray THelpArchive::Read(const QString& entry) const
{
    const std::string name = Utf8(entry);
    const auto refuse = [&](const std::string& why) {
        throw EHelpFileError("Unable to read \"" + name + "\" from the help file \"" + FPath + "\": " + why);
    };
    zip_stat_t info;
    zip_stat_init(&info);
    const zip_int64_t index = zip_name_locate(FArchive.get(), name.c_str(), 0);
    if (index < 0 || zip_stat_index(FArchive.get(), static_cast<zip_uint64_t>(index), 0, &info) != 0)
        refuse("no such entry");
    // Checked before the buffer is allocated, since its size comes from this number. An entry of
    // exactly MaxEntrySize bytes still passes.
    if (!(info.valid & ZIP_STAT_SIZE) || info.size > static_cast<zip_uint64_t>(MaxEntrySize))
        refuse("larger than the " + std::to_string(MaxEntrySize) + " bytes an entry may have");

    // Closes the entry on every way out, also when refuse throws.
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
        zip_fopen_index(FArchive.get(), static_cast<zip_uint64_t>(index), 0), zip_fclose);
    if (!file)
        refuse(zip_strerror(FArchive.get()));
    // Read one byte past the announced size: a damaged header must not make us
    // take less, or more, than the entry holds.
    QByteArray data(static_cast<qsizetype>(info.size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), data.data() + filled,
                                          static_cast<zip_uint64_t>(data.size() - filled));
        if (got < 0)
            refuse(zip_file_strerror(file.get()));
        // For a recorded size of 100 the buffer has 101 bytes. A sound entry fills 100 and the
        // next read gives 0; a longer one fills all 101 and fails the comparison below, as does
        // one that ends early.
        if (got == 0 || filled + got == data.size()) {
            filled += got;
            break;
        }
        filled += got;
    }
    if (filled != static_cast<qsizetype>(info.size))
        refuse("the entry's data does not match its recorded size");
    data.truncate(filled);
    return data;
}

}  // namespace Brivex
