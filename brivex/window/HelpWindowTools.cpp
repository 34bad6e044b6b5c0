// The help window's reading tools and the state it keeps for the user: the
// navigation pane kept in step with the page, reading on in contents order,
// bookmarks, preferences, print and export, the title, and the pane and
// window as the user left them.
#include "Appearance.hpp"
#include "ArchiveNavigation.hpp"
#include "Bookmarks.hpp"
#include "BookmarksDialog.hpp"
#include "DocumentationSet.hpp"
#include "ErrorText.hpp"
#include "FindBar.hpp"
#include "HelpWindow.hpp"
#include "NavigationPane.hpp"
#include "NoticeLine.hpp"
#include "PageContrast.hpp"
#include "PagePrinting.hpp"
#include "PageTabs.hpp"
#include "PageView.hpp"
#include "PageZoom.hpp"
#include "PreferencesDialog.hpp"
#include "ReaderFonts.hpp"
#include "SetNavigation.hpp"
#include "Varnel.HelpFile.hpp"
#include "ViewerSettings.hpp"
#include "WindowKey.hpp"
#include "WindowTitle.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace Brivex {

namespace {

// How long a message of the status bar stays.
constexpr int StatusMessageTime = 4000;

QTextCharFormat SearchWordFormat()
{
    QTextCharFormat format;
    format.setBackground(QColor(0xb8, 0xe0, 0xff));
    format.setForeground(Qt::black);
    return format;
}

}  // namespace

void THelpWindow::OpenChosen(const QString& address, const QStringList& highlights)
{
    try {
        FPendingHighlights = highlights;
        ShowAddress(address);
    } catch (const Varnel::HelpFile::EHelpFileError& e) {
        PageView().Notice().Show(ErrorText(e));
    }
    FPendingHighlights.clear();
}

void THelpWindow::PageShown(TPageView& view, const QUrl& source)
{
    // A notice is about the request that led here, not about the page the user goes to next.
    view.Notice().hide();
    QTextBrowser& page = view.Page();
    ApplyReaderFonts(*page.document(), FPreferences, page.logicalDpiY());
    KeepReadable(*page.document(), page.palette().color(QPalette::Base));
    if (FPendingHighlights.isEmpty())
        view.Highlights().Set(THighlightKind::Search, {});
    else {
        QList<QTextEdit::ExtraSelection> marks;
        for (const QString& words : FPendingHighlights)
            marks += MarkAll(*page.document(), words, {}, SearchWordFormat());
        view.Highlights().Set(THighlightKind::Search, marks);
    }
    if (TFindBar* bar = view.FindBarIfMade())
        bar->PageChanged();
    FTabs->ShowTitle(view, PageTitleOf(page));
    if (&view != &PageView())
        return;
    if (std::exchange(FReopenPending, false))
        RestoreOpenPages(AddressOf(source));
    if (FPane)
        FPane->Contents()->Follow(PaneAddress(source), source.fragment());
    setWindowTitle(WindowTitle(Browser()->documentTitle(), FileTitle()));
    // The view takes the new source as its own only after saying so.
    UpdatePageActions(source);
}

const TContentsOrder& THelpWindow::ContentsOrder()
{
    if (!FContentsOrder)
        FContentsOrder = std::make_unique<TContentsOrder>(Navigation().Contents());
    return *FContentsOrder;
}

IHelpNavigation& THelpWindow::Navigation()
{
    if (FNavigation)
        return *FNavigation;
    if (FSet.empty()) {
        FNavigation = NavigationOf(*FFile);
        return *FNavigation;
    }
    // Read again with the set's navigation: a file may have changed meanwhile.
    FSetFiles.clear();
    std::vector<TSetMember> members;
    QStringList unreadable;
    for (std::size_t member = 0; member < FSet.size(); ++member) {
        try {
            auto file = std::make_unique<Varnel::HelpFile::THelpFile>(FSet[member],
                                                                      Varnel::HelpFile::TOpen::Essentials);
            members.push_back({int(member), QString::fromStdString(file->Title()),
                               QString::fromStdString(file->Start()), NavigationOf(*file)});
            FSetFiles.push_back(std::move(file));
        } catch (const std::exception& e) {
            unreadable.append(ErrorText(e));
        }
    }
    if (!unreadable.isEmpty())
        PageView().Notice().Show(
            tr("Help files of the documentation set that cannot be read are left out: %1").arg(unreadable.join("; ")));
    FNavigation = std::make_unique<TSetNavigation>(std::move(members));
    return *FNavigation;
}

void THelpWindow::UpdatePageActions(const QUrl& source)
{
    // The contents is read with the pane, after the first page is up; until
    // then both stay offered, and find out when used.
    if (!FContentsOrder)
        return;
    const QString page = PaneAddress(source);
    FActions.NextPage->setEnabled(FContentsOrder->After(page).has_value());
    FActions.PreviousPage->setEnabled(FContentsOrder->Before(page).has_value());
}

void THelpWindow::ShowNextPage()
{
    if (const auto next = ContentsOrder().After(PaneAddress(Browser()->source())))
        OpenChosen(*next, {});
    UpdatePageActions(Browser()->source());
}

void THelpWindow::ShowPreviousPage()
{
    if (const auto previous = ContentsOrder().Before(PaneAddress(Browser()->source())))
        OpenChosen(*previous, {});
    UpdatePageActions(Browser()->source());
}

QString THelpWindow::FilePathKey() const { return QString::fromStdString(WindowKey(FFile->Archive().Path())); }

QString THelpWindow::FileIdentity() const { return HelpFileIdentity(FileTitle(), FilePathKey()); }

TBookmarks& THelpWindow::Bookmarks()
{
    if (!FBookmarks)
        FBookmarks = std::make_unique<TBookmarks>(FileIdentity(), FilePathKey());
    return *FBookmarks;
}

void THelpWindow::BookmarkThisPage()
{
    if (Bookmarks().Add({PageTitle(), AddressOf(Browser()->source())}))
        statusBar()->showMessage(tr("Bookmarked \"%1\"").arg(PageTitle()), StatusMessageTime);
    else
        statusBar()->showMessage(tr("This page is among the bookmarks already"), StatusMessageTime);
}

void THelpWindow::ManageBookmarks()
{
    Bookmarks().Reload();
    TBookmarksDialog dialog(
        Bookmarks(), [this](const QString& address) { OpenChosen(address, {}); }, this);
    dialog.exec();
}

void THelpWindow::EditPreferences()
{
    const QStringList set = DocumentationSet();
    TPreferencesDialog dialog(LoadPreferences(), FDesktopPageFont, this, set);
    if (dialog.exec() != QDialog::Accepted)
        return;
    KeepSetChanges(set, dialog.ChosenSet());
    const TPreferences chosen = dialog.Chosen();
    SavePreferences(chosen);
    // Every window of the viewer shows pages the same way.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* help = qobject_cast<THelpWindow*>(window))
            help->ApplyPreferences(chosen);
}

void THelpWindow::ApplyPreferences(const TPreferences& preferences)
{
    FPreferences = preferences;
    ApplyAppearance(preferences.Appearance);
    QFont font = FDesktopPageFont;
    if (!preferences.FontFamily.isEmpty())
        font.setFamily(preferences.FontFamily);
    if (preferences.FontSize > 0)
        font.setPointSizeF(preferences.FontSize);
    if (font.pointSizeF() > 0 && font.pointSizeF() < preferences.MinimumFontSize)
        font.setPointSizeF(preferences.MinimumFontSize);
    FPageFont = font;
    for (TPageView* view : FTabs->Views()) {
        view->Zoom().SetNormalFont(font);
        // The page is laid out again in the new colours, from the author's own, where the reader was.
        QTextBrowser& page = view->Page();
        if (const QUrl source = page.source(); source.isValid()) {
            const int at = page.verticalScrollBar()->value();
            page.reload();
            page.verticalScrollBar()->setValue(at);
        }
    }
}

void THelpWindow::PrintPreview() { PreviewWithDialog(*Browser()->document(), PageTitle(), this); }

void THelpWindow::ExportPdf(const QString& path) const { Brivex::ExportPdf(*Browser()->document(), PageTitle(), path); }

void THelpWindow::ExportPdfWithDialog()
{
    // Where the last export went, else the user's documents, else home: never
    // the folder the viewer happened to be started in.
    QString folder = UserSettings()->value(SettingKey::ExportFolder).toString();
    for (const QString& candidate :
         {folder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()})
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir()) {
            folder = candidate;
            break;
        }
    QString name = PageTitle();
    name.replace(QRegularExpression(R"([/\\:*?"<>|\x00-\x1f])"), "_");
    const QString path = QFileDialog::getSaveFileName(this, tr("Export as PDF"), QDir(folder).filePath(name + ".pdf"),
                                                      tr("PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    try {
        ExportPdf(path);
        UserSettings()->setValue(SettingKey::ExportFolder, QFileInfo(path).absolutePath());
        statusBar()->showMessage(tr("Exported to %1").arg(QDir::toNativeSeparators(path)), StatusMessageTime);
    } catch (const EPrintError& e) {
        QMessageBox::warning(this, tr("Export as PDF"), QString::fromStdString(e.what()));
    }
}

void THelpWindow::RestoreState()
{
    const auto settings = UserSettings();
    // Any place at all: the rule that keeps a requested frame on screen takes
    // it, when the window is shown.
    const QRect frame = StoredValue<QRect>(*settings, SettingKey::WindowFrame, {},
                                           [](const QRect& r) { return r.width() > 0 && r.height() > 0; });
    if (frame.isValid())
        FLeftFrame = TPlacement{frame.x(), frame.y(), TWindowSize{frame.width(), frame.height()}, false};
    FLeftMaximized = StoredValue(*settings, SettingKey::WindowMaximized, false);
    // Checked against the window's width once it is shown.
    FLeftPaneWidth = StoredValue<int>(*settings, SettingKey::PaneWidth, FirstPaneWidth, [](int w) { return w > 0; });
    // Checked against the tabs there are once the pane is built.
    FPaneTab = StoredValue<int>(*settings, SettingKey::PaneTab, 0, [](int tab) { return tab >= 0; });
    const bool shown = StoredValue(*settings, SettingKey::PaneShown, true);
    FActions.Pane->setChecked(shown);
    FPaneSlot->setVisible(shown);
}

void THelpWindow::SaveState() const
{
    const auto settings = UserSettings();
    // A maximized window keeps the frame it had before, to return to; one
    // where a request put it keeps the user's, since it was the requester's
    // choice (beside its window, at its size), not the reader's.
    if (const auto frame = FPlacer.Frame(); frame && !isMaximized() && !isFullScreen() && !FPlacer.WherePlaced())
        settings->setValue(SettingKey::WindowFrame, QRect(frame->Left, frame->Top, frame->Width, frame->Height));
    settings->setValue(SettingKey::WindowMaximized, isMaximized());
    // A hidden pane has no width; it keeps the one it had.
    if (!FPaneSlot->isHidden())
        settings->setValue(SettingKey::PaneWidth, FSplitter->sizes().front());
    settings->setValue(SettingKey::PaneTab, FPane ? FPane->currentIndex() : FPaneTab);
    settings->setValue(SettingKey::PaneShown, !FPaneSlot->isHidden());
}

void THelpWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The pane's width as the user left it, where it leaves the page readable.
    if (const auto pane = std::exchange(FLeftPaneWidth, std::nullopt)) {
        const int whole = FSplitter->width();
        const int width = *pane <= whole - ReadableFrame.Width ? *pane : FirstPaneWidth;
        FSplitter->setSizes({width, whole - width});
    }
}

TFindBar* THelpWindow::FindBar() { return &PageView().FindBar(); }

TNavigationPane* THelpWindow::Pane()
{
    if (FPane)
        return FPane;
    FPane = new TNavigationPane(
        Navigation(),
        [this](const QString& address, const QStringList& highlights) { OpenChosen(address, highlights); }, nullptr);
    FPane->setCurrentIndex(FPaneTab < FPane->count() ? FPaneTab : 0);
    // The pane takes its place's width and visibility.
    delete FSplitter->replaceWidget(0, FPane);
    FPaneSlot = FPane;
    if (const QUrl source = Browser()->source(); source.isValid())
        FPane->Contents()->Follow(PaneAddress(source), source.fragment());
    ContentsOrder();
    UpdatePageActions(Browser()->source());
    return FPane;
}

void THelpWindow::ShowTab(TPaneTab tab)
{
    TNavigationPane* pane = Pane();
    FActions.Pane->setChecked(true);
    QWidget* keys = nullptr;
    switch (tab) {
    case TPaneTab::Contents:
        pane->setCurrentWidget(pane->Contents());
        keys = pane->Contents();
        break;
    case TPaneTab::Index:
        pane->setCurrentWidget(pane->Index());
        keys = pane->Index()->Filter();
        break;
    case TPaneTab::Search:
        pane->setCurrentWidget(pane->Search());
        keys = pane->Search()->Query();
        break;
    }
    // A file without an index or a search index has nothing to type in.
    if (!keys->isEnabled())
        keys = pane->tabBar();
    keys->setFocus(Qt::ShortcutFocusReason);
    if (auto* field = qobject_cast<QLineEdit*>(keys))
        field->selectAll();  // typing replaces what was looked for last
}

void THelpWindow::SyncWithContents()
{
    ShowTab(TPaneTab::Contents);
    const QUrl source = Browser()->source();
    FPane->Contents()->Follow(PaneAddress(source), source.fragment());
    if (!FPane->Contents()->currentItem())
        statusBar()->showMessage(tr("The contents does not list this page"), StatusMessageTime);
}

void THelpWindow::TurnToContents()
{
    if (FPane)
        FPane->setCurrentWidget(FPane->Contents());
    else
        FPaneTab = static_cast<int>(TPaneTab::Contents);
}

bool THelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !FPane && watched == Browser()->viewport())
        QTimer::singleShot(0, this, [this] { Pane(); });
    if (OpensLinkApart(watched, event))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void THelpWindow::closeEvent(QCloseEvent* event)
{
    SaveState();
    SaveOpenPages();
    QMainWindow::closeEvent(event);
}

}  // namespace Brivex
