// The reader's documentation set: help files shown together in one window,
// their contents side by side and their index and search as one. Kept in the
// viewer's settings, shared by every viewer of the user, as a list of the
// files' resolved paths. The settings are the user's to edit: what is read is
// bounded in number and length, and an entry that is no absolute path is
// passed over. Every change is made to the set as kept now (TSettingsChange),
// never to a window's older copy, so that two viewers changing it at once
// lose nothing.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Brivex {

// A set holds at most this many files, and a path at most this many bytes.
constexpr qsizetype MaxSetFiles = 200;
constexpr qsizetype MaxSetPathBytes = 4096;

// The files of the set, in the order they were added.
QStringList DocumentationSet();

// Whether `helpFile` is in `set`: one file reached by different paths is one.
bool InSet(const QStringList& set, const QString& helpFile);

// The title of the help file at `path`; none for what is no regular file
// that opens as a help file: a set of those would show nothing of them.
std::optional<QString> HelpFileTitle(const QString& path);

enum class TSetChange { Done, AlreadySo, Full, Unusable };

// Adds the help file at `path` at the end of the set, by its resolved path.
// AlreadySo when it is in it; Full past MaxSetFiles; Unusable for a path
// too long, or a file that is not there or no regular file.
TSetChange AddToDocumentationSet(const QString& path);
// AlreadySo when it was not in the set.
TSetChange RemoveFromDocumentationSet(const QString& path);

// Makes the changes the reader made from `before` to `after` (the Documentation
// page) to the set as kept now, so that what another viewer changed meanwhile stays.
void KeepSetChanges(const QStringList& before, const QStringList& after);

}  // namespace Brivex
