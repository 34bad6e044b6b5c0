/*
 * Decides which links may leave the viewer and hands those to one replaceable opener shared by the
 * whole process. The standard opener starts a program for each link and reports through a callback
 * once that program ends or fails to start.
 */
#include "ExternalLinks.hpp"

#include <QCoreApplication>
#include <QProcess>

#include <memory>
#include <utility>

namespace Brivex {

namespace {

TExternalOpener& Opener()
{
    static TExternalOpener opener = OpenerProgram("/usr/bin/xdg-open");
    return opener;
}

}  // namespace

bool IsExternalLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == "http" || scheme == "https" || scheme == "mailto") && url.isValid();
}

TExternalOpener OpenerProgram(const QString& program)
{
    return [program](const QUrl& url, TLinkOpened done) {
        // The application's, not the window's: closing the window must not
        // end a browser still starting. Said once, whichever comes first.
        auto* opener = new QProcess(QCoreApplication::instance());
        // Shared, because each connection below keeps its own copy of `say` and both must see
        // whether the answer was given.
        auto answer = std::make_shared<TLinkOpened>(std::move(done));
        const auto say = [opener, answer](bool opened) {
            if (!*answer)
                return;
            // Emptied before the call, so that a second signal finds nothing left to call, even
            // one that arrives while the callback runs.
            std::exchange(*answer, nullptr)(opened);
            opener->deleteLater();
        };
        QObject::connect(opener, &QProcess::finished, opener, [say](int code, QProcess::ExitStatus status) {
            say(status == QProcess::NormalExit && code == 0);
        });
        // Only a failed start is answered here, since `finished` does not follow it. After a crash
        // `finished` does come, and its exit status gives false.
        QObject::connect(opener, &QProcess::errorOccurred, opener, [say](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                say(false);
        });
        opener->setProgram(program);
        // Encoded, a link is one word that cannot be taken for an option.
        opener->setArguments({QString::fromLatin1(url.toEncoded())});
        opener->setStandardInputFile(QProcess::nullDevice());
        opener->setStandardOutputFile(QProcess::nullDevice());
        opener->setStandardErrorFile(QProcess::nullDevice());
        opener->start();
    };
}

TExternalOpener SetExternalOpener(TExternalOpener opener) { return std::exchange(Opener(), std::move(opener)); }

void OpenExternalLink(const QUrl& url, TLinkOpened done)
{
    // An empty opener, which SetExternalOpener can install, refuses every link at once.
    if (!IsExternalLink(url) || !Opener())
        return done(false);
    Opener()(url, std::move(done));
}

}  // namespace Brivex
