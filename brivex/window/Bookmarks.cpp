/*
 * Keeps one help file's bookmarks in memory and in the user's settings. The constructor loads the
 * list, and a successful Add, Rename or Remove writes it back whole through Save, so no separate
 * save call is needed.
 */
#include "Bookmarks.hpp"

#include "ViewerSettings.hpp"

#include <QUrl>

namespace Brivex {

namespace {

// Collapses whitespace before cutting, so that line breaks and padding do not use up the length.
QString Fitted(const QString& title) { return title.simplified().left(MaxBookmarkTitle); }

}  // namespace

TBookmarks::TBookmarks(const QString& fileKey)
    // A path holds the settings' separator: encoded, it is one key.
    : FGroup(QString(SettingKey::Bookmarks) + "/" + QString::fromLatin1(QUrl::toPercentEncoding(fileKey)))
{
    const auto settings = UserSettings();
    const int count = settings->beginReadArray(FGroup);
    // Entries without an address are skipped and do not count towards the limit.
    for (int i = 0; i < count && FAll.size() < MaxBookmarks; ++i) {
        settings->setArrayIndex(i);
        TBookmark bookmark{Fitted(settings->value("title").toString()), settings->value("address").toString()};
        if (!bookmark.Address.isEmpty())
            FAll.append(bookmark);
    }
    settings->endArray();
}

// The address alone identifies a bookmark: adding it again under another title returns false and
// keeps the old title.
bool TBookmarks::Add(const TBookmark& bookmark)
{
    for (const TBookmark& kept : FAll)
        if (kept.Address == bookmark.Address)
            return false;
    if (FAll.size() >= MaxBookmarks)
        return false;
    FAll.append({Fitted(bookmark.Title), bookmark.Address});
    Save();
    return true;
}

void TBookmarks::Rename(qsizetype at, const QString& title)
{
    if (at < 0 || at >= FAll.size() || Fitted(title).isEmpty())
        return;
    FAll[at].Title = Fitted(title);
    Save();
}

void TBookmarks::Remove(qsizetype at)
{
    if (at < 0 || at >= FAll.size())
        return;
    FAll.removeAt(at);
    Save();
}

void TBookmarks::Save() const
{
    const auto settings = UserSettings();
    // Clears the old array first, or entries beyond a shortened list would stay in the settings.
    settings->remove(FGroup);
    settings->beginWriteArray(FGroup, int(FAll.size()));
    for (int i = 0; i < FAll.size(); ++i) {
        settings->setArrayIndex(i);
        settings->setValue("title", FAll[i].Title);
        settings->setValue("address", FAll[i].Address);
    }
    settings->endArray();
}

}  // namespace Brivex
