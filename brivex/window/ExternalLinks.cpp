/*
 * Decides by scheme which links may leave the viewer and passes those to one replaceable,
 * process-wide opener.
 */
#include "ExternalLinks.hpp"

#include <QDesktopServices>

#include <utility>

namespace Brivex {

namespace {

TExternalOpener& Opener()
{
    static TExternalOpener opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

}  // namespace

bool IsExternalLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == "http" || scheme == "https" || scheme == "mailto") && url.isValid();
}

TExternalOpener SetExternalOpener(TExternalOpener opener) { return std::exchange(Opener(), std::move(opener)); }

// The scheme is checked before the opener runs, and an empty opener yields false, where calling it
// would throw.
bool OpenExternalLink(const QUrl& url) { return IsExternalLink(url) && Opener() && Opener()(url); }

}  // namespace Brivex
