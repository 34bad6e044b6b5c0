// The user's bookmarks in one help file: pages to come back to, each with a
// name the user may change, kept in the viewer's settings per help file, by
// what the file is rather than where it lies, so that a file moved or copied
// elsewhere keeps them. Several windows may keep the same file's bookmarks, in
// one viewer or in viewers on other displays: each change is made to the
// bookmarks as kept now, never to a window's older copy, so that none is lost.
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

// What a help file's bookmarks are kept by: its title, the name its author
// gave it; where it has none, `path`, where it lies.
QString HelpFileIdentity(const QString& title, const QString& path);
// `text` as one key of the settings, whatever it holds.
QString SettingsGroupName(const QString& text);

class TBookmarks {
public:
    // The bookmarks kept for the help file known as `identity`
    // (HelpFileIdentity). Those the viewer kept by the file's resolved path
    // `formerPath` before are taken over, merged with these, once and for all.
    explicit TBookmarks(const QString& identity, const QString& formerPath = {});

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
    QString FFormerGroup;  // none without a former path
    QList<TBookmark> FAll;
};

// A bookmark's name has at most this many characters; a page title may be longer.
constexpr qsizetype MaxBookmarkTitle = 200;
// A file keeps at most this many; the settings stay small and the menu usable.
constexpr qsizetype MaxBookmarks = 500;

}  // namespace Brivex
