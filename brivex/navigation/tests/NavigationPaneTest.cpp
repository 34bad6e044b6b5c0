// The navigation pane of a help window on navigation data given here: the
// contents tree follows the page, the index narrows as the user types and
// offers a choice for a keyword with several pages, search shows hits as the
// user types and marks the words on the page opened.
#include "NavigationPane.hpp"
#include "FindBar.hpp"
#include "TopicChooser.hpp"
#include "WindowTestSupport.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QTextBrowser>
#include <QThread>

#include <atomic>
#include <mutex>

namespace Brivex {

using namespace Testing;

namespace {

// Answers "fruit" with two pages, the better first, and nothing else.
class TGivenNavigation : public IHelpNavigation {
public:
    // The entry "Other" names its page in the form index.html?other.html, while the tests open
    // plain other.html; the tree has to see that both lead to the same page.
    std::vector<TContentsEntry> FContents{
        {"Start", "index.html", {}},
        {"Chapter", "chapter.html", {{"Section two", "chapter.html#two", {}}, {"Other", "index.html?other.html", {}}}},
    };
    // The keywords are out of order on purpose of the tests: "Apricot" stands before "apple" and
    // "cherry, sweet" before "cherry, sour", so the sorted lists compared below can only come from
    // the index tab.
    std::vector<TIndexEntry> FIndex{
        {"banana", {{"Chapter", "chapter.html"}}},
        {"Apricot", {{"Other", "other.html"}}},
        {"band, rubber", {{"Other", "other.html"}}},
        {"apple", {{"Chapter", "chapter.html#two"}, {"Other", "other.html"}}},
        {"band", {{"Chapter", "chapter.html"}}},
        // Keywords that only group their sub-keywords.
        {"cherry", {}},
        {"cherry, sweet", {{"Chapter", "chapter.html"}}},
        {"cherry, sour", {{"Other", "other.html"}}},
        {"date", {}},
        {"date, dried", {{"Start", "index.html"}}},
    };
    bool FCanSearch = true;
    // Guards FQueries, which the search's thread appends to while the test's thread reads it. It
    // is mutable, as are the records, because Search is const.
    mutable std::mutex FLock;
    mutable QStringList FQueries;
    // Atomic because it is set inside Search and read by the test without the lock. It starts
    // false and is not set back, so one search on the window's thread is enough to show.
    mutable std::atomic<bool> FSearchedOnTheWindowsThread = false;

    // Gives a copy made under the lock, so the caller can look through it while further searches
    // append.
    QStringList Queries() const
    {
        const std::lock_guard lock(FLock);
        return FQueries;
    }
    const std::vector<TContentsEntry>& Contents() const override { return FContents; }
    const std::vector<TIndexEntry>& Index() const override { return FIndex; }
    bool CanSearch() const override { return FCanSearch; }
    TSearchResults Search(const QString& query, std::size_t) const override
    {
        // The application object lives in the thread of the windows, so comparing with its thread
        // tells whether this call would hold up the window.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            FSearchedOnTheWindowsThread = true;
        const std::lock_guard lock(FLock);
        FQueries.append(query);
        // The query must match exactly: the beginnings "f" to "frui", which may be searched while
        // a test is typing, find nothing.
        if (query != "fruit")
            return {};
        TSearchResults results;
        // Each range is a start and a length in the snippet: in "a fruit & more" the word begins
        // at 2 and is 5 long. The ampersand is there to show that a snippet is escaped before it
        // is shown as markup.
        results.Hits = {{"Other", "other.html", "a fruit & more", {{2, 5}}},
                        {"Chapter", "chapter.html", "fruit", {{0, 5}}}};
        results.Highlights = {"fruit"};
        return results;
    }
};

}  // namespace

// Drives whole help windows with simulated keys and clicks and checks the page shown, the rows
// listed and the words marked. Most tests take their window from Window(), which puts the given
// navigation data behind it; those on a file without such data ask the fixture directly.
class NavigationPaneTest : public QObject {
    Q_OBJECT

private:
    TWindowFixture FFixture;
    std::string FHelp;

    // The window takes over the navigation; `given` is only a look at it and must not be used once
    // the window is gone.
    std::unique_ptr<THelpWindow> Window(TGivenNavigation*& given)
    {
        auto navigation = std::make_unique<TGivenNavigation>();
        given = navigation.get();
        return FFixture.Window(FHelp, std::move(navigation));
    }
    // Reads the rows from the view's model, so the result is what the filter left, in the order
    // shown.
    static QStringList Keywords(const TIndexTab& tab)
    {
        QStringList shown;
        const QAbstractItemModel* model = tab.Keywords()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            shown.append(model->index(row, 0).data().toString());
        return shown;
    }
    // Gives an empty string when no entry is current, which the row for a page outside the
    // contents expects.
    static QString CurrentEntry(THelpWindow& window)
    {
        const QTreeWidgetItem* item = window.Pane()->Contents()->currentItem();
        return item ? item->text(0) : QString();
    }

private slots:
    void initTestCase()
    {
        // other.html holds "fruit" three times in three spellings of case, and the tests on marks
        // count on exactly that number. loose.html stays out of the contents and of every index
        // entry.
        FHelp = FFixture.HelpFile({
            {"index.html", Page("Start", "<p>start</p>")},
            {"chapter.html", Page("Chapter", "<p>A fruit.</p>" + std::string(200, '\n') + "<h2 id=\"two\">Two</h2>")},
            {"other.html", Page("Other", "<p>Fruit, fruit and FRUIT.</p>")},
            {"loose.html", Page("Loose", "<p>In no contents.</p>")},
        });
    }
    // Qt Test calls this before each data row as well as before each plain test, so a pane hidden
    // or a tab chosen in one does not carry over to the next.
    void init() { TWindowFixture::ForgetUserSettings(); }

    void contentsFollowsThePageShown_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("entry");
        QTest::newRow("nested page") << "other.html"
                                     << "Other";
        QTest::newRow("place on a page") << "chapter.html#two"
                                         << "Section two";
        QTest::newRow("page of that place") << "chapter.html"
                                            << "Chapter";
        QTest::newRow("page without entry") << "loose.html"
                                            << "";
        QTest::newRow("start page") << "index.html"
                                    << "Start";
    }
    // The entry has to be the nearest one: chapter.html#two selects "Section two" although
    // "Chapter" leads to the same page, and chapter.html alone selects "Chapter".
    void contentsFollowsThePageShown()
    {
        QFETCH(QString, address);
        QFETCH(QString, entry);
        TGivenNavigation* given = nullptr;
        auto window = Window(given);
        window->ShowAddress(address);
        QCOMPARE(CurrentEntry(*window), entry);
        // A page without an entry leaves nothing current, so there is nothing to check. Otherwise
        // the entry must also be in sight, its parent expanded, not merely current in a closed
        // branch.
        if (const QTreeWidgetItem* item = window->Pane()->Contents()->currentItem()) {
            QVERIFY(!item->parent() || item->parent()->isExpanded());
            QVERIFY(window->Pane()->Contents()->visualItemRect(item).isValid());
        }
    }

    void thePaneComesOnceThePageIsUp()
    {
        THelpWindow window(FHelp, std::make_unique<TGivenNavigation>());
        // The window is on the stack, so closing it must not delete it.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.ShowAddress("other.html");
        QVERIFY(!window.findChild<TNavigationPane*>());  // not while the first page waits for it
        window.show();
        // The pane is made after the window is shown, at a time the event loop decides, so the
        // check is repeated while events run. The entry must then be that of the page opened
        // before there was a pane.
        QTRY_VERIFY(window.findChild<TNavigationPane*>());
        QCOMPARE(CurrentEntry(window), QString("Other"));
    }

    void contentsOpensTheEntryClicked()
    {
        TGivenNavigation* given = nullptr;
        auto window = Window(given);
        TContentsTab& contents = *window->Pane()->Contents();
        // Child 1 of top-level entry 1, "Chapter", is "Other".
        QTreeWidgetItem* other = contents.topLevelItem(1)->child(1);
        // An entry in a closed branch has no rectangle to click, so the branches are opened first.
        contents.expandAll();
        QTest::mouseClick(contents.viewport(), Qt::LeftButton, {}, contents.visualItemRect(other).center());
        QCOMPARE(TWindowFixture::PageOf(*window), QString("other.html"));
        // Selecting "Start" here prepares for the key: Enter opens the entry that is current, not
        // the one clicked before.
        contents.setCurrentItem(contents.topLevelItem(0));
        QTest::keyClick(&contents, Qt::Key_Return);
        QCOMPARE(TWindowFixture::PageOf(*window), QString("index.html"));
    }

    // The fixture's window gets no navigation here, so the contents falls back to one entry named
    // by the file's title, and the search field is disabled with the reason in the status.
    void aFileWithoutContentsShowsItsStartPage()
    {
        auto window = FFixture.Window(FHelp);
        TContentsTab& contents = *window->Pane()->Contents();
        QCOMPARE(contents.topLevelItemCount(), 1);
        QCOMPARE(contents.topLevelItem(0)->text(0), QString("Test Help"));
        QCOMPARE(contents.currentItem(), contents.topLevelItem(0));
        QVERIFY(window->Pane()->Search()->Status().contains("no search index"));
        QVERIFY(!window->Pane()->Search()->Query()->isEnabled());
    }

    void indexNarrowsAsTheUserTypes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        // With nothing typed every keyword is shown. Case does not count in the order, so "apple"
        // comes before "Apricot", and "band, rubber" follows "band" directly.
        QTest::newRow("nothing") << "" << QStringList{"apple",  "Apricot",      "banana",        "band", "band, rubber",
                                                      "cherry", "cherry, sour", "cherry, sweet", "date", "date, dried"};
        QTest::newRow("without regard to case") << "AP" << QStringList{"apple", "Apricot"};
        QTest::newRow("sub-keywords after theirs") << "ban" << QStringList{"banana", "band", "band, rubber"};
        QTest::newRow("sub-keyword") << "band," << QStringList{"band, rubber"};
        QTest::newRow("no keyword") << "fig" << QStringList{};
    }
    void indexNarrowsAsTheUserTypes()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        TGivenNavigation* given = nullptr;
        auto window = Window(given);
        TIndexTab& index = *window->Pane()->Index();
        // The tab is brought to the front first, since keys are meant for a field that is visible.
        window->Pane()->setCurrentWidget(&index);
        QTest::keyClicks(index.Filter(), typed);
        QCOMPARE(Keywords(index), shown);
    }

    void indexOpensAKeywordOrOffersItsPages()
    {
        TGivenNavigation* given = nullptr;
        auto window = Window(given);
        TIndexTab& index = *window->Pane()->Index();
        window->Pane()->setCurrentWidget(&index);
        QTest::keyClicks(index.Filter(), "ban");
        // Typing leaves the first row, "banana", selected, so one Down reaches "band".
        QTest::keyClick(index.Filter(), Qt::Key_Down);
        QTest::keyClick(index.Filter(), Qt::Key_Return);  // "band", one page
        QCOMPARE(TWindowFixture::PageOf(*window), QString("chapter.html"));
        QVERIFY(!index.Chooser());

        index.Filter()->clear();
        QTest::keyClicks(index.Filter(), "apple");
        QTest::keyClick(index.Filter(), Qt::Key_Return);  // two pages: the user chooses
        // The page must not change while the choice is open: it is still the one that "band" led
        // to.
        QCOMPARE(TWindowFixture::PageOf(*window), QString("chapter.html"));
        // The chooser deletes itself after closing. A QPointer turns null then, where a plain
        // pointer would dangle, and the wait for !chooser below depends on it.
        QPointer<TTopicChooser> chooser = index.Chooser();
        QVERIFY(chooser && chooser->isVisible());
        QCOMPARE(chooser->windowTitle(), QString("Choose a Topic"));
        QCOMPARE(chooser->Topics()->count(), 2);
        QCOMPARE(chooser->Topics()->item(1)->text(), QString("Other"));
        // The first row is selected from the start, so one Down reaches "Other".
        QTest::keyClick(chooser->Topics(), Qt::Key_Down);
        QTest::keyClick(chooser->Topics(), Qt::Key_Return);
        QCOMPARE(TWindowFixture::PageOf(*window), QString("other.html"));
        QTRY_VERIFY(!chooser);

        // Escape leaves the page as it was.
        QTest::keyClick(index.Filter(), Qt::Key_Return);
        QVERIFY(index.Chooser());
        QTest::keyClick(index.Chooser(), Qt::Key_Escape);
        QTRY_VERIFY(!index.Chooser());
        QCOMPARE(TWindowFixture::PageOf(*window), QString("other.html"));

        // A double click on a keyword opens it too.
        index.Filter()->clear();
        QTest::keyClicks(index.Filter(), "apr");
        // Goes back to index.html, so that the page shows a difference between one click and two;
        // "Apricot" leads to other.html, which is the page already shown.
        window->ShowContents();
        // The filter "apr" leaves "Apricot" alone in the list, in row 0.
        const QRect first = index.Keywords()->visualRect(index.Keywords()->model()->index(0, 0));
        QTest::mouseClick(index.Keywords()->viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(TWindowFixture::PageOf(*window), QString("index.html"));  // one click only selects
        QTest::mouseDClick(index.Keywords()->viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(TWindowFixture::PageOf(*window), QString("other.html"));
    }

    // Alt and a letter shows a tab of the pane, shown again where it was
    // hidden, and gives its field or tree the keys; where the field has
    // nothing to take them for (a file without an index or search), the tabs do.
    void paneKeysShowTheirTabs_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("navigation");
        QTest::newRow("contents") << Qt::Key_C << int(TPaneTab::Contents) << true;
        QTest::newRow("index") << Qt::Key_I << int(TPaneTab::Index) << true;
        QTest::newRow("search") << Qt::Key_S << int(TPaneTab::Search) << true;
        QTest::newRow("no index to type in") << Qt::Key_I << int(TPaneTab::Index) << false;
        QTest::newRow("no search to type in") << Qt::Key_S << int(TPaneTab::Search) << false;
    }
    void paneKeysShowTheirTabs()
    {
        QFETCH(Qt::Key, key);
        QFETCH(int, tab);
        QFETCH(bool, navigation);
        TGivenNavigation* given = nullptr;
        auto window = navigation ? Window(given) : FFixture.Window(FHelp);
        TNavigationPane* pane = window->Pane();
        // Starts on a different tab from the one wanted, so the key has something to change: from
        // Index for Contents, from Contents for the other two.
        pane->setCurrentIndex(tab == 0 ? 1 : 0);
        // Unchecking the action hides the pane, which the key then has to show again.
        window->Actions().Pane->setChecked(false);
        QTest::keyClick(window.get(), key, Qt::AltModifier);
        QVERIFY(pane->isVisible());
        QCOMPARE(pane->currentIndex(), tab);
        // Indexed by the tab's number, so the order must follow TPaneTab: contents, index, search.
        // For the index and the search the field gets the keys, for the contents the tree itself.
        QWidget* const keys[] = {pane->Contents(), pane->Index()->Filter(), pane->Search()->Query()};
        QCOMPARE(QApplication::focusWidget(), navigation ? keys[tab] : pane->tabBar());
    }

    // Enter on a keyword without pages of its own offers the pages of its
    // sub-keywords, each named by its sub-keyword, or opens the one there is.
    void aKeywordThatGroupsSubKeywordsLeadsToTheirPages()
    {
        TGivenNavigation* given = nullptr;
        auto window = Window(given);
        TIndexTab& index = *window->Pane()->Index();
        window->Pane()->setCurrentWidget(&index);
        QTest::keyClicks(index.Filter(), "date");
        // "date" has no target, and its only sub-keyword, "date, dried", has one page, so that
        // page opens without a choice.
        QTest::keyClick(index.Filter(), Qt::Key_Return);
        QVERIFY(!index.Chooser());
        QCOMPARE(TWindowFixture::PageOf(*window), QString("index.html"));

        index.Filter()->clear();
        QTest::keyClicks(index.Filter(), "cherry");
        QTest::keyClick(index.Filter(), Qt::Key_Return);
        QPointer<TTopicChooser> chooser = index.Chooser();
        QVERIFY(chooser);
        QStringList topics;
        for (int row = 0; row < chooser->Topics()->count(); ++row)
            topics.append(chooser->Topics()->item(row)->text());
        // Each row is the sub-keyword without its parent, a dash and the page's title: "cherry,
        // sour" on "Other" becomes "sour — Other". "sour" comes first although the data gives
        // "sweet" first.
        QCOMPARE(topics, QStringList({"sour \u2014 Other", "sweet \u2014 Chapter"}));
        chooser->reject();
    }

    // The filter narrows the topics as the reader types; the keys that move
    // through the list move it from the filter, and Enter shows the topic
    // selected among those left, or nothing when none is.
    void theTopicFilterNarrowsTheChoice_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("opened");
        // The titles that match "ALPHA" are the first and the last, with one that does not in
        // between, so Down has to step over a hidden row to reach c.html.
        const QStringList all{"Alpha guide", "Beta notes", "alpha reference"};
        QTest::newRow("nothing typed") << "" << all << false << "a.html";
        QTest::newRow("without regard to case")
            << "ALPHA" << QStringList{"Alpha guide", "alpha reference"} << true << "c.html";
        // The first topic is selected when the dialog opens; once the filter hides it, the
        // selection must move to "Beta notes" for Enter to open b.html.
        QTest::newRow("inside a title") << "note" << QStringList{"Beta notes"} << false << "b.html";
        // An empty address means that Enter called nothing, and then the dialog must stay open.
        QTest::newRow("nothing left") << "gamma" << QStringList{} << false << "";
    }
    void theTopicFilterNarrowsTheChoice()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        QFETCH(bool, down);
        QFETCH(QString, opened);
        QString chosen;
        TTopicChooser chooser(
            {"many", {{"Alpha guide", "a.html"}, {"Beta notes", "b.html"}, {"alpha reference", "c.html"}}},
            [&](const QString& address) { chosen = address; }, nullptr);
        // The chooser is on the stack and closes when a topic is chosen, so it must not delete
        // itself.
        chooser.setAttribute(Qt::WA_DeleteOnClose, false);
        chooser.show();
        // Qt reports a focus widget only for an active window, so the check of the focus has to
        // wait for that.
        QVERIFY(QTest::qWaitForWindowActive(&chooser));
        QCOMPARE(QApplication::focusWidget(), chooser.Filter());
        QTest::keyClicks(chooser.Filter(), typed);
        QStringList visible;
        for (int row = 0; row < chooser.Topics()->count(); ++row)
            if (!chooser.Topics()->item(row)->isHidden())
                visible.append(chooser.Topics()->item(row)->text());
        QCOMPARE(visible, shown);
        if (down)
            QTest::keyClick(chooser.Filter(), Qt::Key_Down);
        QTest::keyClick(chooser.Filter(), Qt::Key_Return);
        QCOMPARE(chosen, opened);
        QCOMPARE(chooser.isVisible(), opened.isEmpty());
    }

    void searchShowsHitsAsTheUserTypesAndMarksThePage()
    {
        TGivenNavigation* given = nullptr;
        auto window = Window(given);
        TSearchTab& search = *window->Pane()->Search();
        window->Pane()->setCurrentWidget(&search);
        QTest::keyClicks(search.Query(), "fruit");
        // The hits come from another thread, so they are waited for. Searches for the beginnings
        // of the word may have run or been passed over; only the last query is certain.
        QTRY_COMPARE(search.Results()->count(), 2);
        QCOMPARE(given->Queries().last(), QString("fruit"));
        // The window never waits on a search: each runs on the tab's own thread.
        QVERIFY(!given->FSearchedOnTheWindowsThread);
        QCOMPARE(search.Results()->item(0)->text(), QString("Other"));
        // The range becomes bold and the text around it is escaped, so the ampersand of a page
        // cannot be read as markup.
        QCOMPARE(MarkedSnippet({"Other", "other.html", "a fruit & more", {{2, 5}}}),
                 QString("a <b>fruit</b> &amp; more"));

        QTest::keyClick(search.Query(), Qt::Key_Return);
        QCOMPARE(TWindowFixture::PageOf(*window), QString("other.html"));
        // The hit carries "fruit" along as its highlight, and other.html has it three times, case
        // aside.
        QCOMPARE(window->Highlights().Of(THighlightKind::Search).size(), 3);

        // Enter while the search runs opens its first hit once it is there.
        search.Query()->clear();
        // Leaves other.html, so that arriving there again proves that the hit was opened.
        window->ShowAddress("index.html");
        QTest::keyClicks(search.Query(), "fruit");
        // Sent straight after the last letter, without waiting for results, so the Enter has to be
        // remembered until they arrive.
        QTest::keyClick(search.Query(), Qt::Key_Return);
        QTRY_COMPARE(TWindowFixture::PageOf(*window), QString("other.html"));

        // The marks belong to the page opened from the hit.
        emit window->Browser()->anchorClicked(QUrl("loose.html"));
        QVERIFY(window->Highlights().Of(THighlightKind::Search).isEmpty());

        // Whatever the letter is added to, the query is no longer "fruit", so the given navigation
        // answers with no hits and the old ones must go.
        QTest::keyClicks(search.Query(), "s");
        QTRY_COMPARE(search.Status(), QString("Nothing found."));
        QCOMPARE(search.Results()->count(), 0);
    }

    void searchMarksStayWhenTheFindBarCloses()
    {
        TGivenNavigation* given = nullptr;
        auto window = Window(given);
        // Opens the page as a hit would, with the words to mark, but without a search.
        window->OpenChosen("other.html", {"fruit"});
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(window->FindBar()->Field(), "and");
        // Three marks for "fruit" and one for the "and" that the find bar matches. Closing the bar
        // may take away only its own, which leaves three.
        QCOMPARE(window->Browser()->extraSelections().size(), 4);
        QTest::keyClick(window->FindBar()->Field(), Qt::Key_Escape);
        QCOMPARE(window->Browser()->extraSelections().size(), 3);
    }
};

}  // namespace Brivex

// Makes the application and runs the private slots as tests. The class with Q_OBJECT is defined in
// a .cpp file, so moc's output is included at the end, after the class is known.
QTEST_MAIN(Brivex::NavigationPaneTest)
#include "NavigationPaneTest.moc"
