/*
 * Stores a window's pages as one settings array per help file and reads them back; both directions
 * build the group name through the same helper and must agree on the keys.
 */
#include "OpenPages.hpp"

#include "ViewerSettings.hpp"

namespace Brivex {

namespace {

// Longer than any address a help file's entry names with its place.
constexpr qsizetype MaxAddress = 2048;

QString GroupOf(const QString& identity) { return QString(SettingKey::OpenPages) + "/" + SettingsGroupName(identity); }

}  // namespace

QList<TBookmark> KeptOpenPages(const QString& identity)
{
    QList<TBookmark> kept;
    const auto settings = UserSettings();
    const int count = settings->beginReadArray(GroupOf(identity));
    // The limit counts pages kept, not entries read, so rejected ones use up no place: with 60
    // stored and the first 5 bad, entries 5 to 54 are returned.
    for (int i = 0; i < count && kept.size() < MaxOpenPages; ++i) {
        settings->setArrayIndex(i);
        const QString address = settings->value("address").toString();
        if (!address.isEmpty() && address.size() <= MaxAddress)
            kept.append({settings->value("title").toString().simplified().left(MaxBookmarkTitle), address});
    }
    settings->endArray();
    return kept;
}

void KeepOpenPages(const QString& identity, const QList<TBookmark>& pages)
{
    const auto settings = UserSettings();
    const QString group = GroupOf(identity);
    // Writing an array replaces only the indexes it reaches; without this, going from five pages
    // to two would leave three stale entries.
    settings->remove(group);
    if (pages.isEmpty())
        return;
    settings->beginWriteArray(group, int(std::min<qsizetype>(pages.size(), MaxOpenPages)));
    for (int i = 0; i < pages.size() && i < MaxOpenPages; ++i) {
        settings->setArrayIndex(i);
        settings->setValue("title", pages[i].Title);
        settings->setValue("address", pages[i].Address);
    }
    settings->endArray();
}

}  // namespace Brivex
