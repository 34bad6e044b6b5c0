// The user's bookmarks in one help file: pages to come back to, each with a
// name the user may change, kept in the viewer's settings per help file.
#pragma once

#include <QList>
#include <QString>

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

    const QList<TBookmark>& All() const { return FAll; }
    // Adds a bookmark at the end; an address bookmarked already is not added
    // twice, nor one past MaxBookmarks. False when it was not added.
    bool Add(const TBookmark& bookmark);
    void Rename(qsizetype at, const QString& title);
    void Remove(qsizetype at);

private:
    void Save() const;

    QString FGroup;
    QList<TBookmark> FAll;
};

// A bookmark's name has at most this many characters; a page title may be longer.
constexpr qsizetype MaxBookmarkTitle = 200;
// A file keeps at most this many; the settings stay small and the menu usable.
constexpr qsizetype MaxBookmarks = 500;

}  // namespace Brivex
