// Links to the web and to mail leave the viewer: the desktop's opener
// (xdg-open) hands them to the default browser or mail program. Everything
// else outside the help file is refused. The opener says only by its exit
// whether it found a program, so its answer comes later, when it ends.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace Brivex {

// http, https and mailto.
bool IsExternalLink(const QUrl& url);

// Hands a link to the program that opens it, and calls `done` once it is
// known whether one did: at once, or when the opener ends.
using TLinkOpened = std::function<void(bool opened)>;
using TExternalOpener = std::function<void(const QUrl& url, TLinkOpened done)>;

// Starts `program` with the link as its one argument, by its path, and takes
// its exit status 0 as opened. Not waited for: it may run as long as the
// browser it starts, and outlives the window that asked.
TExternalOpener OpenerProgram(const QString& program);

// Replaces the desktop's opener (tests never start a real browser); returns
// the one it replaces.
TExternalOpener SetExternalOpener(TExternalOpener opener);

// `done(false)` for a link that is not external.
void OpenExternalLink(const QUrl& url, TLinkOpened done);

}  // namespace Brivex
