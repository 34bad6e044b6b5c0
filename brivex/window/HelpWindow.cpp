#include "HelpWindow.hpp"

#include "ArchiveNavigation.hpp"
#include "Bookmarks.hpp"
#include "ErrorText.hpp"
#include "ExternalLinks.hpp"
#include "FindBar.hpp"
#include "NavigationPane.hpp"
#include "NoticeLine.hpp"
#include "PageHeight.hpp"
#include "PagePrinting.hpp"
#include "PageResources.hpp"
#include "PageTabs.hpp"
#include "PageView.hpp"
#include "PageZoom.hpp"
#include "Varnel.HelpFile.hpp"
#include "Varnel.PageBounds.hpp"
#include "ViewerSettings.hpp"
#include "WindowIcon.hpp"
#include "WindowKey.hpp"

#include <QCloseEvent>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace Brivex {

namespace {

// Until the user's own sizes are restored: a page beside the pane, each
// readable without scrolling sideways.
constexpr QSize FirstWindowSize(760, 560);

// Page "a.htm" with place "top" becomes path "/a.htm" and fragment "top"; EntryOf takes the slash
// off again to get the archive's name. An empty place leaves no fragment at all.
QUrl PageUrl(const QString& page, const QString& place)
{
    QUrl url;
    url.setScheme(PageScheme);
    url.setPath("/" + page);
    if (!place.isEmpty())
        url.setFragment(place);
    return url;
}

QString EntryOf(const QUrl& url) { return url.path().mid(1); }

// Reads pages, style sheets and pictures from the help file, never the disk.
class TArchiveBrowser : public QTextBrowser {
public:
    TArchiveBrowser(const Varnel::HelpFile::TArchive& archive, std::function<void(const QString&)> notice,
                    QWidget* parent)
        : QTextBrowser(parent), FResources(archive, std::move(notice))
    {
    }

    QVariant loadResource(int type, const QUrl& name) override
    {
        const QUrl url = name.scheme().isEmpty() ? source().resolved(name) : name;
        if (type == QTextDocument::HtmlResource && BeforeShowing)
            BeforeShowing(url);
        return FResources.Load(type, url);
    }

    TPageResources& Resources() { return FResources; }
    // Told of every page about to be read, the history's too.
    std::function<void(const QUrl&)> BeforeShowing;
    // The set's file the resources read from; 0 in a window of one file.
    int Member = 0;

protected:
    bool viewportEvent(QEvent* event) override
    {
        // Narrower than the bounds allow for, a page's paragraphs would be
        // laid out taller than the renderer can finish: it scrolls sideways.
        if (event->type() == QEvent::Resize) {
            const bool narrow = viewport()->width() < Varnel::PageBounds::NarrowestLayout;
            if (narrow)
                setLineWrapColumnOrWidth(Varnel::PageBounds::NarrowestLayout);
            if (narrow != (lineWrapMode() == FixedPixelWidth))
                setLineWrapMode(narrow ? FixedPixelWidth : WidgetWidth);
        }
        return QTextBrowser::viewportEvent(event);
    }

private:
    TPageResources FResources;
};

}  // namespace

THelpWindow::THelpWindow(const std::string& helpFile, std::unique_ptr<IHelpNavigation> navigation)
    : FPath(helpFile), FFile(FMemberFiles
                                 .emplace_back(std::make_unique<Varnel::HelpFile::THelpFile>(
                                     helpFile, Varnel::HelpFile::TOpen::Essentials))
                                 .get()),
      FNavigation(std::move(navigation)), FOwnNavigation(!FNavigation),
      FPlacer(*this, [this](const QString& notice) { PageView().Notice().Show(notice); })
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(FileTitle());
    setWindowIcon(ViewerIcon());

    FSplitter = new QSplitter(Qt::Horizontal, this);
    FPaneSlot = new QWidget(FSplitter);
    // The window is as narrow as it will be with the pane from the start, so
    // that the pane, made later, never widens a placed window.
    FPaneSlot->setMinimumWidth(TNavigationPane::NarrowestWidth());
    FTabs = new TPageTabs(FSplitter);
    FDesktopPageFont = AddPageView(0, FileTitle())->DesktopFont();
    FSplitter->addWidget(FPaneSlot);
    FSplitter->addWidget(FTabs);
    FSplitter->setStretchFactor(1, 1);
    FSplitter->setSizes({FirstPaneWidth, FirstWindowSize.width() - FirstPaneWidth});
    setCentralWidget(FSplitter);

    MakeActions();
    AddMenus();
    AddToolBar();
    AddStatusBar();
    connect(FTabs, &QTabWidget::currentChanged, this, &THelpWindow::PageTurned);

    ApplyPreferences(LoadPreferences());
    resize(FirstWindowSize);
    RestoreState();
    // Once the first page is shown, beside it: one of them may be that page.
    FReopenPending = FPreferences.ReopenPages;

    FSettle = new QTimer(this);
    FSettle->setSingleShot(true);
    FSettle->setInterval(FileSettleTime);
    connect(FSettle, &QTimer::timeout, this, &THelpWindow::ReopenChangedFile);
    FWatch = new QFileSystemWatcher(QStringList{QFile::decodeName(FPath.c_str())}, this);
    connect(FWatch, &QFileSystemWatcher::fileChanged, FSettle, qOverload<>(&QTimer::start));
}

THelpWindow::THelpWindow(const std::vector<std::string>& set, std::size_t shown) : THelpWindow(set.at(shown))
{
    FSet = set;
    FMember = int(shown);
    std::vector<std::unique_ptr<Varnel::HelpFile::THelpFile>> files(set.size());
    files[shown] = std::move(FMemberFiles.front());
    FMemberFiles = std::move(files);
    static_cast<TArchiveBrowser&>(*Browser()).Member = FMember;
}

Varnel::HelpFile::THelpFile& THelpWindow::MemberFile(int member)
{
    std::unique_ptr<Varnel::HelpFile::THelpFile>& file = FMemberFiles.at(std::size_t(member));
    if (!file)
        file = std::make_unique<Varnel::HelpFile::THelpFile>(FSet.at(std::size_t(member)),
                                                             Varnel::HelpFile::TOpen::Essentials);
    return *file;
}

int THelpWindow::MemberOf(const TPageView& view) const { return static_cast<TArchiveBrowser&>(view.Page()).Member; }

void THelpWindow::ReadFrom(TPageView& view, int member)
{
    auto& page = static_cast<TArchiveBrowser&>(view.Page());
    if (page.Member == member)
        return;
    view.Resources().SetArchive(MemberFile(member).Archive());
    page.Member = member;
}

void THelpWindow::SwitchToMember(int member)
{
    if (member == FMember || member < 0 || member >= int(FSet.size()))
        return;
    FFile = &MemberFile(member);
    FWatch->removePath(QFile::decodeName(FPath.c_str()));
    FPath = FSet[std::size_t(member)];
    FWatch->addPath(QFile::decodeName(FPath.c_str()));
    FMember = member;
    FBookmarks.reset();  // kept per help file
    setWindowTitle(FileTitle());
}

bool THelpWindow::ShowFileOfSet(const std::string& helpFile)
{
    const std::string key = WindowKey(helpFile);
    for (std::size_t member = 0; member < FSet.size(); ++member)
        if (WindowKey(FSet[member]) == key) {
            SwitchToMember(int(member));
            return true;
        }
    return false;
}

QString THelpWindow::PaneAddress(const QUrl& source) const
{
    const QString page = EntryOf(source);
    return FMember >= 0 ? SetAddress(FMember, page) : page;
}

QUrl THelpWindow::PageUrlHere(const QString& page, const QString& place) const
{
    QUrl url = PageUrl(page, place);
    if (FMember >= 0)
        url.setHost("m" + QString::number(FMember));
    return url;
}

void THelpWindow::ReopenChangedFile()
{
    // Replaced by another file, the name is no longer watched.
    const QString path = QFile::decodeName(FPath.c_str());
    if (!FWatch->files().contains(path))
        FWatch->addPath(path);
    std::unique_ptr<Varnel::HelpFile::THelpFile> file;
    try {
        file = std::make_unique<Varnel::HelpFile::THelpFile>(FPath, Varnel::HelpFile::TOpen::Essentials);
    } catch (const Varnel::HelpFile::EHelpFileError& e) {
        PageView().Notice().Show(
            tr("The help file changed on disk and cannot be read as it is now: %1").arg(ErrorText(e)));
        return;
    }
    const QUrl shown = Browser()->source();
    const bool paneBuilt = FPane != nullptr;
    // The pane searches the old file on a thread of its own, which ends with
    // it; a place of the same width and visibility waits for the new one.
    auto* slot = new QWidget;
    slot->setMinimumWidth(TNavigationPane::NarrowestWidth());
    slot->setVisible(!FPaneSlot->isHidden());
    delete FSplitter->replaceWidget(0, slot);
    FPaneSlot = slot;
    FPane = nullptr;
    FContentsOrder.reset();
    if (FOwnNavigation)
        FNavigation.reset();
    // Only the tabs of this file read it; the old one goes once none does.
    const int member = std::max(FMember, 0);
    for (TPageView* view : FTabs->Views())
        if (MemberOf(*view) == member)
            view->Resources().SetArchive(file->Archive());
    FMemberFiles[std::size_t(member)] = std::move(file);
    FFile = FMemberFiles[std::size_t(member)].get();
    setWindowTitle(FileTitle());
    const bool held = Holds(EntryOf(shown));
    if (!held)
        ShowStartPageWithNotice({});
    // Each tab of the file shows its page as the file now has it.
    for (TPageView* view : FTabs->Views())
        if (MemberOf(*view) == member && view->Page().source().isValid() && (held || view != &PageView()))
            view->Page().reload();
    if (paneBuilt)
        Pane();
    PageView().Notice().Show(tr("The help file changed on disk; it is shown as it is now."));
}

TPageView* THelpWindow::AddPageView(int at, const QString& title)
{
    const auto make = [this](QWidget* parent, std::function<void(const QString&)> notice) {
        auto* page = new TArchiveBrowser(FFile->Archive(), std::move(notice), parent);
        page->Member = std::max(FMember, 0);
        return std::pair<QTextBrowser*, TPageResources*>(page, &page->Resources());
    };
    auto* view = new TPageView(make, FTabs);
    // Back and forward lead into the file each page is of, in whichever tab.
    static_cast<TArchiveBrowser&>(view->Page()).BeforeShowing = [this, view](const QUrl& url) {
        bool ok = false;
        const int member = url.host().mid(1).toInt(&ok);
        if (FSet.empty() || !ok || member == MemberOf(*view))
            return;
        try {
            ReadFrom(*view, member);
            if (view == &PageView())
                SwitchToMember(member);
        } catch (const std::exception& e) {
            view->Notice().Show(ErrorText(e));
        }
    };
    QTextBrowser* page = &view->Page();
    connect(page, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { FollowLink(link); });
    connect(page, &QTextBrowser::sourceChanged, this, [this, view](const QUrl& source) { PageShown(*view, source); });
    connect(page, &QTextBrowser::highlighted, this, &THelpWindow::LinkHovered);
    connect(page, &QWidget::customContextMenuRequested, this,
            [this, page](const QPoint& position) { PageMenu(position)->popup(page->mapToGlobal(position)); });
    const auto history = [this, view] {
        if (view == &PageView() && FActions.Back) {
            FActions.Back->setEnabled(view->Page().isBackwardAvailable());
            FActions.Forward->setEnabled(view->Page().isForwardAvailable());
        }
    };
    connect(page, &QTextBrowser::historyChanged, this, history);
    // The first page's paint builds the pane; a link clicked apart, or
    // Ctrl+Enter on one, opens a tab.
    page->viewport()->installEventFilter(this);
    page->installEventFilter(this);
    // The first view's font is the desktop's, until the preferences apply.
    if (FTabs->count() > 0)
        view->Zoom().SetNormalFont(FPageFont);
    connect(&view->Zoom(), &TPageZoom::LevelChanged, this, [this, view] {
        if (FZoomLabel && view == &PageView())
            ShowZoomLevel();
    });
    FTabs->Add(view, at, title);
    return view;
}

TPageView& THelpWindow::PageView() const { return FTabs->Current(); }

QTextBrowser* THelpWindow::Browser() const { return &PageView().Page(); }

TPageZoom& THelpWindow::Zoom() const { return PageView().Zoom(); }

const TPageHighlights& THelpWindow::Highlights() const { return PageView().Highlights(); }

const TPageHeight& THelpWindow::Height() const { return PageView().Height(); }

THelpWindow::~THelpWindow()
{
    // Before the navigation it searches, which the window's members hold:
    // the pane's search may be running on it.
    delete FPane;
    // Before the set's files it reads.
    FContentsOrder.reset();
    FNavigation.reset();
    // The pages go while the window is whole, and it hears nothing of it.
    disconnect(FTabs, nullptr, this, nullptr);
    for (TPageView* view : FTabs->Views()) {
        view->Page().removeEventFilter(this);
        view->Page().viewport()->removeEventFilter(this);
    }
    delete FTabs;
}

QString THelpWindow::FileTitle() const { return QString::fromStdString(FFile->Title()); }

QString THelpWindow::PageTitle() const { return PageTitleOf(*Browser()); }

QString THelpWindow::PageTitleOf(const QTextBrowser& page) const
{
    const QString title = page.documentTitle().simplified();
    return title.isEmpty() ? FileTitle() : title;
}

bool THelpWindow::Holds(const QString& entry) const { return FFile->Archive().Contains(entry.toStdString()); }

void THelpWindow::ShowAddress(const QString& requested)
{
    QString address = requested;
    if (const auto inSet = MemberAddress(requested); inSet && !FSet.empty()) {
        SwitchToMember(inSet->Member);
        address = inSet->Address;
    }
    const TPageAddress parts = SplitAddress(address);
    if (!Holds(parts.Page)) {
        ShowStartPageWithNotice(
            tr("The page \"%1\" is not in this help file; showing the contents instead.").arg(address));
        return;
    }
    Open(parts.Page, parts.Place);
}

// Goes to Open directly and not through ShowAddress, whose fallback leads here; a missing start
// page therefore raises an error instead of going round in circles.
void THelpWindow::ShowContents() { Open(QString::fromStdString(FFile->Start()), {}); }

void THelpWindow::Open(const QString& page, const QString& place)
{
    // The page shown stays with the file it is of until the new one is read.
    TPageView& view = PageView();
    const int was = MemberOf(view);
    ReadFrom(view, std::max(FMember, 0));
    try {
        view.Resources().ReadAhead(page);  // a page that cannot be read is an error, not an empty view
    } catch (const Varnel::HelpFile::EHelpFileError&) {
        ReadFrom(view, was);
        SwitchToMember(was);
        throw;
    }
    view.Notice().hide();
    Browser()->setSource(PageUrlHere(page, place));
    PageView().Resources().DropReadAhead();
}

void THelpWindow::ShowContext(std::int32_t context)
{
    const auto address = FFile->AddressOf(context);
    if (!address) {
        ShowStartPageWithNotice(
            tr("The help context %1 is not in this help file; showing the contents instead.").arg(context));
        return;
    }
    ShowAddress(QString::fromStdString(*address));
}

void THelpWindow::ShowStartPageWithNotice(const QString& notice)
{
    ShowContents();
    PageView().Notice().Show(notice);
}

void THelpWindow::GoToStartPage() { FollowLink(PageUrlHere(QString::fromStdString(FFile->Start()), {})); }

QString THelpWindow::Notice() const
{
    return PageView().Notice().isVisibleTo(this) ? PageView().Notice().Text() : QString();
}

void THelpWindow::FollowLink(const QUrl& link, bool inNewTab)
{
    const QUrl url = Browser()->source().resolved(link);
    if (IsExternalLink(url)) {
        // The answer may come after the window has gone.
        OpenExternalLink(url, [window = QPointer<THelpWindow>(this), url](bool opened) {
            if (!opened && window)
                window->PageView().Notice().Show(
                    tr("No program on this desktop opens the link %1").arg(url.toString()));
        });
        return;
    }
    // A link to a page the file does not hold leads out of it, like any other scheme.
    if (url.scheme() != PageScheme || !Holds(EntryOf(url))) {
        if (!FollowIntoSet(link, inNewTab))
            PageView().Notice().Show(
                tr("Links that lead outside the help file are not followed: %1").arg(link.toString()));
        return;
    }
    const QString address = AddressOf(url);
    if (inNewTab) {
        OpenInNewTab(address);
        return;
    }
    try {
        ShowAddress(address);
    } catch (const Varnel::HelpFile::EHelpFileError& e) {
        PageView().Notice().Show(ErrorText(e));
    }
}

void THelpWindow::Place(const TPlacement& placement) { FPlacer.Place(placement); }

void THelpWindow::ShowWhereLeft()
{
    if (FLeftFrame)
        FPlacer.Place(*FLeftFrame);
    else
        FPlacer.FitOnScreen();
    if (FLeftMaximized)
        showMaximized();
}

}  // namespace Brivex
