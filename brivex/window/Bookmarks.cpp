#include "Bookmarks.hpp"

#include "ViewerSettings.hpp"

#include <QUrl>

#include <algorithm>

namespace Brivex {

namespace {

QString Fitted(const QString& title) { return title.simplified().left(MaxBookmarkTitle); }

}  // namespace

TBookmarks::TBookmarks(const QString& fileKey)
    // A path holds the settings' separator: encoded, it is one key.
    : FGroup(QString(SettingKey::Bookmarks) + "/" + QString::fromLatin1(QUrl::toPercentEncoding(fileKey)))
{
    Reload();
}

void TBookmarks::Reload() { FAll = Kept(); }

QList<TBookmark> TBookmarks::Kept() const
{
    QList<TBookmark> kept;
    const auto settings = UserSettings();
    const int count = settings->beginReadArray(FGroup);
    for (int i = 0; i < count && kept.size() < MaxBookmarks; ++i) {
        settings->setArrayIndex(i);
        TBookmark bookmark{Fitted(settings->value("title").toString()), settings->value("address").toString()};
        if (!bookmark.Address.isEmpty())
            kept.append(bookmark);
    }
    settings->endArray();
    return kept;
}

bool TBookmarks::Add(const TBookmark& bookmark)
{
    return Change([&](QList<TBookmark>& all) {
        if (all.size() >= MaxBookmarks || std::any_of(all.begin(), all.end(), [&](const TBookmark& kept) {
                return kept.Address == bookmark.Address;
            }))
            return false;
        all.append({Fitted(bookmark.Title), bookmark.Address});
        return true;
    });
}

void TBookmarks::Rename(qsizetype at, const QString& title)
{
    if (at < 0 || at >= FAll.size() || Fitted(title).isEmpty())
        return;
    Change([&, address = FAll[at].Address](QList<TBookmark>& all) {
        for (TBookmark& kept : all)
            if (kept.Address == address) {
                kept.Title = Fitted(title);
                return true;
            }
        return false;
    });
}

void TBookmarks::Remove(qsizetype at)
{
    if (at < 0 || at >= FAll.size())
        return;
    Change([address = FAll[at].Address](QList<TBookmark>& all) {
        return all.removeIf([&](const TBookmark& kept) { return kept.Address == address; }) > 0;
    });
}

bool TBookmarks::Change(const std::function<bool(QList<TBookmark>&)>& change)
{
    // What another window kept since this one last read them stays, whichever wrote last.
    const TSettingsChange held;
    FAll = Kept();
    if (!change(FAll))
        return false;
    const auto settings = UserSettings();
    settings->remove(FGroup);
    settings->beginWriteArray(FGroup, int(FAll.size()));
    for (int i = 0; i < FAll.size(); ++i) {
        settings->setArrayIndex(i);
        settings->setValue("title", FAll[i].Title);
        settings->setValue("address", FAll[i].Address);
    }
    settings->endArray();
    settings->sync();
    return true;
}

}  // namespace Brivex
