// A help window's links into the other help files of a documentation set.
#include "HelpWindow.hpp"

#include "NoticeLine.hpp"
#include "PageView.hpp"
#include "Varnel.HelpFile.hpp"
#include "WindowKey.hpp"

#include <QTextBrowser>

namespace Brivex {

namespace {

// `link` (relative) from the page `entry`, resolved from the top of its help
// file, the parts that climb out of it kept: "../qtcore/qobject.html#x".
QString FromTheTop(const QString& entry, const QUrl& link)
{
    QStringList folders = entry.split('/');
    folders.removeLast();
    int above = 0;
    const QStringList parts = link.path().split('/');
    for (qsizetype at = 0; at < parts.size(); ++at) {
        const QString& part = parts[at];
        if (part == "..") {
            if (folders.isEmpty())
                ++above;
            else
                folders.removeLast();
        } else if (part != "." && (!part.isEmpty() || at + 1 == parts.size()))
            folders.append(part);
    }
    QString outside = QString("../").repeated(above) + folders.join('/');
    if (link.hasFragment())
        outside += "#" + link.fragment();
    return outside;
}

}  // namespace

bool THelpWindow::FollowIntoSet(const QUrl& link, bool inNewTab)
{
    if (!link.scheme().isEmpty() || !link.host().isEmpty() || link.path().isEmpty() || link.path().startsWith('/'))
        return false;
    const QString outside = FromTheTop(Browser()->source().path().mid(1), link);
    if (!outside.startsWith("../"))
        return false;
    std::optional<Varnel::Manifest::TLinkedAddress> linked;
    try {
        linked = Varnel::Manifest::LinkedAddress(FFile->Manifest(), outside.toStdString());
    } catch (const Varnel::HelpFile::EHelpFileError&) {
        return false;  // a manifest the file's navigation refuses declares no links either
    }
    if (!linked)
        return false;
    // Declared beside this file, by a plain file name.
    const std::string beside = FPath.substr(0, FPath.find_last_of('/') + 1) + linked->HelpFile;
    const std::string key = WindowKey(beside);
    for (std::size_t member = 0; member < FSet.size(); ++member)
        if (WindowKey(FSet[member]) == key) {
            const QString address = SetAddress(int(member), QString::fromStdString(linked->Address));
            if (inNewTab)
                OpenInNewTab(address);
            else
                OpenChosen(address, {});
            return true;
        }
    PageView().Notice().Show(tr("The link leads into the help file \"%1\", which is not in your documentation set: %2")
                                 .arg(QString::fromStdString(linked->HelpFile), link.toString()));
    return true;
}

}  // namespace Brivex
