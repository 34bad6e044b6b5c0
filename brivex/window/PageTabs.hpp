// The pages open in a help window, one tab each over the page area. The tab
// bar shows only while more than one page is open, so that a window with one
// page looks as it always did; each tab says its page's title, and its close
// button which page it closes. A middle click on a tab closes it too. The last page is never closed here: the
// window decides what closing it means.
#pragma once

#include <QList>
#include <QTabWidget>

namespace Brivex {

class TPageView;

class TPageTabs : public QTabWidget {
    Q_OBJECT

public:
    explicit TPageTabs(QWidget* parent);

    TPageView& Current() const;
    QList<TPageView*> Views() const;
    // Puts `view` at `at` (past the last one for -1), named `title` until its
    // page says its own.
    void Add(TPageView* view, int at, const QString& title);
    // Names the tab of `view` after the page it shows now.
    void ShowTitle(TPageView& view, const QString& title);
    // The next or previous tab, round from either end.
    void TurnBy(int steps);
    // Closes the tab at `at` unless it is the only one; false then.
    bool CloseAt(int at);

    // As small as the pages allow and the bar, where it shows: pages are
    // drawn without a frame, and room for one would widen the window.
    QSize minimumSizeHint() const override;

    // Titles as long as a sentence are cut in the tab, whole in its tip.
    static constexpr int LongestTitle = 32;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NameCloseButton(int at);
};

}  // namespace Brivex
