// Where the help window's commands are found, offscreen with real widgets:
// the menus and their keys, the tool bar, the status bar, the page's context
// menu, the history lists, reading on in contents order, and bookmarks.
#include "ActionIcons.hpp"
#include "Bookmarks.hpp"
#include "BookmarksDialog.hpp"
#include "NavigationPane.hpp"
#include "WindowKey.hpp"
#include "WindowTestSupport.hpp"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace Brivex {

using namespace Testing;

namespace {

// Every action the menu bar reaches, submenus included.
QList<QAction*> MenuActions(const QMenu& menu)
{
    // Walks depth first and keeps menu order. An action that opens a submenu is replaced by that
    // submenu's actions and does not appear itself, so the list holds commands only.
    QList<QAction*> found;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        // aboutToShow is not sent to a nested submenu here, so one that is filled as it opens adds
        // only what it already holds.
        if (action->menu())
            found += MenuActions(*action->menu());
        else
            found.append(action);
    }
    return found;
}

// The actions are the window's own objects, not copies, so callers can compare them by pointer
// with those on the tool bar.
QList<QAction*> MenuBarActions(THelpWindow& window)
{
    QList<QAction*> found;
    // An entry of the bar that opens no menu is passed over.
    for (QAction* top : window.menuBar()->actions())
        if (QMenu* menu = top->menu()) {
            emit menu->aboutToShow();  // menus filled as they open
            found += MenuActions(*menu);
        }
    return found;
}

// Titles are compared without their mnemonic ampersands, so "&File" is found as "File". The result
// is null both when no title matches and when the entry found has no menu.
QMenu* MenuNamed(THelpWindow& window, const QString& title)
{
    for (QAction* top : window.menuBar()->actions())
        if (top->text().remove('&') == title)
            return top->menu();
    return nullptr;
}

// A point inside the first place on the page where `text` is.
QPoint PointOf(QTextBrowser& page, const QString& text)
{
    // The text has to be on the page: nothing here checks that the search found it.
    const QTextCursor found = page.document()->find(text);
    QTextCursor inside = found;
    // One character in, the position is between the "t" and the "o" of "to one". At the very start
    // of the match the point would lie on the link's edge, where it might not count as over the
    // link.
    inside.setPosition(found.selectionStart() + 1);
    // cursorRect answers in viewport coordinates, which is why the tests send their mouse moves to
    // the viewport and not to the browser itself.
    return page.cursorRect(inside).center();
}

}  // namespace

// The help files are written once and shared; a test that needs a window builds its own. What a
// test leaves behind is therefore in the user's settings, and init clears those.
class WindowCommandsTest : public QObject {
    Q_OBJECT

private:
    TWindowFixture FFixture;
    std::string FHelp;
    // A second file under another title, there to show that bookmarks are not shared between
    // files.
    std::string FOtherHelp;

    // Unlike a bare page name, this keeps the place on the page, so that a test can tell
    // "one.html#detail" from "one.html".
    static QString Address(const THelpWindow& window)
    {
        const QUrl source = window.Browser()->source();
        // The path starts with a slash, which mid(1) drops: "/one.html" with the fragment "detail"
        // becomes "one.html#detail".
        return source.path().mid(1) + (source.hasFragment() ? "#" + source.fragment() : QString());
    }

private slots:
    void initTestCase()
    {
        // Contents: a heading without a page, a place on a page listed before, and a page listed twice.
        const std::string manifest = R"({"version": 2, "title": "Test Help", "start": "index.html", "contents": [
            {"title": "Start", "page": "index.html", "children": [
                {"title": "Part one", "page": "one.html"},
                {"title": "On part one", "page": "one.html#detail"},
                {"title": "A heading", "children": [{"title": "Part two", "page": "two.html#top"}]},
                {"title": "Part one again", "page": "one.html"},
                {"title": "Part three", "page": "three.html"}]}]})";
        // The tests depend on these pages: loose.html is in the file but not in the contents,
        // one.html has a named place for the entry "On part one", and the title of three.html
        // holds an ampersand, which menus must double.
        FHelp = FFixture.HelpFile(
            {
                {"style.css", "p { margin: 0; }"},
                {"index.html", Page("Start", "<p>Go <a href=\"one.html\">to one</a> or "
                                             "<a href=\"https://example.invalid/x\">out</a>.</p>")},
                {"one.html", Page("Part one", "<p>One.</p><p><a name=\"detail\">Detail</a></p>")},
                {"two.html", Page("Part two", "<p><a name=\"top\">Two</a>.</p>")},
                {"three.html", Page("Part &amp; three", "<p>Three.</p>")},
                {"loose.html", Page("Not in the contents", "<p>Loose.</p>")},
            },
            "commands.varnel", manifest);
        FOtherHelp = FFixture.HelpFile({{"index.html", Page("Other start", "<p>Other.</p>")}}, "other.varnel",
                                       R"({"title": "Other Help", "start": "index.html"})");
    }
    // Runs before each test function and each data row. Without it, bookmarks kept by one test
    // would upset the counts in the next, as both open the same file.
    void init() { TWindowFixture::ForgetUserSettings(); }

    void everyCommandIsInAMenuAndNoKeyIsTwice()
    {
        auto window = FFixture.Window(FHelp);
        const QList<QAction*> inMenus = MenuBarActions(*window);
        const QStringList menus{"File", "Edit", "View", "Go", "Bookmarks", "Help"};
        for (const QString& title : menus)
            QVERIFY2(MenuNamed(*window, title), qPrintable(title));
        // A key on two actions would make both do nothing.
        QHash<QKeySequence, QString> owners;
        // Keys are gathered over all the menus, so a clash between two of them is found as well,
        // and the message names both actions. An action with several keys enters each of them. One
        // with keys that the menus reach twice would also fail here.
        for (QAction* action : inMenus)
            for (const QKeySequence& key : action->shortcuts()) {
                QVERIFY2(!owners.contains(key),
                         qPrintable(key.toString() + ": " + owners.value(key) + " and " + action->text()));
                owners.insert(key, action->text());
            }
        // The tool bar is a subset of the menus, each tool with an icon that
        // draws something on a desktop without a theme, and a tip naming its key.
        const QToolBar* tools = window->findChild<QToolBar*>("tools");
        // The tool bar is found by its object name, "tools", which the window has to keep.
        QVERIFY(tools);
        int shown = 0;
        for (QAction* action : tools->actions()) {
            if (action->isSeparator())
                continue;
            ++shown;
            QVERIFY2(inMenus.contains(action), qPrintable(action->text()));
            // A missing icon gives an empty image: the loops below then do not run, drawn stays
            // false and the check fails, just as for a fully transparent icon.
            const QImage icon = action->icon().pixmap(QSize(16, 16)).toImage();
            bool drawn = false;
            for (int y = 0; y < icon.height() && !drawn; ++y)
                for (int x = 0; x < icon.width() && !drawn; ++x)
                    drawn = qAlpha(icon.pixel(x, y)) > 0;
            QVERIFY2(drawn, qPrintable(action->text()));
            // Only the first key has to be in the tip, written the way the platform shows it. A
            // tool without a key needs no mention of one.
            if (!action->shortcuts().isEmpty())
                QVERIFY2(action->toolTip().contains(action->shortcuts().front().toString(QKeySequence::NativeText)),
                         qPrintable(action->toolTip()));
        }
        // An empty tool bar would pass the loop above without a single check; this count, which
        // leaves out separators, rules that out.
        QVERIFY(shown >= 10);
    }

    void aToolTakesTheDesktopThemesIconWhereTheThemeHasOne_data()
    {
        QTest::addColumn<bool>("themeHasIt");
        QTest::newRow("the theme has the icon") << true;
        QTest::newRow("the theme lacks it: drawn instead") << false;
    }
    void aToolTakesTheDesktopThemesIconWhereTheThemeHasOne()
    {
        QFETCH(bool, themeHasIt);
        // The smallest theme that Qt will read: one folder of 16 pixel icons and an index that
        // lists it. The folder's name, Desk, is the one given to setThemeName below.
        QTemporaryDir themes;
        QVERIFY(QDir(themes.path()).mkpath("Desk/16x16/actions"));
        QFile index(themes.filePath("Desk/index.theme"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=Desk\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
        // Closed before any lookup, so that the index is on disk when Qt reads it.
        index.close();
        if (themeHasIt) {
            QImage printer(16, 16, QImage::Format_ARGB32);
            printer.fill(Qt::red);
            QVERIFY(printer.save(themes.filePath("Desk/16x16/actions/document-print.png")));
        }
        // The icon theme belongs to the whole process. The old values are captured before they are
        // changed and put back even when a check returns early. Being declared after the temporary
        // folder, the guard runs before that folder is removed.
        const auto restore = qScopeGuard([searchPaths = QIcon::themeSearchPaths(), theme = QIcon::themeName()] {
            QIcon::setThemeName(theme);
            QIcon::setThemeSearchPaths(searchPaths);
        });
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName("Desk");
        // A theme's icon is looked up again when the theme changes: checked while it holds.
        const QIcon icon = ActionIcon(TActionIcon::Print);
        // The name tells where the icon came from: one taken from the theme carries its theme
        // name, a drawn one has none. Both rows must still yield a picture.
        QCOMPARE(icon.name(), themeHasIt ? QString("document-print") : QString());
        QVERIFY(!icon.pixmap(QSize(16, 16)).isNull());
    }

    void keysReachTheCommands_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("shownAfter");
        QTest::newRow("next page") << QKeyCombination(Qt::AltModifier, Qt::Key_PageDown) << "one.html";
        QTest::newRow("next page, where the desktop leaves Ctrl+Alt to the window")
            << QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Right) << "one.html";
        QTest::newRow("start page") << QKeyCombination(Qt::AltModifier, Qt::Key_Home) << "index.html";
    }
    void keysReachTheCommands()
    {
        QFETCH(QKeyCombination, key);
        QFETCH(QString, shownAfter);
        auto window = FFixture.Window(FHelp);
        // The page is checked straight after the key, without waiting, so the command has to have
        // shown it by the time keyClick returns.
        QTest::keyClick(window.get(), key.key(), key.keyboardModifiers());
        QCOMPARE(TWindowFixture::PageOf(*window), shownAfter);
    }

    void altOShowsTheBookmarks()
    {
        auto window = FFixture.Window(FHelp);
        window->BookmarkThisPage();
        QString shown;
        // The dialog is modal, so the key press below does not return until it is closed. The
        // timer is set first and fires inside the dialog's own event loop, where it reads the
        // first entry and dismisses the dialog. If no such dialog opens, shown stays empty and the
        // comparison fails.
        QTimer::singleShot(0, window.get(), [&] {
            if (auto* dialog = qobject_cast<TBookmarksDialog*>(QApplication::activeModalWidget())) {
                shown = dialog->List()->item(0)->text();
                dialog->reject();
            }
        });
        QTest::keyClick(window.get(), Qt::Key_O, Qt::AltModifier);
        QCOMPARE(shown, QString("Start"));
    }

    // Sync shows the contents on the entry of the page shown, whatever the
    // pane showed; a page the contents does not list is said to be so.
    void syncWithContentsFindsThePage()
    {
        auto window = FFixture.Window(FHelp);
        // Starts on the search pane, so that the check below shows Sync bringing the contents
        // forward.
        window->Pane()->setCurrentWidget(window->Pane()->Search());
        window->ShowAddress("one.html#detail");
        // Cleared after the page is shown: the entry found current below was then chosen by Sync,
        // not left over from ShowAddress.
        window->Pane()->Contents()->setCurrentItem(nullptr);
        QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(window->Pane()->currentWidget(), window->Pane()->Contents());
        QVERIFY(window->Pane()->Contents()->currentItem());
        // The contents lists one.html three times; the entry with the same fragment wins over the
        // two for the page as a whole.
        QCOMPARE(window->Pane()->Contents()->currentItem()->text(0), QString("On part one"));
        QVERIFY(window->StatusText().isEmpty());

        window->ShowAddress("loose.html");
        window->Actions().SyncContents->trigger();
        // The entry chosen before is let go and not left standing for a page it does not belong
        // to.
        QVERIFY(!window->Pane()->Contents()->currentItem());
        QVERIFY2(window->StatusText().contains("does not list"), qPrintable(window->StatusText()));
    }

    void nextAndPreviousFollowTheContents()
    {
        auto window = FFixture.Window(FHelp);
        // Each page once, where the contents first lists it; headings without a page skipped.
        const QStringList order{"index.html", "one.html", "two.html#top", "three.html"};
        // Starts at 1 because the window opens on order[0]. The step from one.html goes to
        // two.html#top: "On part one" is a place on a page already listed, and the heading between
        // them has no page.
        for (qsizetype i = 1; i < order.size(); ++i) {
            window->ShowNextPage();
            QCOMPARE(Address(*window), order[i]);
        }
        window->Pane();  // the contents is read: the ends are known
        QVERIFY(!window->Actions().NextPage->isEnabled());
        // At the end the call itself does nothing, not just the disabled action.
        window->ShowNextPage();
        QCOMPARE(Address(*window), order.back());
        // Begins at the last page but one, since the last is being shown. The index is signed, so
        // it can fall to -1 and end the loop.
        for (qsizetype i = order.size() - 2; i >= 0; --i) {
            window->ShowPreviousPage();
            QCOMPARE(Address(*window), order[i]);
        }
        QVERIFY(!window->Actions().PreviousPage->isEnabled());
        // From a place on a page, and from a page the contents does not list.
        window->ShowAddress("one.html#detail");
        // The fragment does not matter for the position: one.html#detail counts as one.html,
        // second in the order, so the third follows.
        window->ShowNextPage();
        QCOMPARE(Address(*window), QString("two.html#top"));
        window->ShowAddress("loose.html");
        QVERIFY(!window->Actions().NextPage->isEnabled());
        QVERIFY(!window->Actions().PreviousPage->isEnabled());
        // A page outside the contents has no position, so there is nothing to step to and the page
        // stays.
        window->ShowNextPage();
        QCOMPARE(Address(*window), QString("loose.html"));
    }

    void theHistoryButtonsListThePagesToJumpTo()
    {
        auto window = FFixture.Window(FHelp);
        for (const char* page : {"one.html", "two.html", "three.html"})
            window->ShowAddress(page);
        auto* back = qobject_cast<QToolButton*>(
            window->findChild<QToolBar*>("tools")->widgetForAction(window->Actions().Back));
        QVERIFY(back && back->menu());
        // The list is filled as the menu opens. Sending the signal by hand fills it without
        // popping the menu up.
        emit back->menu()->aboutToShow();
        QStringList titles;
        for (QAction* entry : back->menu()->actions())
            titles.append(entry->text());
        // The nearest first; an ampersand in a title shown as one.
        QCOMPARE(titles, QStringList({"Part two", "Part one", "Start"}));
        // Entry 1 is two steps back, past two.html. That leaves two.html and three.html ahead, the
        // two entries expected under Later Pages.
        back->menu()->actions()[1]->trigger();
        QCOMPARE(TWindowFixture::PageOf(*window), QString("one.html"));

        QMenu* later = nullptr;
        for (QAction* entry : MenuNamed(*window, "Go")->actions())
            if (entry->menu() && entry->text().remove('&') == "Later Pages")
                later = entry->menu();
        QVERIFY(later);
        emit later->aboutToShow();
        QCOMPARE(later->actions().size(), 2);
        // The ampersand is doubled because a single one in an action's text would mark the
        // mnemonic and not be shown.
        QCOMPARE(later->actions()[1]->text(), QString("Part && three"));
        later->actions()[1]->trigger();
        QCOMPARE(TWindowFixture::PageOf(*window), QString("three.html"));
        // The jump went to the newest page, so nothing is left ahead.
        QVERIFY(!window->Actions().Forward->isEnabled());
    }

    void theStatusBarSaysWhereALinkGoesAndTheZoom()
    {
        auto window = FFixture.Window(FHelp);
        QTextBrowser* page = window->Browser();
        QTest::mouseMove(page->viewport(), PointOf(*page, "to one"));
        // The move is delivered through the event loop, hence the retrying comparison. A link
        // within the help file is shown by its page address alone, one that leads out by its whole
        // address.
        QTRY_COMPARE(window->StatusText(), QString("one.html"));
        QTest::mouseMove(page->viewport(), PointOf(*page, "out"));
        QTRY_COMPARE(window->StatusText(), QString("https://example.invalid/x"));
        QTest::mouseMove(page->viewport(), PointOf(*page, "Go"));
        QTRY_COMPARE(window->StatusText(), QString());

        QCOMPARE(window->ZoomLabel()->text(), QString("Zoom 100%"));
        QTest::keyClick(window.get(), Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(window->ZoomLabel()->text(), QString("Zoom 110%"));
    }

    void thePageMenuOffersTheLinkUnderTheMouse()
    {
        auto window = FFixture.Window(FHelp);
        QTextBrowser* page = window->Browser();
        // The caller owns the menu PageMenu returns; the unique_ptr deletes it.
        std::unique_ptr<QMenu> onLink(window->PageMenu(PointOf(*page, "to one")));
        QAction* copyLink = onLink->findChild<QAction*>("copyLink");
        QVERIFY(copyLink);
        // The menu has to hold the window's own actions, compared by pointer, so that their
        // enabled state and keys are the same here as in the menu bar.
        for (QAction* expected : {window->Actions().Back, window->Actions().Forward, window->Actions().Copy,
                                  window->Actions().Find, window->Actions().Print, window->Actions().AddBookmark})
            QVERIFY2(onLink->actions().contains(expected), qPrintable(expected->text()));
        copyLink->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("one.html"));

        std::unique_ptr<QMenu> offLink(window->PageMenu(PointOf(*page, "Go")));
        QVERIFY(!offLink->findChild<QAction*>("copyLink"));
    }

    void bookmarksAreKeptPerFileAndUser()
    {
        {
            // This window is gone before the next one opens, so the second can only have the
            // bookmarks from the user's settings.
            auto window = FFixture.Window(FHelp);
            window->ShowAddress("one.html#detail");
            QTest::keyClick(window.get(), Qt::Key_D, Qt::ControlModifier);
            window->ShowAddress("three.html");
            window->BookmarkThisPage();
            window->BookmarkThisPage();  // once only
            QCOMPARE(window->Bookmarks().All().size(), 2);
        }
        auto window = FFixture.Window(FHelp);
        QCOMPARE(window->Bookmarks().All(),
                 QList<TBookmark>({{"Part one", "one.html#detail"}, {"Part & three", "three.html"}}));
        // The menu opens them.
        QMenu* menu = MenuNamed(*window, "Bookmarks");
        emit menu->aboutToShow();
        // The last entry of the menu is the bookmark added last, three.html.
        menu->actions().last()->trigger();
        QCOMPARE(TWindowFixture::PageOf(*window), QString("three.html"));
        // Another file has bookmarks of its own.
        auto other = FFixture.Window(FOtherHelp);
        QVERIFY(other->Bookmarks().All().isEmpty());
    }

    void theBookmarksDialogOpensRenamesAndRemoves()
    {
        auto window = FFixture.Window(FHelp);
        for (const char* page : {"one.html", "two.html", "three.html"}) {
            window->ShowAddress(page);
            window->BookmarkThisPage();
        }
        QString opened;
        // The dialog works on the window's own bookmarks, so its changes are seen through
        // window->Bookmarks(). Opening one goes through the callback, which here just notes the
        // address.
        TBookmarksDialog dialog(
            window->Bookmarks(), [&](const QString& address) { opened = address; }, window.get());
        // Shown and not executed, so the test goes on running and can send it keys.
        dialog.show();
        QListWidget* list = dialog.List();
        QCOMPARE(list->count(), 3);

        list->setCurrentRow(1);
        dialog.RenameSelected();
        QLineEdit* editor = list->findChild<QLineEdit*>();
        QVERIFY(editor);
        // With the old name selected, typing replaces it and does not add to it.
        editor->selectAll();
        QTest::keyClicks(editor, "Second part");
        QTest::keyClick(editor, Qt::Key_Return);
        // The name is stored once the editor has handed it over, which may take a turn of the
        // event loop after Return.
        QTRY_COMPARE(window->Bookmarks().All()[1].Title, QString("Second part"));

        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->count(), 2);
        // After row 0 is removed the next bookmark becomes current, so Return works at once. It
        // opens two.html: renaming changed the title and left the address.
        QCOMPARE(list->currentItem()->text(), QString("Second part"));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(opened, QString("two.html"));

        // As kept: what a new window reads.
        QCOMPARE(TBookmarks(HelpFileIdentity("Test Help", {})).All(),
                 QList<TBookmark>({{"Second part", "two.html"}, {"Part & three", "three.html"}}));
    }

    void keptBookmarksAreReadWithinBounds()
    {
        const QString key = QString::fromStdString(WindowKey(FHelp));
        TBookmarks kept(key);
        // An overlong title is accepted and cut, not refused.
        QVERIFY(kept.Add({QString(5000, 'x'), "one.html"}));
        kept.Rename(0, "   ");  // a blank name keeps the old one
        // Read through a new object, so this is what was stored and not what kept holds in memory.
        QCOMPARE(TBookmarks(key).All().front().Title.size(), MaxBookmarkTitle);
        // The addresses differ, so none is refused as a duplicate. With the one added above, 11
        // more are offered than may be kept; how many remain is checked, not which.
        for (int i = 0; i < MaxBookmarks + 10; ++i)
            kept.Add({"page", QString("page%1.html").arg(i)});
        QCOMPARE(TBookmarks(key).All().size(), MaxBookmarks);
    }
};

}  // namespace Brivex

// Supplies main with a QApplication, which widgets need. The moc file is included after it because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(Brivex::WindowCommandsTest)
#include "WindowCommandsTest.moc"
