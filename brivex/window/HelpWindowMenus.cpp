// The help window's commands and where the reader finds them: the menu bar
// holds every one with its keys, the tool bar the common ones with icons, the
// page's context menu those that concern the page; the status bar says where
// the link under the mouse goes and how large the page is shown.
#include "Bookmarks.hpp"
#include "FindBar.hpp"
#include "HelpWindow.hpp"
#include "PagePrinting.hpp"
#include "PageResources.hpp"
#include "PageTabs.hpp"
#include "PageView.hpp"
#include "PageZoom.hpp"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>

namespace Brivex {

namespace {

// Pages a history menu lists; older ones are a few more steps away.
constexpr int HistoryMenuLength = 15;

// The menus name a page by its title, but not by a title as long as a paragraph.
QString MenuText(QString title)
{
    // Line breaks and runs of spaces become single spaces, so a title stays on one line.
    title = title.simplified();
    constexpr qsizetype Longest = 60;
    // A title of 61 characters keeps its first 59 and gains the ellipsis, 60 in all; one of
    // exactly 60 stays whole. Ampersands are doubled only after the cut, so they do not use up the
    // length and no pair is split.
    if (title.size() > Longest)
        title = title.left(Longest - 1) + QChar(0x2026);
    // An ampersand in a title is shown, not taken for a mnemonic.
    return title.replace('&', "&&");
}

// A link as the reader can use it: the page address inside the help file, the
// address itself outside.
QString LinkText(const QUrl& link)
{
    if (link.scheme() != PageScheme)
        return link.toString();
    // The path "/a.htm" with fragment "top" gives "a.htm#top", the same form ShowAddress takes, so
    // a copied link can be used as an address.
    const QString page = link.path().mid(1);
    return link.hasFragment() ? page + "#" + link.fragment() : page;
}

}  // namespace

void THelpWindow::MakeActions()
{
    TWindowActions& a = FActions;
    const auto on = [this](QAction* action, auto slot) {
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    a.Print = on(MakeAction(this, TActionIcon::Print, tr("&Print\u2026"), Keys({}, QKeySequence::Print)),
                 [this] { PrintWithDialog(*Browser()->document(), PageTitle(), this); });
    a.PrintPreview = on(MakeAction(this, TActionIcon::PrintPreview, tr("Print Pre&view\u2026"),
                                   {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)}),
                        [this] { PrintPreview(); });
    a.ExportPdf = on(MakeAction(this, TActionIcon::ExportPdf, tr("&Export as PDF\u2026"),
                                {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)}),
                     [this] { ExportPdfWithDialog(); });
    // Tabs as in a browser. Closing the last page closes the window, as
    // Ctrl+W did before there were tabs; the window's own close keeps a key
    // that never closes a page alone.
    a.NewTab = on(MakeAction(this, tr("&New Tab"), Keys({Qt::CTRL | Qt::Key_T}, QKeySequence::AddTab)),
                  [this] { OpenInNewTab(AddressOf(Browser()->source())); });
    a.CloseTab = on(MakeAction(this, tr("Close &Tab"), Keys({Qt::CTRL | Qt::Key_W}, QKeySequence::Close)), [this] {
        if (!FTabs->CloseAt(FTabs->currentIndex()))
            close();
    });
    a.Close = on(MakeAction(this, tr("&Close Window"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W)}),
                 [this] { close(); });
    a.NextTab = on(MakeAction(this, tr("Ne&xt Tab"),
                              {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}),
                   [this] { FTabs->TurnBy(1); });
    a.PreviousTab = on(
        MakeAction(this, tr("Pre&vious Tab"),
                   {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)}),
        [this] { FTabs->TurnBy(-1); });

    // Fields that take Ctrl+C themselves get it first; anywhere else it copies from the page.
    a.Copy = on(MakeAction(this, tr("&Copy"), Keys({Qt::CTRL | Qt::Key_C}, QKeySequence::Copy)),
                [this] { Browser()->copy(); });
    a.SelectAll = on(MakeAction(this, tr("Select &All"), Keys({Qt::CTRL | Qt::Key_A}, QKeySequence::SelectAll)),
                     [this] { Browser()->selectAll(); });
    a.Find = on(MakeAction(this, TActionIcon::Find, tr("&Find in Page\u2026"),
                           Keys({Qt::CTRL | Qt::Key_F}, QKeySequence::Find)),
                [this] { FindBar()->Open(); });
    a.FindNext = on(MakeAction(this, tr("Find &Next"), Keys({Qt::Key_F3}, QKeySequence::FindNext)),
                    [this] { FindBar()->FindNext(); });
    a.FindPrevious = on(
        MakeAction(this, tr("Find Pre&vious"), Keys({Qt::SHIFT | Qt::Key_F3}, QKeySequence::FindPrevious)),
        [this] { FindBar()->FindPrevious(); });
    a.Preferences = on(MakeAction(this, tr("Pr&eferences\u2026"), Keys({}, QKeySequence::Preferences)),
                       [this] { EditPreferences(); });

    a.Pane = MakeAction(this, TActionIcon::Pane, tr("&Contents, Index and Search"),
                        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)});
    a.Pane->setObjectName("paneToggle");
    a.Pane->setCheckable(true);
    a.Pane->setChecked(true);
    connect(a.Pane, &QAction::toggled, this, [this](bool shown) { FPaneSlot->setVisible(shown); });
    // The keys readers of other help viewers know for the pane's tabs.
    a.ContentsTab = on(MakeAction(this, tr("Show Con&tents"), {QKeySequence(Qt::ALT | Qt::Key_C)}),
                       [this] { ShowTab(TPaneTab::Contents); });
    a.IndexTab = on(MakeAction(this, tr("Show In&dex"), {QKeySequence(Qt::ALT | Qt::Key_I)}),
                    [this] { ShowTab(TPaneTab::Index); });
    a.SearchTab = on(MakeAction(this, tr("Show &Search"), {QKeySequence(Qt::ALT | Qt::Key_S)}),
                     [this] { ShowTab(TPaneTab::Search); });
    a.SyncContents = on(MakeAction(this, tr("S&ync with Contents"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)}),
                        [this] { SyncWithContents(); });
    a.ZoomIn = on(MakeAction(this, TActionIcon::ZoomIn, tr("Zoom &In"),
                             Keys({Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal}, QKeySequence::ZoomIn)),
                  [this] { Zoom().In(); });
    a.ZoomOut = on(MakeAction(this, TActionIcon::ZoomOut, tr("Zoom &Out"),
                              Keys({Qt::CTRL | Qt::Key_Minus}, QKeySequence::ZoomOut)),
                   [this] { Zoom().Out(); });
    a.ZoomReset = on(MakeAction(this, TActionIcon::ZoomReset, tr("&Normal Size"), {QKeySequence(Qt::CTRL | Qt::Key_0)}),
                     [this] { Zoom().Reset(); });

    a.Back = on(
        MakeAction(this, TActionIcon::Back, tr("&Back"),
                   {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::Key_Back)}),
        [this] { Browser()->backward(); });
    a.Forward = on(MakeAction(this, TActionIcon::Forward, tr("&Forward"),
                              {QKeySequence(Qt::ALT | Qt::Key_Right), QKeySequence(Qt::Key_Forward)}),
                   [this] { Browser()->forward(); });
    a.Home = on(MakeAction(this, TActionIcon::Home, tr("&Start Page"), {QKeySequence(Qt::ALT | Qt::Key_Home)}),
                [this] { GoToStartPage(); });
    // Alt and the arrows go back and forward, as in a browser; reading on
    // takes the page keys. Window managers (openbox, GNOME) keep Ctrl+Alt and
    // the arrows for switching desktops, which reach the window only elsewhere.
    a.PreviousPage = on(
        MakeAction(this, TActionIcon::PreviousPage, tr("&Previous Page"),
                   {QKeySequence(Qt::ALT | Qt::Key_PageUp), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Left)}),
        [this] { ShowPreviousPage(); });
    a.NextPage = on(
        MakeAction(this, TActionIcon::NextPage, tr("&Next Page"),
                   {QKeySequence(Qt::ALT | Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Right)}),
        [this] { ShowNextPage(); });
    a.Back->setEnabled(false);
    a.Forward->setEnabled(false);

    a.AddBookmark = on(
        MakeAction(this, TActionIcon::Bookmark, tr("&Add Bookmark"), {QKeySequence(Qt::CTRL | Qt::Key_D)}),
        [this] { BookmarkThisPage(); });
    // Alt+O, as other help viewers show their bookmarks; they are kept in a
    // dialog of their own, since a fourth tab would widen the pane past what
    // leaves the page readable in the first window.
    a.ManageBookmarks = on(
        MakeAction(this, tr("&Manage Bookmarks\u2026"),
                   {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), QKeySequence(Qt::ALT | Qt::Key_O)}),
        [this] { ManageBookmarks(); });
    a.About = on(MakeAction(this, tr("&About Brivex"), {}), [this] { ShowAbout(); });

    // What the tool bar shows says what the command does; its tip adds the key.
    for (QAction* action : {a.Back, a.Forward, a.Home, a.PreviousPage, a.NextPage, a.Pane, a.Print, a.ExportPdf,
                            a.ZoomIn, a.ZoomOut, a.Find, a.AddBookmark})
        action->setToolTip(TipWithKey(*action));
}

void THelpWindow::AddMenus()
{
    const TWindowActions& a = FActions;
    QMenuBar* bar = menuBar();
    bar->setAccessibleName(tr("Menu bar"));
    QMenu* file = bar->addMenu(tr("&File"));
    file->addActions({a.NewTab, a.CloseTab});
    file->addSeparator();
    file->addActions({a.Print, a.PrintPreview, a.ExportPdf});
    file->addSeparator();
    file->addAction(a.Close);

    QMenu* edit = bar->addMenu(tr("&Edit"));
    edit->addActions({a.Copy, a.SelectAll});
    edit->addSeparator();
    edit->addActions({a.Find, a.FindNext, a.FindPrevious});
    edit->addSeparator();
    edit->addAction(a.Preferences);

    QMenu* view = bar->addMenu(tr("&View"));
    view->addAction(a.Pane);
    view->addActions({a.ContentsTab, a.IndexTab, a.SearchTab, a.SyncContents});
    view->addSeparator();
    view->addActions({a.NextTab, a.PreviousTab});
    view->addSeparator();
    view->addActions({a.ZoomIn, a.ZoomOut, a.ZoomReset});

    QMenu* go = bar->addMenu(tr("&Go"));
    go->addActions({a.Back, a.Forward, a.Home});
    go->addSeparator();
    go->addActions({a.PreviousPage, a.NextPage});
    go->addSeparator();
    QMenu* earlier = go->addMenu(tr("&Earlier Pages"));
    QMenu* later = go->addMenu(tr("&Later Pages"));
    connect(earlier, &QMenu::aboutToShow, this, [this, earlier] { FillHistoryMenu(*earlier, true); });
    connect(later, &QMenu::aboutToShow, this, [this, later] { FillHistoryMenu(*later, false); });
    // Empty until shown, and so never disabled: a menu bar cannot open an empty submenu's parent entry otherwise.
    FillHistoryMenu(*earlier, true);
    FillHistoryMenu(*later, false);

    QMenu* bookmarks = bar->addMenu(tr("&Bookmarks"));
    connect(bookmarks, &QMenu::aboutToShow, this, [this, bookmarks] { FillBookmarksMenu(*bookmarks); });
    FillBookmarksMenu(*bookmarks);

    QMenu* help = bar->addMenu(tr("&Help"));
    help->addAction(a.About);
    help->addAction(tr("About &Qt"), qApp, &QApplication::aboutQt);
}

// The actions placed here are the ones MakeActions gives a tip with their key; a button added here
// belongs in that list too.
void THelpWindow::AddToolBar()
{
    const TWindowActions& a = FActions;
    QToolBar* tools = addToolBar(tr("Tools"));
    // AddHistoryMenu finds the tool bar by this name, so the two must stay the same.
    tools->setObjectName("tools");
    tools->setAccessibleName(tr("Tools"));
    tools->setMovable(false);
    tools->addActions({a.Back, a.Forward, a.Home});
    tools->addSeparator();
    tools->addActions({a.PreviousPage, a.NextPage});
    tools->addSeparator();
    tools->addActions({a.Pane, a.Find});
    tools->addSeparator();
    tools->addActions({a.ZoomOut, a.ZoomIn});
    tools->addSeparator();
    tools->addActions({a.Print, a.ExportPdf, a.AddBookmark});
    // Only after the actions are on the bar, since their buttons do not exist before that.
    AddHistoryMenu(a.Back, true);
    AddHistoryMenu(a.Forward, false);
}

void THelpWindow::AddHistoryMenu(QAction* action, bool back)
{
    // The tool bar makes the button for an action itself. If the widget found is not a tool
    // button, the action simply stays without a menu.
    auto* button = qobject_cast<QToolButton*>(findChild<QToolBar*>("tools")->widgetForAction(action));
    if (!button)
        return;
    // Click goes one page; the arrow beside lists the pages to jump to.
    auto* menu = new QMenu(button);
    connect(menu, &QMenu::aboutToShow, this, [this, menu, back] { FillHistoryMenu(*menu, back); });
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setAccessibleDescription(back ? tr("Goes back one page; its menu lists the earlier pages")
                                          : tr("Goes forward one page; its menu lists the later pages"));
}

void THelpWindow::FillHistoryMenu(QMenu& menu, bool back)
{
    menu.clear();
    const int count = back ? Browser()->backwardHistoryCount() : Browser()->forwardHistoryCount();
    for (int step = 1; step <= std::min(count, HistoryMenuLength); ++step) {
        const int at = back ? -step : step;
        QString title = Browser()->historyTitle(at);
        if (title.trimmed().isEmpty())
            title = LinkText(Browser()->historyUrl(at));
        QAction* entry = menu.addAction(MenuText(title), this, [this, step, back] {
            for (int i = 0; i < step; ++i)
                back ? Browser()->backward() : Browser()->forward();
        });
        entry->setToolTip(LinkText(Browser()->historyUrl(at)));
    }
    if (menu.isEmpty())
        menu.addAction(back ? tr("No earlier pages") : tr("No later pages"))->setEnabled(false);
}

void THelpWindow::FillBookmarksMenu(QMenu& menu)
{
    menu.clear();
    menu.addActions({FActions.AddBookmark, FActions.ManageBookmarks});
    // With those another window added meanwhile.
    Bookmarks().Reload();
    const QList<TBookmark>& all = Bookmarks().All();
    if (!all.isEmpty())
        menu.addSeparator();
    for (const TBookmark& bookmark : all) {
        QAction* entry = menu.addAction(MenuText(bookmark.Title), this,
                                        [this, address = bookmark.Address] { OpenChosen(address, {}); });
        entry->setToolTip(bookmark.Address);
    }
}

void THelpWindow::AddStatusBar()
{
    QStatusBar* status = statusBar();
    status->setAccessibleName(tr("Status bar"));
    FZoomLabel = new QLabel(status);
    FZoomLabel->setAccessibleName(tr("Zoom"));
    FZoomLabel->setToolTip(tr("The page's size against the normal one; Ctrl+0 goes back to it"));
    ShowZoomLevel();
    status->addPermanentWidget(FZoomLabel);
}

void THelpWindow::ShowZoomLevel() { FZoomLabel->setText(tr("Zoom %1%").arg(Zoom().Percent())); }

// Only the passing message is returned, which LinkHovered sets and clears; the zoom label is not
// part of it.
QString THelpWindow::StatusText() const { return statusBar()->currentMessage(); }

void THelpWindow::LinkHovered(const QUrl& link)
{
    if (link.isEmpty()) {
        statusBar()->clearMessage();
        return;
    }
    const QUrl target = Browser()->source().resolved(link);
    statusBar()->showMessage(LinkText(target));
}

QMenu* THelpWindow::PageMenu(const QPoint& position)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const TWindowActions& a = FActions;
    menu->addActions({a.Back, a.Forward});
    menu->addSeparator();
    menu->addAction(a.Copy);
    a.Copy->setEnabled(Browser()->textCursor().hasSelection());
    connect(menu, &QMenu::aboutToHide, a.Copy, [copy = a.Copy] { copy->setEnabled(true); });
    if (const QString anchor = Browser()->anchorAt(position); !anchor.isEmpty()) {
        const QString link = LinkText(Browser()->source().resolved(QUrl(anchor)));
        menu->addAction(tr("Open Link in New &Tab"), this, [this, anchor] { FollowLink(QUrl(anchor), true); })
            ->setObjectName("openLinkInNewTab");
        menu->addAction(tr("Copy &Link"), this, [link] { QGuiApplication::clipboard()->setText(link); })
            ->setObjectName("copyLink");
    }
    menu->addAction(a.SelectAll);
    menu->addSeparator();
    menu->addActions({a.Find, a.Print, a.AddBookmark});
    return menu;
}

void THelpWindow::ShowAbout()
{
    // The version goes in after translation, so the translated text need not change with each
    // version. BRIVEX_VERSION has to be a string literal, as QStringLiteral takes nothing else.
    QMessageBox::about(this, tr("About Brivex"),
                       tr("<p><b>Brivex %1</b></p><p>Shows Varnel help files: their pages, contents, keyword index "
                          "and full-text search.</p>")
                           .arg(QStringLiteral(BRIVEX_VERSION)));
}

}  // namespace Brivex
