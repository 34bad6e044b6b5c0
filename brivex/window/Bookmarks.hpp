// The user's bookmarks in one help file: pages to come back to, each with a
// name the user may change, kept in the viewer's settings per help file.
// Several windows may keep the same file's bookmarks, in one viewer or in
// viewers on other displays: each change is made to the bookmarks as kept
// now, never to a window's older copy, so that none is lost.
#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace Brivex {

struct TBookmark {
    QString Title;
    QString Address;  // as a request names a page: "page#place"
    friend bool operator==(const TBookmark&, const TBookmark&) = default;
};

class TBookmarks {
public:
    // The bookmarks kept for the help file `fileKey` (its resolved path).
    explicit TBookmarks(const QString& fileKey);

    // As last read or changed here.
    const QList<TBookmark>& All() const { return FAll; }
    // Reads them again, with what other windows changed.
    void Reload();
    // Adds a bookmark at the end; an address bookmarked already is not added
    // twice, nor one past MaxBookmarks. False when it was not added.
    bool Add(const TBookmark& bookmark);
    // The bookmark at `at` in All(), found again by its address.
    void Rename(qsizetype at, const QString& title);
    void Remove(qsizetype at);

private:
    QList<TBookmark> Kept() const;
    // Reads the bookmarks as kept, makes `change` to them and keeps them,
    // unless it says it changed nothing.
    bool Change(const std::function<bool(QList<TBookmark>&)>& change);

    QString FGroup;
    QList<TBookmark> FAll;
};

// A bookmark's name has at most this many characters; a page title may be longer.
constexpr qsizetype MaxBookmarkTitle = 200;
// A file keeps at most this many; the settings stay small and the menu usable.
constexpr qsizetype MaxBookmarks = 500;

}  // namespace Brivex
