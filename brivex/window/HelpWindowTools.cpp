// The help window's reading tools and the state it keeps for the user: the
// navigation pane kept in step with the page, find, zoom, print, copy, the
// keys, the title, and the pane and window as the user left them.
#include "ArchiveNavigation.hpp"
#include "FindBar.hpp"
#include "HelpWindow.hpp"
#include "NavigationPane.hpp"
#include "NoticeLine.hpp"
#include "PagePrinting.hpp"
#include "PageZoom.hpp"
#include "Varnel.HelpFile.hpp"
#include "ViewerSettings.hpp"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <utility>

namespace Brivex {

namespace {

QTextCharFormat SearchWordFormat()
{
    QTextCharFormat format;
    format.setBackground(QColor(0xb8, 0xe0, 0xff));
    format.setForeground(Qt::black);
    return format;
}

// The platform's standard keys beside ours; one key twice on an action would
// make it ambiguous, and an ambiguous shortcut does nothing.
QList<QKeySequence> Keys(std::initializer_list<QKeySequence> ours, QKeySequence::StandardKey standard)
{
    QList<QKeySequence> keys(ours);
    for (const QKeySequence& key : QKeySequence::keyBindings(standard))
        if (!keys.contains(key))
            keys.append(key);
    return keys;
}

}  // namespace

void THelpWindow::AddReadingTools(QToolBar& tools)
{
    QAction* pane = tools.addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                    tr("Contents, index and search"));
    pane->setCheckable(true);
    pane->setChecked(true);
    pane->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(pane, &QAction::toggled, this, [this](bool shown) { FPaneSlot->setVisible(shown); });
    pane->setObjectName("paneToggle");

    QAction* print = tools.addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), tr("Print"), this,
                                     [this] { PrintWithDialog(*FBrowser->document(), this); });
    print->setShortcut(QKeySequence::Print);
    tools.addAction(tr("Export as PDF"), this, [this] {
        try {
            ExportWithDialog(*FBrowser->document(),
                             FBrowser->documentTitle().isEmpty() ? FileTitle() : FBrowser->documentTitle(), this);
        } catch (const EPrintError& e) {
            QMessageBox::warning(this, windowTitle(), QString::fromStdString(e.what()));
        }
    });

    const auto add = [this](const QString& text, QList<QKeySequence> keys, auto slot) {
        auto* action = new QAction(text, this);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    add(tr("Find in page"), Keys({Qt::CTRL | Qt::Key_F}, QKeySequence::Find), [this] { FindBar()->Open(); });
    add(tr("Find next"), Keys({Qt::Key_F3}, QKeySequence::FindNext), [this] { FindBar()->FindNext(); });
    add(tr("Find previous"), Keys({Qt::SHIFT | Qt::Key_F3}, QKeySequence::FindPrevious),
        [this] { FindBar()->FindPrevious(); });
    add(tr("Zoom in"), Keys({Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal}, QKeySequence::ZoomIn),
        [this] { FZoom->In(); });
    add(tr("Zoom out"), Keys({Qt::CTRL | Qt::Key_Minus}, QKeySequence::ZoomOut), [this] { FZoom->Out(); });
    add(tr("Normal size"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { FZoom->Reset(); });
    // Fields that take Ctrl+C themselves get it first; anywhere else it copies from the page.
    add(tr("Copy"), Keys({Qt::CTRL | Qt::Key_C}, QKeySequence::Copy), [this] { FBrowser->copy(); });
    add(tr("Close"), {QKeySequence(Qt::CTRL | Qt::Key_W)}, [this] { close(); });
}

void THelpWindow::OpenChosen(const QString& address, const QStringList& highlights)
{
    try {
        FPendingHighlights = highlights;
        ShowAddress(address);
    } catch (const Varnel::HelpFile::EHelpFileError& e) {
        FNotice->Show(QString::fromStdString(e.what()));
    }
    FPendingHighlights.clear();
}

void THelpWindow::PageShown(const QUrl& source)
{
    // A notice is about the request that led here, not about the page the user goes to next.
    FNotice->hide();
    if (FPendingHighlights.isEmpty())
        FHighlights->Set(THighlightKind::Search, {});
    else {
        QList<QTextEdit::ExtraSelection> marks;
        for (const QString& words : FPendingHighlights)
            marks += MarkAll(*FBrowser->document(), words, {}, SearchWordFormat());
        FHighlights->Set(THighlightKind::Search, marks);
    }
    if (FFindBar)
        FFindBar->PageChanged();
    if (FPane)
        FPane->Contents()->Follow(source.path().mid(1), source.fragment());
    const QString page = FBrowser->documentTitle().trimmed();
    const QString file = FileTitle();
    setWindowTitle(page.isEmpty() || page == file ? file : page + " - " + file);
}

void THelpWindow::ExportPdf(const QString& path) const { Brivex::ExportPdf(*FBrowser->document(), path); }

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
    if (auto* toggle = findChild<QAction*>("paneToggle"))
        toggle->setChecked(shown);
    FPaneSlot->setVisible(shown);
}

void THelpWindow::SaveState() const
{
    const auto settings = UserSettings();
    // A maximized window keeps the frame it had before, to return to.
    if (const auto frame = FPlacer.Frame(); frame && !isMaximized() && !isFullScreen())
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

TFindBar* THelpWindow::FindBar()
{
    if (!FFindBar) {
        // Under the page, below the notice and the view.
        QWidget* column = FBrowser->parentWidget();
        FFindBar = new TFindBar(*FBrowser, *FHighlights, column);
        column->layout()->addWidget(FFindBar);
    }
    return FFindBar;
}

TNavigationPane* THelpWindow::Pane()
{
    if (FPane)
        return FPane;
    if (!FNavigation)
        FNavigation = NavigationOf(*FFile);
    FPane = new TNavigationPane(
        *FNavigation,
        [this](const QString& address, const QStringList& highlights) { OpenChosen(address, highlights); }, nullptr);
    FPane->setCurrentIndex(FPaneTab < FPane->count() ? FPaneTab : 0);
    // The pane takes its place's width and visibility.
    delete FSplitter->replaceWidget(0, FPane);
    FPaneSlot = FPane;
    if (const QUrl source = FBrowser->source(); source.isValid())
        FPane->Contents()->Follow(source.path().mid(1), source.fragment());
    return FPane;
}

bool THelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FBrowser->viewport() && event->type() == QEvent::Paint && !FPane) {
        FBrowser->viewport()->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { Pane(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

void THelpWindow::closeEvent(QCloseEvent* event)
{
    SaveState();
    QMainWindow::closeEvent(event);
}

}  // namespace Brivex
