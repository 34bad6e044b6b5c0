/*
 * Keeps the documentation set as a settings array of resolved file paths. DocumentationSet reads
 * it through the checks in Acceptable; adding and removing resolve the path first, then edit the
 * list inside Change, which rereads it and writes it back only on Done. KeepSetChanges replays a
 * reader's edits as such single additions and removals.
 */
#include "DocumentationSet.hpp"

#include "Varnel.HelpFile.hpp"
#include "ViewerSettings.hpp"
#include "WindowKey.hpp"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <sys/stat.h>

namespace Brivex {

namespace {

QString Resolved(const QString& path)
{
    return QFile::decodeName(WindowKey(QFile::encodeName(path).toStdString()).c_str());
}

// The limit counts encoded bytes, not characters, so an "é" in UTF-8 takes two. A null character
// would end the path early once it is passed on as a C string.
bool Acceptable(const QString& path)
{
    return path.startsWith('/') && QFile::encodeName(path).size() <= MaxSetPathBytes && !path.contains(QChar(0));
}

void Keep(const QStringList& set)
{
    const auto settings = UserSettings();
    settings->remove(SettingKey::DocumentationSet);
    settings->beginWriteArray(SettingKey::DocumentationSet, int(set.size()));
    for (int i = 0; i < set.size(); ++i) {
        settings->setArrayIndex(i);
        settings->setValue("file", set[i]);
    }
    settings->endArray();
    settings->sync();
}

// Reads the set as kept, makes `change` to it and keeps it when it is Done.
TSetChange Change(const std::function<TSetChange(QStringList&)>& change)
{
    const TSettingsChange held;
    QStringList set = DocumentationSet();
    const TSetChange result = change(set);
    if (result == TSetChange::Done)
        Keep(set);
    return result;
}

}  // namespace

QStringList DocumentationSet()
{
    QStringList set;
    const auto settings = UserSettings();
    // Only so many entries are looked at, whatever count the file claims.
    const int count = std::min(settings->beginReadArray(SettingKey::DocumentationSet), int(MaxSetFiles) * 4);
    // Up to 800 entries are looked at for 200 places, so unusable or repeated ones do not use up
    // the set's room.
    for (int i = 0; i < count && set.size() < MaxSetFiles; ++i) {
        settings->setArrayIndex(i);
        const QVariant value = settings->value("file");
        if (value.typeId() != QMetaType::QString)
            continue;
        const QString file = value.toString();
        if (Acceptable(file) && !set.contains(file))
            set.append(file);
    }
    settings->endArray();
    return set;
}

std::optional<QString> HelpFileTitle(const QString& path)
{
    // A FIFO or a device is never opened: it could hold the window up.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    try {
        const Varnel::HelpFile::THelpFile help(QFile::encodeName(path).toStdString(),
                                               Varnel::HelpFile::TOpen::Essentials);
        // An empty title is still a value, so a help file without a title can be added; only
        // nullopt means that it did not open.
        return QString::fromStdString(help.Title());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool InSet(const QStringList& set, const QString& helpFile)
{
    return set.contains(helpFile) || set.contains(Resolved(helpFile));
}

TSetChange AddToDocumentationSet(const QString& path)
{
    const QString file = Resolved(QFileInfo(path).absoluteFilePath());
    // Done before Change, so that the settings are not held while a help file is opened.
    if (!Acceptable(file) || !HelpFileTitle(file))
        return TSetChange::Unusable;
    return Change([&](QStringList& set) {
        // Asked before the size, so that a file already in a full set gives AlreadySo rather than
        // Full.
        if (set.contains(file))
            return TSetChange::AlreadySo;
        if (set.size() >= MaxSetFiles)
            return TSetChange::Full;
        set.append(file);
        return TSetChange::Done;
    });
}

TSetChange RemoveFromDocumentationSet(const QString& path)
{
    // A file that is gone is still taken out by the path it was kept by.
    const QString given = QFileInfo(path).absoluteFilePath();
    const QString file = Resolved(given);
    return Change([&](QStringList& set) {
        return set.removeIf([&](const QString& kept) { return kept == file || kept == given; }) > 0
                   ? TSetChange::Done
                   : TSetChange::AlreadySo;
    });
}

void KeepSetChanges(const QStringList& before, const QStringList& after)
{
    // Removals go first to make room: in a set of 200, swapping one file for another passes
    // through 199, where adding first would end in Full.
    for (const QString& file : before)
        if (!after.contains(file))
            RemoveFromDocumentationSet(file);
    for (const QString& file : after)
        if (!before.contains(file))
            AddToDocumentationSet(file);
}

}  // namespace Brivex
