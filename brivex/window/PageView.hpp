// One page open in the help window: the line that says what could not be done
// for it, the page itself, and the find bar under it once asked for. Each
// keeps its own history, zoom, marks and find, so that a page read in one tab
// is left as it was while the reader looks at another.
#pragma once

#include "PageHighlights.hpp"

#include <QFont>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QTextBrowser;

namespace Brivex {

class TFindBar;
class TNoticeLine;
class TPageHeight;
class TPageResources;
class TPageZoom;

class TPageView : public QWidget {
    Q_OBJECT

public:
    // Makes the page with `parent`, reading what it shows through the
    // resources it gives back; `notice` tells the reader what a page lost.
    using TPageMaker = std::function<std::pair<QTextBrowser*, TPageResources*>(
        QWidget* parent, std::function<void(const QString&)> notice)>;

    TPageView(const TPageMaker& make, QWidget* parent);
    ~TPageView() override;

    QTextBrowser& Page() const { return *FPage; }
    TPageResources& Resources() const { return *FResources; }
    TNoticeLine& Notice() const { return *FNotice; }
    TPageHighlights& Highlights() const { return *FHighlights; }
    TPageZoom& Zoom() const { return *FZoom; }
    // How much of the page is laid out and shown.
    const TPageHeight& Height() const { return *FHeight; }
    // The page's font as the desktop gives it, before zoom and preferences.
    const QFont& DesktopFont() const { return FDesktopFont; }
    // Made on first use, under the page.
    TFindBar& FindBar();
    TFindBar* FindBarIfMade() const { return FFindBar; }

    // An address this view shows once the reader turns to it: a page kept
    // from the last time is read only when it is looked at.
    void Await(const QString& address) { FAwaited = address; }
    const std::optional<QString>& Awaited() const { return FAwaited; }
    std::optional<QString> TakeAwaited() { return std::exchange(FAwaited, std::nullopt); }

private:
    QTextBrowser* FPage;
    TPageResources* FResources;  // the page's
    TNoticeLine* FNotice;
    std::unique_ptr<TPageHighlights> FHighlights;
    TPageZoom* FZoom;
    TPageHeight* FHeight;
    QFont FDesktopFont;
    TFindBar* FFindBar = nullptr;
    std::optional<QString> FAwaited;
};

}  // namespace Brivex
