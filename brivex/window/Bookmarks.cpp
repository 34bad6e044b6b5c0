/*
 * Keeps one help file's bookmarks as a settings array of titles and addresses, with FAll as the
 * copy a window shows. Changes go through Change, which rereads the settings into FAll, lets a
 * callback edit that list, and writes the whole list back only when the callback returns true. A
 * bookmark's address is its identity: reading drops empty and repeated ones, and Rename and Remove
 * turn a position into an address before the list is reread.
 */
#include "Bookmarks.hpp"

#include "ViewerSettings.hpp"

#include <QCryptographicHash>
#include <QUrl>

#include <algorithm>

namespace Brivex {

namespace {

QString Fitted(const QString& title) { return title.simplified().left(MaxBookmarkTitle); }

// A key longer than this is cut, with a digest of the whole to tell it apart.
constexpr qsizetype MaxGroupName = 200;

bool HasAddress(const QList<TBookmark>& all, const QString& address)
{
    return std::any_of(all.begin(), all.end(), [&](const TBookmark& kept) { return kept.Address == address; });
}

}  // namespace

QString SettingsGroupName(const QString& text)
{
    // The settings' separators are encoded.
    const QByteArray encoded = QUrl::toPercentEncoding(text);
    if (encoded.size() <= MaxGroupName)
        return QString::fromLatin1(encoded);
    // The first 100 encoded bytes, a dash and 64 hex digits make 165 characters, within the limit.
    // The digest is of the whole text, so long titles that begin alike still get different keys.
    return QString::fromLatin1(encoded.left(MaxGroupName / 2) + "-" +
                               QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString HelpFileIdentity(const QString& title, const QString& path)
{
    const QString name = title.simplified();
    // The prefix keeps a file titled "/a" apart from an untitled one lying at "/a". A title of
    // nothing but spaces counts as none.
    return name.isEmpty() ? "file " + path : "title " + name;
}

TBookmarks::TBookmarks(const QString& identity, const QString& formerPath)
    : FGroup(QString(SettingKey::FileBookmarks) + "/" + SettingsGroupName(identity)),
      FFormerGroup(formerPath.isEmpty() ? QString()
                                        : QString(SettingKey::BookmarksByPath) + "/" +
                                              QString::fromLatin1(QUrl::toPercentEncoding(formerPath)))
{
    Reload();
    // Moved over now, while the file is where they were kept.
    if (!FFormerGroup.isEmpty() && UserSettings()->contains(FFormerGroup + "/size"))
        Change([](QList<TBookmark>&) { return true; });
}

void TBookmarks::Reload() { FAll = Kept(); }

QList<TBookmark> TBookmarks::Kept() const
{
    QList<TBookmark> kept;
    const auto settings = UserSettings();
    // The current group is read first, so where both groups hold an address its title wins.
    // MaxBookmarks bounds the two together.
    for (const QString& group : {FGroup, FFormerGroup}) {
        if (group.isEmpty())
            continue;
        const int count = settings->beginReadArray(group);
        for (int i = 0; i < count && kept.size() < MaxBookmarks; ++i) {
            settings->setArrayIndex(i);
            TBookmark bookmark{Fitted(settings->value("title").toString()), settings->value("address").toString()};
            if (!bookmark.Address.isEmpty() && !HasAddress(kept, bookmark.Address))
                kept.append(bookmark);
        }
        settings->endArray();
    }
    return kept;
}

bool TBookmarks::Add(const TBookmark& bookmark)
{
    return Change([&](QList<TBookmark>& all) {
        if (all.size() >= MaxBookmarks || HasAddress(all, bookmark.Address))
            return false;
        all.append({Fitted(bookmark.Title), bookmark.Address});
        return true;
    });
}

void TBookmarks::Rename(qsizetype at, const QString& title)
{
    if (at < 0 || at >= FAll.size() || Fitted(title).isEmpty())
        return;
    // The address is copied as the lambda is made, before Change replaces FAll; by then `at` may
    // mean another bookmark.
    Change([&, address = FAll[at].Address](QList<TBookmark>& all) {
        for (TBookmark& kept : all)
            if (kept.Address == address) {
                kept.Title = Fitted(title);
                return true;
            }
        // Another window removed it meanwhile: nothing is written, but FAll is now up to date.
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
    // Cleared first, or a list shortened from five to four would leave its fifth entry in the
    // settings.
    settings->remove(FGroup);
    if (!FFormerGroup.isEmpty())
        settings->remove(FFormerGroup);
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
