#include "ViewerSettings.hpp"

#include "StandardError.hpp"

#include "System.Posix.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QRect>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

namespace Brivex {

namespace {

constexpr const char* Organization = "Varnel";
constexpr const char* Application = "Brivex";

// The files the settings are read from, the user's own first, as the
// toolkit looks for them: the viewer's and its organization's, the user's
// and the system's.
QStringList SettingsFiles()
{
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    folders.append(QLibraryInfo::path(QLibraryInfo::SettingsPath));
    QStringList files;
    for (const QString& folder : folders)
        for (const QString& name :
             {QString("%1/%2.conf").arg(Organization, Application), QString("%1.conf").arg(Organization)})
            files.append(QDir(folder).filePath(name));
    return files;
}

// What stands at `path` where it is there but is no regular file (a FIFO
// would hold the window up until someone writes to it, a device forever);
// nothing where it is one, or nothing is there.
const char* NotARegularFile(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return nullptr;
    return S_ISDIR(st.st_mode)    ? "a folder"
           : S_ISFIFO(st.st_mode) ? "a FIFO"
           : S_ISSOCK(st.st_mode) ? "a socket"
                                  : "a device";
}

void SayIgnored(const QString& path, const char* kind)
{
    // Once a run for each: every window reads the settings again and again.
    static std::mutex lock;
    static QSet<QString> said;
    const std::lock_guard held(lock);
    const QString what = path + ": " + kind;
    if (said.contains(what))
        return;
    said.insert(what);
    WriteErrorLine(QCoreApplication::applicationName().toStdString(),
                   QString("The settings %1 are %2, not a regular file: they are neither read nor kept")
                       .arg(path, kind)
                       .toStdString());
}

// Where settings stand that are not a file: for this run alone, empty at first.
QString StandIn()
{
    static QTemporaryDir folder;
    return folder.filePath("Brivex.conf");
}

}  // namespace

std::unique_ptr<QSettings> UserSettings()
{
    for (const QString& file : SettingsFiles())
        if (const char* kind = NotARegularFile(file)) {
            SayIgnored(file, kind);
            return std::make_unique<QSettings>(StandIn(), QSettings::IniFormat);
        }
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, Organization, Application);
}

TSettingsChange::TSettingsChange()
{
    const QString settings = UserSettings()->fileName();
    const QString path = QFileInfo(settings).dir().filePath(QFileInfo(settings).completeBaseName() + ".lock");
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Never waited on to open, and only a regular file is locked.
    System::Posix::TDescriptor file = System::Posix::Open(QFile::encodeName(path).constData(),
                                                          O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    struct stat st {};
    if (!file || ::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    // Another viewer holds it for as long as it takes to read and write the
    // settings; one that holds it longer is not waited for.
    const auto deadline = std::chrono::steady_clock::now() + ChangeLockPatience;
    while (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    FLock = file.Release();
}

// Closing the file lets the lock go.
TSettingsChange::~TSettingsChange() { System::Posix::Close(FLock); }

// The settings file holds text: numbers and truth values come back as strings.
template <>
std::optional<int> Strictly<int>(const QVariant& value)
{
    bool ok = false;
    // Text must be a whole number, blanks around it aside: " 12 " gives 12, "12pt" nothing. For
    // other types ok stays false, so the 0 is not returned.
    const int number = value.typeId() == QMetaType::QString ? value.toString().trimmed().toInt(&ok)
                       : value.typeId() == QMetaType::Int   ? value.toInt(&ok)
                                                            : 0;
    return ok ? std::optional(number) : std::nullopt;
}

template <>
std::optional<bool> Strictly<bool>(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Numbers are not taken as truth values, nor is the text "1".
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = value.toString().trimmed();
    if (text.compare("true", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare("false", Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

template <>
std::optional<QRect> Strictly<QRect>(const QVariant& value)
{
    return value.typeId() == QMetaType::QRect ? std::optional(value.toRect()) : std::nullopt;
}

}  // namespace Brivex
