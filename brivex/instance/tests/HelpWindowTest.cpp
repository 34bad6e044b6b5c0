// The viewer's windows, offscreen, on the sample help file: pages, anchors,
// contexts, placement, one window per file, links and history.
#include "HelpWindow.hpp"
#include "ExternalLinks.hpp"
#include "NavigationPane.hpp"
#include "TestArchive.hpp"
#include "ViewerInstance.hpp"
#include "ViewerSettings.hpp"

#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

namespace Brivex {

// Each test sends requests to a TViewerInstance through Handle and then reads what the resulting
// window shows. QtTest runs init and cleanup around every test function and every data row, so no
// window carries over from one to the next. User settings are not reset here: a test that writes
// them clears them itself.
class HelpWindowTest : public QObject {
    Q_OBJECT

private:
    const std::string FSample = BRIVEX_SAMPLE_HELP;
    // Counts the calls the instance makes when its last window has gone. Declared before
    // FInstance, so it outlives the instance whose callback writes to it.
    int FLastWindowClosed = 0;
    std::unique_ptr<TViewerInstance> FInstance;

    TViewerRequest Request(TRequestAction action, std::int32_t context = 0, const std::string& page = {},
                           std::optional<TPlacement> placement = {})
    {
        return TViewerRequest{action, FSample, context, page, placement};
    }
    // A failed request or a missing window becomes an exception, since QVERIFY returns without a
    // value and cannot be used in a function that returns a reference. The reference is good only
    // until the window closes. It looks up FSample alone, so tests on another file call Handle
    // themselves.
    THelpWindow& Shown(const TViewerRequest& request)
    {
        const TReply reply = FInstance->Handle(request, false);
        if (!reply.Succeeded)
            throw std::runtime_error(reply.Message);
        THelpWindow* window = FInstance->WindowOf(FSample);
        if (!window)
            throw std::runtime_error("no window after the request");
        return *window;
    }
    // The path keeps its leading slash and leaves out any query or anchor, hence "/index.html" in
    // the comparisons.
    static QString PageOf(const THelpWindow& window) { return window.Browser()->source().path(); }

private slots:
    void init()
    {
        FLastWindowClosed = 0;
        FInstance = std::make_unique<TViewerInstance>([this] { ++FLastWindowClosed; });
    }
    void cleanup() { FInstance.reset(); }

    void showsPagesAndContexts_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("shownPage");
        QTest::addColumn<bool>("notice");
        // The actions travel through the table as int, a type QFETCH knows already, and are cast
        // back when the request is made.
        const int contents = int(TRequestAction::Contents), context = int(TRequestAction::Context),
                  page = int(TRequestAction::Page);
        QTest::newRow("contents") << contents << 0 << ""
                                  << "/index.html" << false;
        QTest::newRow("main window context") << context << 1000 << ""
                                             << "/topic2.html" << false;
        QTest::newRow("edit box context") << context << 1001 << ""
                                          << "/topic3.html" << false;
        // An unmapped context still succeeds, or Shown would throw: the start page appears, with a
        // notice.
        QTest::newRow("unmapped context") << context << -7 << ""
                                          << "/index.html" << true;
        // Of "index.html?topic2.html" the part after the question mark is the page shown, not the
        // frame page before it.
        QTest::newRow("frame page") << page << 0 << "index.html?topic2.html"
                                    << "/topic2.html" << false;
        QTest::newRow("plain page") << page << 0 << "topic3.html"
                                    << "/topic3.html" << false;
        // The page after the question mark does not exist, so the window falls back to the start
        // page and says so.
        QTest::newRow("page not in file") << page << 0 << "index.html?nothing.html"
                                          << "/index.html" << true;
    }
    void showsPagesAndContexts()
    {
        QFETCH(int, action);
        QFETCH(int, context);
        QFETCH(QString, page);
        QFETCH(QString, shownPage);
        QFETCH(bool, notice);
        THelpWindow& window = Shown(Request(TRequestAction(action), context, page.toStdString()));
        QCOMPARE(PageOf(window), shownPage);
        QVERIFY2(window.windowTitle().endsWith(" - Varnel Kodo Help"), qPrintable(window.windowTitle()));
        // Checked both ways: a notice must appear where one is expected and must be absent
        // everywhere else.
        QCOMPARE(!window.Notice().isEmpty(), notice);
        // The right address alone would also pass with a blank page.
        QVERIFY(!window.Browser()->toPlainText().isEmpty());
    }

    void anchorScrollsThePage()
    {
        THelpWindow& window = Shown(Request(TRequestAction::Page, 0, "index.html?topic1.html"));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The same page without its anchor stays at the top, so a later value above 0 can only
        // come from the anchor.
        QCOMPARE(window.Browser()->verticalScrollBar()->value(), 0);
        Shown(Request(TRequestAction::Page, 0, "index.html?topic1.html#anchor1"));
        // Waits, because the scrolling may follow only once events have been processed.
        QTRY_VERIFY(window.Browser()->verticalScrollBar()->value() > 0);
    }

    void placesTheWindowAndKeepsItOnTop()
    {
        THelpWindow& window = Shown(
            Request(TRequestAction::Contents, 0, {}, TPlacement{30, 40, TWindowSize{500, 420}, true}));
        QCOMPARE(window.frameGeometry().topLeft(), QPoint(30, 40));
        QCOMPARE(window.frameGeometry().size(), QSize(500, 420));
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.isVisible());

        // A later placement without the flag moves the window and lets it go
        // under others; a frame past the screen's edge is brought back.
        Shown(Request(TRequestAction::Context, 1001, {}, TPlacement{-5, 60, std::nullopt, false}));
        // The left edge asked for, -5, is moved to 0, while 60 is on the screen already and stays.
        QCOMPARE(window.frameGeometry().topLeft(), QPoint(0, 60));
        // A placement without a size keeps the 500 by 420 of the first one.
        QCOMPARE(window.frameGeometry().size(), QSize(500, 420));
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Qt hides a widget when its window flags change, so the window has to be shown again
        // after the flag is dropped.
        QVERIFY(window.isVisible());
    }

    void oneWindowPerFileUntilClosed()
    {
        THelpWindow& window = Shown(Request(TRequestAction::Contents));
        // The same file spelled differently, with "/./" before its name: windows must be matched
        // by file, not by the text of the path.
        const std::string samePath = QFileInfo(QString::fromStdString(FSample)).absolutePath().toStdString() + "/./" +
                                     QFileInfo(QString::fromStdString(FSample)).fileName().toStdString();
        FInstance->Handle(TViewerRequest{TRequestAction::Context, samePath, 1001, {}, {}}, false);
        QCOMPARE(FInstance->WindowOf(samePath), &window);
        QCOMPARE(PageOf(window), QString("/topic3.html"));

        FInstance->Handle(Request(TRequestAction::Close), false);
        // The window may go only after events are processed, so this waits; the callback must then
        // have run exactly once.
        QTRY_VERIFY(!FInstance->HasWindows());
        QCOMPARE(FLastWindowClosed, 1);
    }

    // Help asked for shows the contents beside its page, with the page's
    // entry selected, whatever tab the pane was left on: on a window opened
    // for the request and on one open already.
    void aRequestShowsItsPageInTheContents()
    {
        // Set before the window exists, so that it would open on the search tab if the request did
        // not turn it to the contents.
        UserSettings()->setValue(SettingKey::PaneTab, int(TPaneTab::Search));
        THelpWindow& window = Shown(Request(TRequestAction::Context, 1001));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TNavigationPane* pane = window.Pane();
        QCOMPARE(pane->currentWidget(), pane->Contents());
        QCOMPARE(pane->Contents()->currentItem()->text(0), QString("The first edit box"));

        // The second case: the pane of the open window is turned away by hand, and the next
        // request must bring the contents back.
        pane->setCurrentWidget(pane->Search());
        Shown(Request(TRequestAction::Page, 0, "index.html?topic2.html"));
        QCOMPARE(pane->currentWidget(), pane->Contents());
        QCOMPARE(pane->Contents()->currentItem()->text(0), QString("The main window"));
        UserSettings()->clear();
    }

    void linksAndHistory()
    {
        // A desktop without a browser, never a real one.
        const auto restore = qScopeGuard([previous = SetExternalOpener([](const QUrl&, TLinkOpened done) {
                                              done(false);
                                          })]() mutable { SetExternalOpener(std::move(previous)); });
        THelpWindow& window = Shown(Request(TRequestAction::Contents));
        emit window.Browser()->anchorClicked(QUrl("topic2.html"));
        QCOMPARE(PageOf(window), QString("/topic2.html"));
        // The opener reports failure, so the page stays and a notice appears. No history entry is
        // made either: one step back from here reaches index.html.
        emit window.Browser()->anchorClicked(QUrl("https://example.invalid/"));
        QCOMPARE(PageOf(window), QString("/topic2.html"));
        QVERIFY(!window.Notice().isEmpty());
        window.Browser()->backward();
        QCOMPARE(PageOf(window), QString("/index.html"));
        window.Browser()->forward();
        QCOMPARE(PageOf(window), QString("/topic2.html"));
    }

    // The style sheet applies whether its link names the type or not.
    void linkedStyleSheetsApply_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("with type") << R"(<link rel="stylesheet" type="text/css" href="style.css">)";
        QTest::newRow("without type") << R"(<link rel="stylesheet" href="style.css">)";
    }
    void linkedStyleSheetsApply()
    {
        QFETCH(QString, link);
        QTemporaryDir folder;
        const std::string file = folder.filePath("Styled.varnel").toStdString();
        Testing::WriteArchive(
            file, {{"varnel.json", R"({"title": "Styled", "start": "index.html"})"},
                   {"style.css", "h1 { color: #234a7a; }"},
                   {"index.html", "<html><head>" + link.toStdString() + "</head><body><h1>Head</h1></body></html>"}});
        // Handle is called directly because Shown would look for the sample file's window.
        FInstance->Handle(TViewerRequest{TRequestAction::Contents, file, 0, {}, {}}, false);
        THelpWindow* window = FInstance->WindowOf(file);
        QVERIFY(window);
        const QTextBlock heading = window->Browser()->document()->begin();
        QCOMPARE(heading.text(), QString("Head"));
        // Only style.css gives the heading this colour, so finding it proves that the linked sheet
        // was read from the archive and applied.
        QCOMPARE(heading.begin().fragment().charFormat().foreground().color().name(), QString("#234a7a"));
    }
};

}  // namespace Brivex

// Makes the application object the widgets need and runs the private slots. The moc output is
// included below because a Q_OBJECT class defined in a source file needs its meta-object code in
// that same file.
QTEST_MAIN(Brivex::HelpWindowTest)
#include "HelpWindowTest.moc"
