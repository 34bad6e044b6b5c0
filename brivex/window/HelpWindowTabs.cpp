// The help window's open pages: a tab each, the page in front being the one
// the rest of the window works on; new tabs from Ctrl+T and from links
// opened apart; and the pages kept for the next start, where the reader asks.
#include "Bookmarks.hpp"
#include "ErrorText.hpp"
#include "HelpWindow.hpp"
#include "NavigationPane.hpp"
#include "NoticeLine.hpp"
#include "OpenPages.hpp"
#include "PageTabs.hpp"
#include "PageView.hpp"
#include "Varnel.HelpFile.hpp"
#include "WindowKey.hpp"
#include "WindowTitle.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTextBrowser>

namespace Brivex {

QString THelpWindow::AddressOf(const QUrl& source)
{
    return source.path().mid(1) + (source.hasFragment() ? "#" + source.fragment() : QString());
}

void THelpWindow::OpenInNewTab(const QString& address)
{
    TPageView* view = AddPageView(FTabs->currentIndex() + 1, address);
    FTabs->setCurrentWidget(view);
    OpenChosen(address, {});
}

void THelpWindow::PageTurned()
{
    if (!FTabs->currentWidget())
        return;
    if (!FSet.empty()) {
        try {
            SwitchToMember(MemberOf(PageView()));
        } catch (const std::exception& e) {
            PageView().Notice().Show(ErrorText(e));  // opened already, as the tab read from it
        }
    }
    if (const auto awaited = PageView().TakeAwaited())
        OpenChosen(*awaited, {});
    QTextBrowser* page = Browser();
    const QUrl source = page->source();
    setWindowTitle(WindowTitle(page->documentTitle(), FileTitle()));
    if (FPane && source.isValid())
        FPane->Contents()->Follow(PaneAddress(source), source.fragment());
    FActions.Back->setEnabled(page->isBackwardAvailable());
    FActions.Forward->setEnabled(page->isForwardAvailable());
    UpdatePageActions(source);
    ShowZoomLevel();
    statusBar()->clearMessage();
    // The keys scroll the page turned to, not one hidden behind it.
    page->setFocus(Qt::OtherFocusReason);
}

bool THelpWindow::OpensLinkApart(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    QTextBrowser* page = Browser();
    // Ctrl+Enter on the link Tab went to, as a browser opens it.
    if (type == QEvent::KeyPress) {
        if (watched != page)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() != Qt::ControlModifier ||
            !page->textCursor().hasSelection())
            return false;
        QTextCursor link = page->textCursor();
        link.setPosition(link.selectionStart() + 1);
        const QString anchor = link.charFormat().anchorHref();
        if (anchor.isEmpty())
            return false;
        FollowLink(QUrl(anchor), true);
        return true;
    }
    if (watched != page->viewport())
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool apart = mouse->button() == Qt::MiddleButton ||
                       (mouse->button() == Qt::LeftButton && mouse->modifiers().testFlag(Qt::ControlModifier));
    if (!apart)
        return false;
    const QString anchor = page->anchorAt(mouse->position().toPoint());
    if (anchor.isEmpty())
        return false;
    // The press is kept from the page too, which would otherwise follow the
    // link itself, or start a selection that the release never ends.
    if (type == QEvent::MouseButtonRelease)
        FollowLink(QUrl(anchor), true);
    return true;
}

void THelpWindow::RestoreOpenPages(const QString& shown)
{
    // Before the page a request asked for, which stays in front; each is read
    // only once the reader turns to it, in the file in front.
    int at = 0;
    for (const TBookmark& kept : KeptOpenPages(FileIdentity()))
        if (kept.Address != shown)
            AddPageView(at++, kept.Title.isEmpty() ? kept.Address : kept.Title)->Await(kept.Address);
}

void THelpWindow::SaveOpenPages() const
{
    // A set's pages are kept with the file each is of, as a window of that
    // file alone keeps them, for every file the window showed.
    for (std::size_t member = 0; member < FMemberFiles.size(); ++member) {
        const Varnel::HelpFile::THelpFile* file = FMemberFiles[member].get();
        if (!file)
            continue;
        QList<TBookmark> pages;
        if (FPreferences.ReopenPages)
            for (const TPageView* view : FTabs->Views()) {
                if (MemberOf(*view) != int(member))
                    continue;
                const QString address = view->Awaited() ? *view->Awaited() : AddressOf(view->Page().source());
                if (!address.isEmpty())
                    pages.append({view->Awaited() ? FTabs->tabToolTip(FTabs->indexOf(view)) : PageTitleOf(view->Page()),
                                  address});
            }
        KeepOpenPages(HelpFileIdentity(QString::fromStdString(file->Title()),
                                       QString::fromStdString(WindowKey(file->Archive().Path()))),
                      pages);
    }
}

}  // namespace Brivex
