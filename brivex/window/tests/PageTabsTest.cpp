// Several pages open in one help window: links opened apart, the tab keys,
// each tab keeping its own history, zoom and find while the window follows
// the one in front, requests shown in front, and the pages kept for the next
// start when the reader asks for that.
#include "PageTabs.hpp"
#include "ContentsTab.hpp"
#include "FindBar.hpp"
#include "NavigationPane.hpp"
#include "OpenPages.hpp"
#include "PageView.hpp"
#include "PageZoom.hpp"
#include "Preferences.hpp"
#include "WindowTestSupport.hpp"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBrowser>

namespace Brivex {

using namespace Testing;

// Drives a help window by keys, mouse and direct calls, and checks which pages its tabs hold,
// which one is in front, and that title, contents selection, zoom, find bar, history and notice
// follow it. The three-page help file is built once and shared, while the user settings are
// cleared before every test and data row, because preferences and kept pages outlive a window. The
// last two tests depend on those settings: one closes a window and opens another to see its pages
// return, the other writes too many and damaged entries before a window reads them.
class PageTabsTest : public QObject {
    Q_OBJECT

private:
    TWindowFixture FFixture;
    std::string FHelp;

    // The middle of the link "Onward" on the page in front, in the page's viewport.
    static QPoint LinkOnPage(const THelpWindow& window)
    {
        QTextBrowser* page = window.Browser();
        QTextCursor at = page->document()->find("Onward");
        // Position 2 lies between the "n" and the "w" of "Onward", well inside the link, so the
        // click cannot miss at its edge. cursorRect() is relative to the viewport, which is where
        // the clicks are sent.
        at.setPosition(at.selectionStart() + 2);
        return page->cursorRect(at).center();
    }

    // Lists the paths in tab order without their leading slash: "/page.html#end" gives
    // "page.html", so fragments need a check of their own. A tab whose page has not been read yet
    // gives an empty string.
    static QStringList PagesOf(const THelpWindow& window)
    {
        QStringList pages;
        for (const TPageView* view : window.Tabs().Views())
            pages.append(view->Page().source().path().mid(1));
        return pages;
    }

    // Gives an empty string when nothing is selected, so callers can keep asking while the
    // selection catches up with the tab.
    static QString ContentsSelection(THelpWindow& window)
    {
        const QTreeWidgetItem* item = window.Pane()->Contents()->currentItem();
        return item ? item->text(0) : QString();
    }

private slots:
    void initTestCase()
    {
        // The order of the contents matters: Third is last, so it has no next page, while Second
        // has one. "Alpha alpha" gives the find test two matches that differ in case, and the
        // anchor "end" gives the link a fragment to check.
        FHelp = FFixture.HelpFile(
            {
                {"index.html", Page("Start", "<h1>Welcome</h1><p><a href=\"page.html#end\">Onward</a></p>")},
                {"page.html", Page("Second", "<h1>Second</h1><p>Alpha alpha</p><p><a name=\"end\">end</a></p>")},
                {"third.html", Page("Third", "<h1>Third</h1>")},
            },
            "test.varnel",
            R"({"version": 2, "title": "Test Help", "start": "index.html", "contents": [
                {"title": "Start", "page": "index.html"}, {"title": "Second", "page": "page.html"},
                {"title": "Third", "page": "third.html"}]})");
    }
    // A ReopenPages setting left by one test would change how many tabs the next window starts
    // with.
    void init() { TWindowFixture::ForgetUserSettings(); }

    void aLinkOpensInATabOfItsOwn_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("pages");
        // Only the plain click replaces the page in its own tab; the other ways leave index.html
        // where it was and add page.html after it.
        QTest::newRow("plain click") << "left" << QStringList{"page.html"};
        QTest::newRow("middle click") << "middle" << QStringList{"index.html", "page.html"};
        QTest::newRow("Ctrl+click") << "ctrl" << QStringList{"index.html", "page.html"};
        QTest::newRow("page menu") << "menu" << QStringList{"index.html", "page.html"};
        QTest::newRow("Ctrl+Enter") << "enter" << QStringList{"index.html", "page.html"};
    }
    void aLinkOpensInATabOfItsOwn()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, pages);
        auto window = FFixture.Window(FHelp);
        QVERIFY(window->Tabs().tabBar()->isHidden());  // one page: no bar
        const QPoint link = LinkOnPage(*window);
        QWidget* viewport = window->Browser()->viewport();
        if (how == "left")
            QTest::mouseClick(viewport, Qt::LeftButton, {}, link);
        else if (how == "middle")
            QTest::mouseClick(viewport, Qt::MiddleButton, {}, link);
        else if (how == "ctrl")
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, link);
        else if (how == "enter") {
            // Tab goes to the link, as a reader without a mouse gets there.
            window->Browser()->setFocus();
            // QTextBrowser selects the text of the link that Tab reaches, so the selection checked
            // next proves that Ctrl+Enter has a link to act on.
            QTest::keyClick(window->Browser(), Qt::Key_Tab);
            QVERIFY(window->Browser()->textCursor().hasSelection());
            QTest::keyClick(window->Browser(), Qt::Key_Return, Qt::ControlModifier);
        } else
            window->PageMenu(link)->findChild<QAction*>("openLinkInNewTab")->trigger();
        QTRY_COMPARE(PagesOf(*window), pages);
        // The page just opened is in front: index 1 of two after a new tab, index 0 of one after a
        // plain click.
        QCOMPARE(window->Tabs().currentIndex(), pages.size() - 1);
        QCOMPARE(window->Browser()->source().fragment(), "end");
        QCOMPARE(window->Tabs().tabBar()->isVisible(), pages.size() > 1);
        // A new tab starts its own history; the tab it came from keeps its place.
        QCOMPARE(window->Actions().Back->isEnabled(), pages.size() == 1);
        QCOMPARE(window->windowTitle(), "Second - Test Help");
    }

    void theTabKeys()
    {
        auto window = FFixture.Window(FHelp);
        // Ctrl+T repeats the page in front and ShowAddress then turns the copy to another page, so
        // the tab before it keeps its own. Doing this twice gives three different pages.
        QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
        window->ShowAddress("page.html");
        QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
        window->ShowAddress("third.html");
        // Ctrl+T opens the page in front again, next to it.
        QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(PagesOf(*window), QStringList({"index.html", "page.html", "third.html", "third.html"}));
        QCOMPARE(window->Tabs().currentIndex(), 3);

        struct TStep {
            Qt::Key Key;
            Qt::KeyboardModifiers Modifiers;
            int Current;
        };
        // Each step starts where the one before ended, so their order matters. From index 3 of
        // four tabs, the keys lead to 0, 1, 0, 3, 2, 3 and 0 again.
        const TStep steps[] = {
            {Qt::Key_Tab, Qt::ControlModifier, 0},  // round from the last
            {Qt::Key_Tab, Qt::ControlModifier, 1},
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3},  // round from the first
            {Qt::Key_PageUp, Qt::ControlModifier, 2},
            {Qt::Key_PageDown, Qt::ControlModifier, 3},
            {Qt::Key_PageDown, Qt::ControlModifier, 0},
        };
        for (const TStep& step : steps) {
            QTest::keyClick(window.get(), step.Key, step.Modifiers);
            QCOMPARE(window->Tabs().currentIndex(), step.Current);
            // The page just turned to must have the focus, or the reader's next keys would not
            // scroll it.
            QVERIFY(window->Browser()->hasFocus());
        }

        // Ctrl+W closes the tab in front, the close button and a middle
        // click any tab; the last page closes with the window.
        QTest::keyClick(window.get(), Qt::Key_W, Qt::ControlModifier);
        // The last step left index 0 in front, so Ctrl+W has closed index.html and page.html has
        // taken its place.
        QCOMPARE(PagesOf(*window), QStringList({"page.html", "third.html", "third.html"}));
        QCOMPARE(window->windowTitle(), "Second - Test Help");
        // Index 2 is the second third.html, while index 0 is in front, so this closes a tab in the
        // background. The button's accessible name must say which page it closes.
        auto* close = qobject_cast<QAbstractButton*>(window->Tabs().tabBar()->tabButton(2, QTabBar::RightSide));
        QVERIFY(close);
        QCOMPARE(close->accessibleName(), "Close Third");
        close->click();
        QCOMPARE(PagesOf(*window), QStringList({"page.html", "third.html"}));
        // A middle click on a tab closes it, as in a browser.
        QTest::mouseClick(window->Tabs().tabBar(), Qt::MiddleButton, {}, window->Tabs().tabBar()->tabRect(1).center());
        QCOMPARE(PagesOf(*window), QStringList({"page.html"}));
        // The new tab comes to the front, so the Ctrl+W that follows closes it and leaves
        // page.html.
        window->OpenInNewTab("third.html");
        QTest::keyClick(window.get(), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(PagesOf(*window), QStringList({"page.html"}));
        QTRY_VERIFY(window->Tabs().tabBar()->isHidden());
        // Going from two tabs to one must leave the window open; only the next Ctrl+W, with a
        // single page left, closes the window itself.
        QVERIFY(window->isVisible());
        QTest::keyClick(window.get(), Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!window->isVisible());
    }

    void eachTabKeepsItsOwnReadingAndTheWindowFollowsTheOneInFront()
    {
        auto window = FFixture.Window(FHelp);
        window->ShowAddress("page.html");
        // One step up takes this tab to level 1, which the label shows as 110%.
        QTest::keyClick(window.get(), Qt::Key_Plus, Qt::ControlModifier);
        TFindBar* first = window->FindBar();
        first->Open();
        QTest::keyClicks(first->Field(), "alpha");
        // Both "Alpha" and "alpha" count, so the search ignores case. The count may come a little
        // after the typing, hence the wait.
        QTRY_COMPARE(first->MatchCount(), 2);

        window->OpenInNewTab("third.html");
        QCOMPARE(window->windowTitle(), "Third - Test Help");
        QTRY_COMPARE(ContentsSelection(*window), "Third");
        QVERIFY(!window->Actions().Back->isEnabled());
        QVERIFY(!first->isVisible());
        // Each of the two tabs has its own find bar, and the window hands out the one in front;
        // the new tab's bar starts closed.
        QVERIFY(window->FindBar() != first);
        QVERIFY(!window->FindBar()->isVisible());
        // A new tab starts at the level last chosen, and changes only its own.
        QCOMPARE(window->Zoom().Level(), 1);
        QTest::keyClick(window.get(), Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(window.get(), Qt::Key_Minus, Qt::ControlModifier);
        // Two steps down from level 1 give level -1, shown as 90%. The first tab must still be at
        // 110% when it is turned to again.
        QCOMPARE(window->ZoomLabel()->text(), "Zoom 90%");
        QTest::keyClick(window.get(), Qt::Key_PageDown, Qt::AltModifier);  // next page: none after Third
        QCOMPARE(TWindowFixture::PageOf(*window), "third.html");

        // From index 1 of two tabs, Ctrl+Tab goes round to index 0.
        QTest::keyClick(window.get(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(window->windowTitle(), "Second - Test Help");
        QTRY_COMPARE(ContentsSelection(*window), "Second");
        QVERIFY(window->Actions().Back->isEnabled());
        QVERIFY(window->Actions().NextPage->isEnabled());
        QCOMPARE(window->Zoom().Level(), 1);
        QCOMPARE(window->ZoomLabel()->text(), "Zoom 110%");
        // The very same bar comes back, still open and with its two matches, so turning away did
        // not end the search.
        QCOMPARE(window->FindBar(), first);
        QVERIFY(first->isVisible());
        QCOMPARE(first->MatchCount(), 2);
        // Back goes through this tab's own history.
        QTest::keyClick(window.get(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(TWindowFixture::PageOf(*window), "index.html");
        QCOMPARE(PagesOf(*window), QStringList({"index.html", "third.html"}));
    }

    void aRequestShowsItsPageInTheTabInFront()
    {
        auto window = FFixture.Window(FHelp);
        window->OpenInNewTab("third.html");
        // With the first tab in front, the request must replace index.html there and leave
        // third.html alone.
        window->Tabs().setCurrentIndex(0);
        window->ShowAddress("page.html");
        QCOMPARE(PagesOf(*window), QStringList({"page.html", "third.html"}));
        window->ShowContext(12345);  // not in the file: the notice goes with the tab in front
        // An unknown context leads to the start page, so index.html takes the place of page.html
        // in the front tab only.
        QCOMPARE(PagesOf(*window), QStringList({"index.html", "third.html"}));
        QVERIFY(!window->Notice().isEmpty());
        window->Tabs().setCurrentIndex(1);
        // The notice belongs to the tab that got the request, so turning to the other one hides it
        // and needs no navigation.
        QVERIFY(window->Notice().isEmpty());
    }

    void aPdfIsOfThePageInFront()
    {
        auto window = FFixture.Window(FHelp);
        window->OpenInNewTab("third.html");
        // Leaves three pages open with page.html in front, so an export that took another tab's
        // page would carry the title Start or Third.
        window->Tabs().setCurrentIndex(0);
        window->OpenInNewTab("page.html");
        QTemporaryDir folder;
        const QString path = folder.filePath("page.pdf");
        window->ExportPdf(path);
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        const auto titled = [&](const QByteArray& text) {
            // Each ASCII character is written as a zero byte and then itself, so "S" becomes 00
            // 53.
            QByteArray title("/Title (\xFE\xFF");  // UTF-16 with its byte order mark
            for (const char c : text)
                title.append('\0').append(c);
            // The closing bracket makes this match the whole title, not just its beginning.
            return bytes.contains(title + ")");
        };
        QVERIFY(titled("Second"));
        QVERIFY(bytes.size() > 500);
    }

    void thePagesLeftOpenComeBackWhenAsked_data()
    {
        QTest::addColumn<bool>("reopen");
        QTest::addColumn<QStringList>("pages");
        // The first window holds index.html, page.html and third.html when it closes. The next one
        // is asked for index.html, so that page comes last and in front, with the other two before
        // it in their old order.
        QTest::newRow("asked") << true << QStringList{"page.html", "third.html", "index.html"};
        QTest::newRow("by default") << false << QStringList{"index.html"};
    }
    void thePagesLeftOpenComeBackWhenAsked()
    {
        QFETCH(bool, reopen);
        QFETCH(QStringList, pages);
        TPreferences preferences;
        preferences.ReopenPages = reopen;
        SavePreferences(preferences);
        {
            // The block destroys the first window before the second is made, so the pages can only
            // come back through the settings.
            auto window = FFixture.Window(FHelp);
            window->OpenInNewTab("page.html#end");
            window->OpenInNewTab("third.html");
            window->close();
        }
        auto window = FFixture.Window(FHelp);
        // Three tabs and not four when asked: index.html was among the kept pages and is also the
        // page requested.
        QCOMPARE(window->Tabs().count(), pages.size());
        // The request's page stays in front, not twice; the others are read
        // when turned to.
        QCOMPARE(window->Tabs().currentIndex(), pages.size() - 1);
        QCOMPARE(TWindowFixture::PageOf(*window), "index.html");
        if (!reopen)
            return;
        // The title is known although the page has not been read, because it is kept along with
        // the address.
        QCOMPARE(window->Tabs().tabText(0), "Second");
        // Still without a source: the page is loaded only when its tab comes to the front.
        QVERIFY(!window->Tabs().Views().front()->Page().source().isValid());
        window->Tabs().setCurrentIndex(0);
        // The fragment was kept too, so the reader returns to the same place in the page.
        QCOMPARE(window->Browser()->source().fragment(), "end");
        QCOMPARE(window->windowTitle(), "Second - Test Help");
        window->Tabs().setCurrentIndex(1);
        // Both kept tabs have been turned to by now; before that, PagesOf would have given empty
        // strings for them.
        QCOMPARE(PagesOf(*window), pages);
    }

    void keptPagesAreReadWithinBounds()
    {
        TPreferences preferences;
        preferences.ReopenPages = true;
        SavePreferences(preferences);
        QList<TBookmark> kept;
        // The entries are all alike, so a result of exactly MaxOpenPages shows that the list is
        // cut to length and repeats are not merged.
        for (int i = 0; i < MaxOpenPages + 20; ++i)
            kept.append(TBookmark{"Page & co", "page.html"});
        // Pages are kept per help file. The identity has to match the one the window works out for
        // the test file, or the damaged entries written below would not reach it.
        KeepOpenPages(HelpFileIdentity("Test Help", {}), kept);
        QCOMPARE(KeptOpenPages(HelpFileIdentity("Test Help", {})).size(), MaxOpenPages);
        // Damaged by hand: an empty address, an address as long as a file,
        // and one naming a page the file does not hold.
        const auto settings = UserSettings();
        const QString group = QString(SettingKey::OpenPages) + "/" +
                              SettingsGroupName(HelpFileIdentity("Test Help", {}));
        // Clears the long array first, so that none of its entries remain beside the three written
        // next.
        settings->remove(group);
        settings->beginWriteArray(group, 3);
        const QStringList addresses{"", QString(100000, 'x'), "gone.html"};
        for (int i = 0; i < addresses.size(); ++i) {
            settings->setArrayIndex(i);
            settings->setValue("address", addresses[i]);
        }
        settings->endArray();
        // Writes the entries out, so that the window finds them even through a settings object of
        // its own.
        settings->sync();

        auto window = FFixture.Window(FHelp);
        // Of the three entries only "gone.html" gets a tab, next to the page requested; the empty
        // address and the one of 100000 characters are dropped.
        QCOMPARE(window->Tabs().count(), 2);
        // No title was written for this entry, so the tab shows its address.
        QCOMPARE(window->Tabs().tabText(0), "gone.html");
        window->Tabs().setCurrentIndex(0);
        // The missing page is noticed only when its tab is turned to: the start page is shown in
        // its place, with a notice naming the address.
        QCOMPARE(TWindowFixture::PageOf(*window), "index.html");
        QVERIFY(window->Notice().contains("gone.html"));
    }
};

}  // namespace Brivex

// Makes these tests a program of their own with a QApplication, which the key and mouse events
// need.
QTEST_MAIN(Brivex::PageTabsTest)
#include "PageTabsTest.moc"
