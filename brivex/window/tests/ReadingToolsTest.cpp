// The reading tools of a help window, offscreen with real widgets and real
// keys: find in page, zoom, history, copy, close, title, PDF export.
#include "FindBar.hpp"
#include "NavigationPane.hpp"
#include "PagePrinting.hpp"
#include "PageZoom.hpp"
#include "WindowTestSupport.hpp"

#include <QClipboard>
#include <QLineEdit>
#include <QTextBrowser>

namespace Brivex {

using namespace Testing;

class ReadingToolsTest : public QObject {
    Q_OBJECT

private:
    TWindowFixture FFixture;
    std::string FHelp;

    static int MatchAt(const THelpWindow& window) { return window.Browser()->textCursor().selectionStart(); }
    static QList<int> MatchStarts(const THelpWindow& window)
    {
        QList<int> starts;
        for (const auto& mark : window.Highlights().Of(THighlightKind::Find))
            starts.append(mark.cursor.selectionStart());
        return starts;
    }

private slots:
    void initTestCase()
    {
        FHelp = FFixture.HelpFile({
            {"style.css", "h1 { color: #234a7a; }"},
            {"index.html", Page("Start", "<h1>Welcome</h1><p>Alpha one, alpha two.</p><p>And ALPHA three.</p>"
                                         "<p><a href=\"page.html\">on</a></p>")},
            {"page.html", Page("Second page", "<p>No such word here.</p>")},
        });
    }
    void init() { TWindowFixture::ForgetUserSettings(); }

    void findMarksAllAndMovesWithWrap()
    {
        auto window = FFixture.Window(FHelp);
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
        QLineEdit* field = window->FindBar()->Field();
        QVERIFY(window->FindBar()->isVisible());
        QVERIFY(field->hasFocus());
        QTest::keyClicks(field, "alpha");
        const QList<int> matches = MatchStarts(*window);
        QCOMPARE(matches.size(), 3);  // without regard to case
        QCOMPARE(MatchAt(*window), matches[0]);

        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(MatchAt(*window), matches[1]);
        QTest::keyClick(field, Qt::Key_F3);
        QCOMPARE(MatchAt(*window), matches[2]);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(MatchAt(*window), matches[0]);  // past the last, round to the first
        QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(MatchAt(*window), matches[2]);  // and back round to the last
        QTest::keyClick(field, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(MatchAt(*window), matches[1]);

        // The marks follow the page, and the bar closes with Escape, taking its marks along.
        window->ShowAddress("page.html");
        QCOMPARE(window->FindBar()->MatchCount(), 0);
        window->Browser()->backward();
        QCOMPARE(window->FindBar()->MatchCount(), 3);
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!window->FindBar()->isVisible());
        QVERIFY(window->Browser()->extraSelections().isEmpty());
    }

    void zoomKeysAndTheirMemory()
    {
        auto window = FFixture.Window(FHelp);
        const qreal normal = window->Browser()->font().pointSizeF();
        QTest::keyClick(window.get(), Qt::Key_Plus, Qt::ControlModifier);
        QTest::keyClick(window.get(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(window->Zoom().Level(), 2);
        QVERIFY(window->Browser()->font().pointSizeF() > normal);
        QTest::keyClick(window.get(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(window->Zoom().Level(), 1);

        // The user's level is where the next window starts.
        auto next = FFixture.Window(FHelp);
        QCOMPARE(next->Zoom().Level(), 1);
        QCOMPARE(next->Browser()->font().pointSizeF(), window->Browser()->font().pointSizeF());
        QTest::keyClick(next.get(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(next->Zoom().Level(), 0);
        QCOMPARE(next->Browser()->font().pointSizeF(), normal);

        for (int i = 0; i < 40; ++i)
            QTest::keyClick(next.get(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(next->Zoom().Level(), TPageZoom::MinLevel);
        QVERIFY(next->Browser()->font().pointSizeF() > 0);
    }

    void historyKeys_data()
    {
        QTest::addColumn<int>("backKey");
        QTest::addColumn<int>("backModifiers");
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier);
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier);
    }
    void historyKeys()
    {
        QFETCH(int, backKey);
        QFETCH(int, backModifiers);
        auto window = FFixture.Window(FHelp);
        emit window->Browser()->anchorClicked(QUrl("page.html"));
        QCOMPARE(TWindowFixture::PageOf(*window), QString("page.html"));
        window->Browser()->setFocus();
        QTest::keyClick(window.get(), Qt::Key(backKey), Qt::KeyboardModifiers(backModifiers));
        QCOMPARE(TWindowFixture::PageOf(*window), QString("index.html"));
        QTest::keyClick(window.get(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(TWindowFixture::PageOf(*window), QString("page.html"));
    }

    void backspaceInTheFindFieldErasesInstead()
    {
        auto window = FFixture.Window(FHelp);
        emit window->Browser()->anchorClicked(QUrl("page.html"));
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(window->FindBar()->Field(), "wordx");
        QTest::keyClick(window->FindBar()->Field(), Qt::Key_Backspace);
        QCOMPARE(window->FindBar()->Field()->text(), QString("word"));
        QCOMPARE(TWindowFixture::PageOf(*window), QString("page.html"));
    }

    void titleNamesPageAndFile()
    {
        auto window = FFixture.Window(FHelp);
        QCOMPARE(window->windowTitle(), QString("Start - Test Help"));
        window->ShowAddress("page.html");
        QCOMPARE(window->windowTitle(), QString("Second page - Test Help"));
        QVERIFY(!window->windowIcon().isNull());
    }

    void copyTakesTheSelectionFromAnywhereInTheWindow()
    {
        auto window = FFixture.Window(FHelp);
        QGuiApplication::clipboard()->clear();
        window->Browser()->selectAll();
        window->Pane()->setFocus();
        QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QGuiApplication::clipboard()->text().contains("Alpha one"));
    }

    void ctrlWClosesTheWindow()
    {
        auto window = FFixture.Window(FHelp);
        QTest::keyClick(window.get(), Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!window->isVisible());
    }

    void exportsThePageAsPdf()
    {
        auto window = FFixture.Window(FHelp);
        QTemporaryDir folder;
        const QString path = folder.filePath("page.pdf");
        window->ExportPdf(path);
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
        QVERIFY(pdf.size() > 500);
        QVERIFY_THROWS_EXCEPTION(EPrintError, window->ExportPdf(folder.filePath("no/such/folder/page.pdf")));
    }
};

}  // namespace Brivex

QTEST_MAIN(Brivex::ReadingToolsTest)
#include "ReadingToolsTest.moc"
