/*
 * Keeps the open pages as tabs and names, turns and closes them. Add inserts a view and leaves its
 * naming to ShowTitle, which sets the text, the tip and the close button's name together. The
 * close button and a middle click both end in CloseAt, which refuses to remove the last tab. Other
 * methods cast the tab widgets to TPageView unchecked, so nothing else may be put in as a tab.
 */
#include "PageTabs.hpp"

#include "PageView.hpp"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QTabBar>

#include <algorithm>

namespace Brivex {

namespace {

// A title of 40 characters becomes its first 31 and an ellipsis. Ampersands are doubled after the
// cut, so that a pair is never split and the doubling does not count towards the length.
QString TabText(QString title)
{
    title = title.simplified();
    if (title.size() > TPageTabs::LongestTitle)
        title = title.left(TPageTabs::LongestTitle - 1) + QChar(0x2026);
    // An ampersand in a title is shown, not taken for a mnemonic.
    return title.replace('&', "&&");
}

}  // namespace

TPageTabs::TPageTabs(QWidget* parent) : QTabWidget(parent)
{
    setObjectName("pageTabs");
    setDocumentMode(true);
    setTabsClosable(true);
    setMovable(true);
    setTabBarAutoHide(true);
    tabBar()->setAccessibleName(tr("Open pages"));
    tabBar()->setElideMode(Qt::ElideRight);
    // The window's keys move between tabs; the bar itself is reached by the mouse.
    tabBar()->setFocusPolicy(Qt::NoFocus);
    connect(this, &QTabWidget::tabCloseRequested, this, &TPageTabs::CloseAt);
    tabBar()->installEventFilter(this);
}

bool TPageTabs::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tabBar() && event->type() == QEvent::MouseButtonRelease) {
        // When CloseAt refuses, for the only tab or a click beside the tabs (index -1), the bar
        // still gets the event.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::MiddleButton)
            return CloseAt(tabBar()->tabAt(mouse->position().toPoint()));
    }
    return QTabWidget::eventFilter(watched, event);
}

// Needs at least one tab, as the current widget is dereferenced without a check.
TPageView& TPageTabs::Current() const { return *static_cast<TPageView*>(currentWidget()); }

QList<TPageView*> TPageTabs::Views() const
{
    QList<TPageView*> views;
    for (int at = 0; at < count(); ++at)
        views.append(static_cast<TPageView*>(widget(at)));
    return views;
}

void TPageTabs::Add(TPageView* view, int at, const QString& title)
{
    at = insertTab(at, view, QString());
    ShowTitle(*view, title);
}

void TPageTabs::ShowTitle(TPageView& view, const QString& title)
{
    const int at = indexOf(&view);
    if (at < 0)
        return;
    setTabText(at, TabText(title));
    setTabToolTip(at, title.simplified());
    // Comes after the tip is set, because the button's name is read from it.
    NameCloseButton(at);
}

void TPageTabs::NameCloseButton(int at)
{
    // Which side holds the close button depends on the style, so both are tried.
    for (const auto side : {QTabBar::LeftSide, QTabBar::RightSide})
        if (auto* button = qobject_cast<QAbstractButton*>(tabBar()->tabButton(at, side))) {
            button->setAccessibleName(tr("Close %1").arg(tabToolTip(at)));
            button->setToolTip(tr("Close this page's tab"));
        }
}

QSize TPageTabs::minimumSizeHint() const
{
    QSize least;
    for (int at = 0; at < count(); ++at)
        least = least.expandedTo(widget(at)->minimumSizeHint());
    if (!tabBar()->isHidden()) {
        const QSize bar = tabBar()->minimumSizeHint();
        least = QSize(std::max(least.width(), bar.width()), least.height() + bar.height());
    }
    return least;
}

void TPageTabs::TurnBy(int steps)
{
    // Adding count() keeps a step back from going negative: with 3 tabs, from 0 by -1, -1 % 3 is
    // -1, and (-1 + 3) % 3 is 2, the last.
    if (count() > 1)
        setCurrentIndex(((currentIndex() + steps) % count() + count()) % count());
}

bool TPageTabs::CloseAt(int at)
{
    if (count() < 2 || at < 0 || at >= count())
        return false;
    QWidget* view = widget(at);
    // removeTab only takes the page out of the tabs and does not delete it, hence the deleteLater
    // below.
    removeTab(at);
    // Its page may be what sent the request to close it.
    view->deleteLater();
    return true;
}

}  // namespace Brivex
