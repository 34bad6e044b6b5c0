// The window that shows one help file: a page view with back, forward and
// contents, a notice line for requests it could not follow, and placement.
// Beside the page, the navigation pane; under it, the find bar.
#pragma once

#include "HelpNavigation.hpp"
#include "PageHighlights.hpp"
#include "ViewerRequest.hpp"
#include "WindowPlacer.hpp"

#include <QMainWindow>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Varnel::HelpFile {
class THelpFile;
}

class QToolBar;
class QSplitter;
class QTextBrowser;

namespace Brivex {

class TFindBar;
class TNavigationPane;
class TPageResources;
class TPageZoom;
class TNoticeLine;

class THelpWindow : public QMainWindow {
public:
    // Opens the help file (a path in the system's bytes), the window's only
    // reader of it; raises EHelpFileError when the file cannot be shown. The
    // navigation data is the file's own unless given.
    explicit THelpWindow(const std::string& helpFile, std::unique_ptr<IHelpNavigation> navigation = {});
    ~THelpWindow() override;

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
    // system puts it the first time.
    void ShowWhereLeft();

    QTextBrowser* Browser() const { return FBrowser; }
    QString Notice() const;
    // The side pane, built now if it is not yet: a window builds it once its
    // first page is on the screen, since a large file's contents and index
    // take longer to read than the page.
    TNavigationPane* Pane();
    // The find bar, made on first use.
    TFindBar* FindBar();
    TPageZoom& Zoom() const { return *FZoom; }
    const TPageHighlights& Highlights() const { return *FHighlights; }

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

    void AddReadingTools(QToolBar& tools);
    void PageShown(const QUrl& source);
    void RestoreState();
    void SaveState() const;

    QString FileTitle() const;
    bool Holds(const QString& entry) const;
    void Open(const QString& page, const QString& place);
    void ShowStartPageWithNotice(const QString& notice);
    void FollowLink(const QUrl& link);

    std::unique_ptr<Varnel::HelpFile::THelpFile> FFile;
    std::unique_ptr<IHelpNavigation> FNavigation;
    QTextBrowser* FBrowser;
    TPageResources* FResources;  // the browser's
    TNoticeLine* FNotice;
    TWindowPlacer FPlacer;
    QSplitter* FSplitter;
    QWidget* FPaneSlot;  // the pane, or where it will be
    TNavigationPane* FPane = nullptr;
    int FPaneTab = 0;
    // What the user left, until the window is first shown.
    std::optional<TPlacement> FLeftFrame;
    bool FLeftMaximized = false;
    std::optional<int> FLeftPaneWidth;
    TFindBar* FFindBar = nullptr;
    std::unique_ptr<TPageHighlights> FHighlights;
    TPageZoom* FZoom;
    QStringList FPendingHighlights;
};

}  // namespace Brivex
