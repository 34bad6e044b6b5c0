// The window that shows one help file: its open pages in tabs, each with back,
// forward and a notice line for requests it could not follow; the contents,
// and placement. Everything but the tabs works on the page in front.
// Beside the page, the navigation pane; under it, the find bar; above, the
// menus with every command and the tool bar with the common ones; below, the
// status bar with the target of the link under the mouse and the zoom.
#pragma once

#include "ContentsOrder.hpp"
#include "HelpNavigation.hpp"
#include "PageHighlights.hpp"
#include "Preferences.hpp"
#include "ViewerRequest.hpp"
#include "WindowActions.hpp"
#include "WindowPlacer.hpp"

#include <QFont>
#include <QMainWindow>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Varnel::HelpFile {
class THelpFile;
}

class QFileSystemWatcher;
class QLabel;
class QMenu;
class QSplitter;
class QTextBrowser;
class QTimer;

namespace Brivex {

class TBookmarks;
class TFindBar;
class TNavigationPane;
class TPageHeight;
class TPageTabs;
class TPageView;
class TPageZoom;

// The pane's tabs, in their order.
enum class TPaneTab { Contents, Index, Search };

class THelpWindow : public QMainWindow {
    Q_OBJECT

public:
    // Opens the help file (a path in the system's bytes), the window's only
    // reader of it; raises EHelpFileError when the file cannot be shown. The
    // navigation data is the file's own unless given.
    explicit THelpWindow(const std::string& helpFile, std::unique_ptr<IHelpNavigation> navigation = {});
    // The window of a documentation set, the help files `set` (paths in the
    // system's bytes) side by side in its pane, showing the one at `shown`.
    THelpWindow(const std::vector<std::string>& set, std::size_t shown);
    ~THelpWindow() override;

    // A set's files, in its order; none for a window of one help file.
    const std::vector<std::string>& SetFiles() const { return FSet; }
    // A set's window shows its file `helpFile` (by WindowKey) from now on;
    // false when the file is not of the set. Raises EHelpFileError when it
    // cannot be read.
    bool ShowFileOfSet(const std::string& helpFile);

    // Shows the page an address names: "page", "frame?page" (the page shown
    // inside the frame page) and either with "#place". An address that names
    // no page of the file shows the start page with a notice instead.
    // Raises EHelpFileError when the page is there but cannot be read.
    void ShowAddress(const QString& address);
    // Raise EHelpFileError like ShowAddress.
    void ShowContents();
    void ShowContext(std::int32_t context);
    // Shows the window with its outer frame where the placement puts it (in
    // device pixels), kept on screen.
    void Place(const TPlacement& placement);
    // Shows a window no request places where its user left the last one,
    // kept on screen by the same rule, maximized if it was; where the window
    // system puts it the first time, fitted to the screen.
    void ShowWhereLeft();

    // The page in front, which requests, the menus and the find bar work on.
    TPageView& PageView() const;
    QTextBrowser* Browser() const;
    TPageTabs& Tabs() const { return *FTabs; }
    // A new tab in front of the others showing `address`, as a link asked to
    // be opened apart, or the page in front again (Ctrl+T).
    void OpenInNewTab(const QString& address);
    QString Notice() const;
    // The side pane, built now if it is not yet: a window builds it once its
    // first page is on the screen, since a large file's contents and index
    // take longer to read than the page.
    TNavigationPane* Pane();
    // The pane shown on `tab`, the tab's field or list taking the keys.
    void ShowTab(TPaneTab tab);
    // The pane shown on its contents, the entry of the page shown selected;
    // the status bar says when the contents has none.
    void SyncWithContents();
    // The contents is the pane's tab, whenever the pane is shown next: a
    // request for help shows the contents beside the page it asks for.
    void TurnToContents();
    // The find bar, made on first use.
    TFindBar* FindBar();
    TPageZoom& Zoom() const;
    const TPageHighlights& Highlights() const;
    // How much of the page in front is laid out and shown.
    const TPageHeight& Height() const;
    const TWindowActions& Actions() const { return FActions; }
    TBookmarks& Bookmarks();
    // The status bar's text: the target of the link under the mouse.
    QString StatusText() const;
    QLabel* ZoomLabel() const { return FZoomLabel; }

    // Reading on in the order of the contents; nothing at either end.
    void ShowNextPage();
    void ShowPreviousPage();
    // Adds the page shown to the bookmarks, named by its title.
    void BookmarkThisPage();
    // The menu the page offers at `position` (in the page's viewport), made
    // for where it was asked: a link there adds "Copy link".
    QMenu* PageMenu(const QPoint& position);
    // The page's font and the appearance, as the preferences now say.
    void ApplyPreferences(const TPreferences& preferences);

    // Shows an address chosen in the navigation pane, marking `highlights` on
    // its page; a failure is told in the notice.
    void OpenChosen(const QString& address, const QStringList& highlights);
    void ExportPdf(const QString& path) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Until the user's own width is restored: the pane beside a readable page.
    static constexpr int FirstPaneWidth = 220;
    // How long a changed help file stays unchanged before it is opened again.
    static constexpr int FileSettleTime = 200;

    void MakeActions();
    void AddMenus();
    void AddToolBar();
    void AddStatusBar();
    void AddHistoryMenu(QAction* action, bool back);
    void FillHistoryMenu(QMenu& menu, bool back);
    void FillBookmarksMenu(QMenu& menu);
    void ManageBookmarks();
    void EditPreferences();
    void PrintPreview();
    void ExportPdfWithDialog();
    void ShowAbout();
    void LinkHovered(const QUrl& link);
    void ShowZoomLevel();
    void UpdatePageActions(const QUrl& source);
    const TContentsOrder& ContentsOrder();
    void PageShown(TPageView& view, const QUrl& source);
    // Another tab came to the front: the window says what it shows.
    void PageTurned();
    TPageView* AddPageView(int at, const QString& title);
    // "page#place", as a request names it, in the file the page is of.
    static QString AddressOf(const QUrl& source);
    // The pages of the file in front left open last time, but `shown`, in
    // tabs before the one in front.
    void RestoreOpenPages(const QString& shown);
    void SaveOpenPages() const;
    void RestoreState();
    void SaveState() const;

    QString FileTitle() const;
    // What the user's settings keep this file's bookmarks and pages by.
    QString FilePathKey() const;
    QString FileIdentity() const;
    QString PageTitle() const;
    QString PageTitleOf(const QTextBrowser& page) const;
    // A middle click, Ctrl+click or Ctrl+Enter on a link of the page in front
    // opens it in a tab of its own: true when `event` was that (or its press).
    bool OpensLinkApart(QObject* watched, QEvent* event);
    bool Holds(const QString& entry) const;
    void Open(const QString& page, const QString& place);
    void ShowStartPageWithNotice(const QString& notice);
    void GoToStartPage();
    void FollowLink(const QUrl& link, bool inNewTab = false);
    // The help file changed on disk (cut short, written over, replaced):
    // opened again as it is now, on the page shown where it still has it,
    // or, while it cannot be read, said so, the page shown staying as it is.
    void ReopenChangedFile();
    // The navigation data, the set's or the file's, read on first use.
    IHelpNavigation& Navigation();
    // The set's file `member` becomes the window's, as the page in front is
    // of it: its title, bookmarks and watch. Raises EHelpFileError.
    void SwitchToMember(int member);
    // The file `member` of the set (0 for a window of one file), opened on
    // first use and kept open while the window is: a tab behind the one in
    // front may still read its pictures from it. Raises EHelpFileError.
    Varnel::HelpFile::THelpFile& MemberFile(int member);
    // The member the page of `view` reads from.
    int MemberOf(const TPageView& view) const;
    // The page of `view` reads from the file `member` from now on.
    void ReadFrom(TPageView& view, int member);
    // The page shown as the pane's entries name it: with its file in a set.
    QString PaneAddress(const QUrl& source) const;
    QUrl PageUrlHere(const QString& page, const QString& place) const;
    // Follows a link that leaves the help file into another the manifest's
    // `links` declares, where that one is of the set; says so where it is
    // not. False for a link into no declared file.
    bool FollowIntoSet(const QUrl& link, bool inNewTab);

    std::string FPath;
    // Each member file the pages have read, by its number in the set; the
    // one file of a window of one. They outlive the tabs, which read them.
    std::vector<std::unique_ptr<Varnel::HelpFile::THelpFile>> FMemberFiles;
    Varnel::HelpFile::THelpFile* FFile;  // the window's: the page in front is of it
    std::unique_ptr<IHelpNavigation> FNavigation;
    bool FOwnNavigation;  // read from the file, so read again with it
    QFileSystemWatcher* FWatch;
    QTimer* FSettle;  // a file being written changes many times: opened once it is still
    TPageTabs* FTabs;
    TWindowPlacer FPlacer;
    QSplitter* FSplitter;
    QWidget* FPaneSlot;  // the pane, or where it will be
    TNavigationPane* FPane = nullptr;
    int FPaneTab = 0;
    // What the user left, until the window is first shown.
    std::optional<TPlacement> FLeftFrame;
    bool FLeftMaximized = false;
    std::optional<int> FLeftPaneWidth;
    QStringList FPendingHighlights;
    TWindowActions FActions;
    QLabel* FZoomLabel = nullptr;
    std::unique_ptr<TContentsOrder> FContentsOrder;
    std::unique_ptr<TBookmarks> FBookmarks;
    QFont FDesktopPageFont;  // the page's font without preferences
    QFont FPageFont;         // with them, at the normal zoom
    bool FReopenPending = false;
    TPreferences FPreferences;
    // A documentation set's files, the one shown, and the files its
    // navigation reads (each its own reader, as the pane searches on a thread).
    std::vector<std::string> FSet;
    int FMember = -1;
    std::vector<std::unique_ptr<Varnel::HelpFile::THelpFile>> FSetFiles;
};

}  // namespace Brivex
