/*
 * Builds the three tabs over one navigation object and gives them one way to open a page. The
 * search tab keeps using that object after construction, so it must outlive the pane.
 */
#include "NavigationPane.hpp"

#include <QLineEdit>
#include <QTabBar>

namespace Brivex {

TNavigationPane::TNavigationPane(const IHelpNavigation& navigation, TSearchTab::TOpen open, QWidget* parent)
    : QTabWidget(parent)
{
    // Contents and index entries have no search words, so they open with nothing to mark.
    auto openPlain = [open](const QString& address) { open(address, {}); };
    FContents = new TContentsTab(navigation.Contents(), openPlain, this);
    FIndex = new TIndexTab(navigation.Index(), openPlain, this);
    FSearch = new TSearchTab(navigation, open, this);
    addTab(FContents, tr("Contents"));
    addTab(FIndex, tr("Index"));
    addTab(FSearch, tr("Search"));
    setDocumentMode(true);
    setAccessibleName(tr("Contents, index and search"));
    // A larger desktop font makes the tabs wider, never cut.
    tabBar()->setExpanding(false);
    tabBar()->setElideMode(Qt::ElideNone);
    tabBar()->setUsesScrollButtons(false);
    // Measured after the tabs are added: with neither scroll buttons nor shortened labels, the
    // pane itself must be wide enough for all of them.
    setMinimumWidth(tabBar()->sizeHint().width());
    // Typing goes where the user looks.
    connect(this, &QTabWidget::currentChanged, this, [this](int tab) {
        // The contents tab has no line to type in, so the focus is left as it is there.
        if (tab == indexOf(FIndex))
            FIndex->Filter()->setFocus(Qt::OtherFocusReason);
        else if (tab == indexOf(FSearch))
            FSearch->Query()->setFocus(Qt::OtherFocusReason);
    });
}

}  // namespace Brivex
