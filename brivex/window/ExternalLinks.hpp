// Links to the web and to mail leave the viewer: the desktop's default browser
// or mail program opens them. Everything else outside the help file is refused.
#pragma once

#include <QUrl>

#include <functional>

namespace Brivex {

// http, https and mailto.
bool IsExternalLink(const QUrl& url);

// Hands a link to the program that opens it; false when none could.
using TExternalOpener = std::function<bool(const QUrl&)>;

// Replaces the desktop's default handler (tests never start a real browser);
// returns the one it replaces.
TExternalOpener SetExternalOpener(TExternalOpener opener);

bool OpenExternalLink(const QUrl& url);

}  // namespace Brivex
