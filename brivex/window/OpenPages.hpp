// The pages a window had open when it closed, kept for each help file by its
// identity (as its bookmarks are), for a reader who asks to have them back
// on the next start. They are the user's settings, and may be damaged: what
// is not a page address, or lies past the bounds, is left out.
#pragma once

#include "Bookmarks.hpp"

#include <QList>
#include <QString>

namespace Brivex {

// No window is restored with more tabs than this.
constexpr int MaxOpenPages = 50;

QList<TBookmark> KeptOpenPages(const QString& identity);
// An empty list forgets what was kept.
void KeepOpenPages(const QString& identity, const QList<TBookmark>& pages);

}  // namespace Brivex
