/*
 * Builds the three tabs over one navigation source and passes opened addresses on to the caller's
 * function. Contents and index have no words to mark, so their callback adds an empty highlight
 * list, while search supplies its own. The live pane and NarrowestWidth share the titles and the
 * tab settings.
 */
#include "NavigationPane.hpp"

#include <QLineEdit>
#include <QTabBar>

namespace Brivex {

namespace {

// The order must match the addTab calls, which pick titles by position.
QStringList TabTitles()
{
    return {TNavigationPane::tr("Contents"), TNavigationPane::tr("Index"), TNavigationPane::tr("Search")};
}

// A larger desktop font makes the tabs wider, never cut.
void KeepTabsWhole(QTabBar& tabs)
{
    tabs.setDocumentMode(true);
    tabs.setExpanding(false);
    tabs.setElideMode(Qt::ElideNone);
    tabs.setUsesScrollButtons(false);
}

}  // namespace

TNavigationPane::TNavigationPane(const IHelpNavigation& navigation, TSearchTab::TOpen open, QWidget* parent)
    : QTabWidget(parent)
{
    auto openPlain = [open](const QString& address) { open(address, {}); };
    FContents = new TContentsTab(navigation.Contents(), openPlain, this);
    FIndex = new TIndexTab(navigation.Index(), openPlain, this);
    FSearch = new TSearchTab(navigation, open, this);
    const QStringList titles = TabTitles();
    addTab(FContents, titles[0]);
    addTab(FIndex, titles[1]);
    addTab(FSearch, titles[2]);
    setDocumentMode(true);
    setAccessibleName(tr("Contents, index and search"));
    KeepTabsWhole(*tabBar());
    setMinimumWidth(tabBar()->sizeHint().width());
    // Typing goes where the user looks.
    connect(this, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == indexOf(FIndex))
            FIndex->Filter()->setFocus(Qt::OtherFocusReason);
        else if (tab == indexOf(FSearch))
            FSearch->Query()->setFocus(Qt::OtherFocusReason);
    });
}

// Measures a throwaway tab bar, so no pane is needed; a change to the real tabs' look belongs in
// KeepTabsWhole, or the two widths drift apart.
int TNavigationPane::NarrowestWidth()
{
    QTabBar tabs;
    KeepTabsWhole(tabs);
    for (const QString& title : TabTitles())
        tabs.addTab(title);
    return tabs.sizeHint().width();
}

}  // namespace Brivex
