/*
 * Builds one page's column of widgets: the notice line on top, the page below it and, once asked
 * for, the find bar at the bottom. The constructor has the caller's `make` create the browser and
 * its resources first, since the notice line, highlights, zoom and height keeper are all built on
 * that browser. Notices from the resources and from the height keeper reach the notice line
 * through queued calls.
 */
#include "PageView.hpp"

#include "FindBar.hpp"
#include "NoticeLine.hpp"
#include "PageHeight.hpp"
#include "PageZoom.hpp"

#include <QTextBrowser>
#include <QVBoxLayout>

namespace Brivex {

TPageView::TPageView(const TPageMaker& make, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Pictures load while the page is laid out: the notice waits for that to end.
    const auto notice = [this](const QString& text) {
        // FNotice is not set yet while `make` runs; the queued call reads it only later, from the
        // event loop.
        QMetaObject::invokeMethod(
            this, [this, text] { FNotice->Show(text); }, Qt::QueuedConnection);
    };
    std::tie(FPage, FResources) = make(this, notice);
    FPage->setObjectName("page");
    FPage->setAccessibleName(tr("Page"));
    FPage->setOpenLinks(false);
    FPage->setContextMenuPolicy(Qt::CustomContextMenu);
    FNotice = new TNoticeLine(*FPage, this);
    FHighlights = std::make_unique<TPageHighlights>(*FPage);
    // Taken before the zoom gets hold of the page, so it is the font the page was made with.
    FDesktopFont = FPage->font();
    FZoom = new TPageZoom(*FPage);
    // Told once the page is shown, whose showing hides the notice line.
    FHeight = new TPageHeight(*FPage);
    connect(
        FHeight, &TPageHeight::ShortenedChanged, this,
        [this](bool shortened) {
            if (shortened)
                FNotice->Show(tr("This page is too long to be shown whole at this text size and width: it ends "
                                 "early. Make the text smaller or the window wider to see more of it."));
        },
        Qt::QueuedConnection);
    layout->addWidget(FNotice);
    layout->addWidget(FPage);
    setFocusProxy(FPage);
}

TPageView::~TPageView() = default;

TFindBar& TPageView::FindBar()
{
    if (!FFindBar) {
        FFindBar = new TFindBar(*FPage, *FHighlights, this);
        layout()->addWidget(FFindBar);
    }
    return *FFindBar;
}

}  // namespace Brivex
