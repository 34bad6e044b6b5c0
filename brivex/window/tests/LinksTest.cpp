// Links in a help window: web and mail links go to the desktop's handler (a
// stand-in here, never a real browser), anything else leading out of the file
// is refused with the notice, which goes at the next navigation; and linked
// style sheets apply with or without `type`.
#include "ExternalLinks.hpp"
#include "WindowTestSupport.hpp"

#include <QScopeGuard>
#include <QTextBlock>
#include <QTextBrowser>

#include <optional>

namespace Brivex {

using namespace Testing;

// Clicks links in help windows opened on one small help file and checks where each goes, what the
// window's notice then says, and which colour a heading gets from a linked style sheet. A
// recording opener takes the desktop's place for the run: it notes the address and answers with a
// flag a test can turn to false. Both the list and the flag are reset before every test and data
// row. One test swaps in an opener that runs a program, and puts the recorder back when it ends.
class LinksTest : public QObject {
    Q_OBJECT

private:
    TWindowFixture FFixture;
    std::string FHelp;
    QList<QUrl> FOpened;
    bool FOpenerSucceeds = true;
    // The opener that was in place before the recorder, as SetExternalOpener handed it back;
    // cleanupTestCase installs it again.
    TExternalOpener FDesktop;

    // Takes the first block whose whole text is the heading and reads the colour of its first
    // fragment, where the style sheet's colour ends up. Without such a block the result is an
    // invalid QColor, which never equals a real colour.
    static QColor HeadingColour(const THelpWindow& window, const QString& heading)
    {
        for (QTextBlock block = window.Browser()->document()->begin(); block.isValid(); block = block.next())
            if (block.text() == heading)
                return block.begin().fragment().charFormat().foreground().color();
        return {};
    }

private slots:
    void initTestCase()
    {
        // quoted.html puts href before rel, in upper case and single quotes; unstyled.html links
        // the same sheet as an icon, so only rel tells it apart from a styled page.
        FHelp = FFixture.HelpFile({
            {"style.css", "h1 { color: #234a7a; }"},
            {"index.html", Page("Start", "<h1>Welcome</h1><p><a href=\"page.html\">on</a></p>")},
            {"page.html", Page("Second", "<h1>Second</h1>")},
            {"typed.html", "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"style.css\"></head>"
                           "<body><h1>Typed</h1></body></html>"},
            {"quoted.html",
             "<html><head><LINK HREF='style.css' REL='stylesheet'></head><body><h1>Quoted</h1></body></html>"},
            {"unstyled.html",
             "<html><head><link rel=\"icon\" href=\"style.css\"></head><body><h1>Plain</h1></body></html>"},
        });
        // The recorder captures this, so it must not outlive the test object. It answers inside
        // the click itself, so tests that use it need not wait.
        FDesktop = SetExternalOpener([this](const QUrl& url, TLinkOpened done) {
            FOpened.append(url);
            done(FOpenerSucceeds);
        });
    }
    void cleanupTestCase() { SetExternalOpener(FDesktop); }
    void init()
    {
        // linksLeadingOut expects exactly one recorded address or none, so those of an earlier row
        // must go.
        FOpened.clear();
        FOpenerSucceeds = true;
    }

    void linksLeadingOut_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("toDesktop");
        QTest::newRow("https") << "https://example.invalid/a?b#c" << true;
        // QUrl puts the scheme in lower case, so this checks that an address written in capitals
        // is treated like any other web address.
        QTest::newRow("http") << "HTTP://example.invalid/" << true;
        QTest::newRow("mailto") << "mailto:help@example.invalid" << true;
        QTest::newRow("ftp") << "ftp://example.invalid/file" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        // This row and the two after it have no scheme, so refusing by scheme alone would not
        // catch them.
        QTest::newRow("up out of the file") << "../other.varnel" << false;
        QTest::newRow("absolute path") << "/etc/passwd" << false;
        QTest::newRow("page the file lacks") << "missing.html" << false;
    }
    void linksLeadingOut()
    {
        QFETCH(QString, link);
        QFETCH(bool, toDesktop);
        auto window = FFixture.Window(FHelp);
        // Emitting the signal stands in for a click, so a row needs no matching link in the page.
        emit window->Browser()->anchorClicked(QUrl(link));
        QCOMPARE(TWindowFixture::PageOf(*window), QString("index.html"));  // the page stays
        if (toDesktop) {
            QCOMPARE(FOpened.size(), 1);
            // The address must arrive whole: for the first row that includes the query "b" and the
            // fragment "c".
            QCOMPARE(FOpened.front(), QUrl(link));
            QVERIFY(window->Notice().isEmpty());
        } else {
            QVERIFY(FOpened.isEmpty());
            QVERIFY(window->Notice().contains("not followed"));
        }
    }

    void aDesktopWithoutHandlerIsTold()
    {
        // The address is still recorded, but the answer is false, and the notice must then name
        // the address that did not open.
        FOpenerSucceeds = false;
        auto window = FFixture.Window(FHelp);
        emit window->Browser()->anchorClicked(QUrl("mailto:help@example.invalid"));
        QVERIFY(window->Notice().contains("mailto:help@example.invalid"));
    }

    // The desktop's opener says by its exit whether it found a browser: one
    // that is missing, or ends with a failure (xdg-open without a browser
    // ends with 3), is told in the window once it has ended.
    void theOpenersExitIsItsAnswer_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("opened");
        QTest::newRow("opened") << "/bin/true" << true;
        QTest::newRow("ends with a failure") << "/bin/false" << false;
        QTest::newRow("not installed") << "/nonexistent/xdg-open" << false;
    }
    void theOpenersExitIsItsAnswer()
    {
        QFETCH(QString, program);
        QFETCH(bool, opened);
        // Empty means no answer yet, which a plain bool could not tell from an answer of false.
        std::optional<bool> answer;
        const TExternalOpener opener = OpenerProgram(program);
        // The swap happens while the guard is being made, so the recorder comes back even when a
        // check fails and returns early. The wrapper notes the answer and passes it on in one go,
        // so once answer is set the window has been told too.
        const auto restore = qScopeGuard([this, previous = SetExternalOpener([&](const QUrl& url, TLinkOpened done) {
                                                    opener(url, [&answer, done](bool ok) {
                                                        answer = ok;
                                                        done(ok);
                                                    });
                                                })]() mutable { SetExternalOpener(std::move(previous)); });
        auto window = FFixture.Window(FHelp);
        // The space shows that the notice gives the address in readable form, not with %20.
        emit window->Browser()->anchorClicked(QUrl("https://example.invalid/a b"));
        // The answer may come after the click has returned, so this runs the event loop until it
        // does.
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, opened);
        QCOMPARE(window->Notice().contains("https://example.invalid/a b"), !opened);

        // An answer that comes after its window has gone is dropped.
        answer.reset();
        emit window->Browser()->anchorClicked(QUrl("https://example.invalid/"));
        // The window goes while the program may still be running; getting through the wait below
        // without a crash is the check.
        window.reset();
        QTRY_VERIFY(answer.has_value());
    }

    void theNoticeGoesAtTheNextNavigation()
    {
        auto window = FFixture.Window(FHelp);
        // Gives the history a second page; without it backward() would have nowhere to go and the
        // notice would stay.
        emit window->Browser()->anchorClicked(QUrl("page.html"));
        emit window->Browser()->anchorClicked(QUrl("ftp://example.invalid/"));
        QVERIFY(!window->Notice().isEmpty());
        window->Browser()->backward();
        QVERIFY(window->Notice().isEmpty());

        window->ShowAddress("nothing.html");  // a request the file cannot follow
        QVERIFY(!window->Notice().isEmpty());
        emit window->Browser()->anchorClicked(QUrl("page.html"));
        QVERIFY(window->Notice().isEmpty());
    }

    void styleSheetsApply_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("linked without type") << "index.html"
                                             << "Welcome" << QColor("#234a7a");
        QTest::newRow("linked with type") << "typed.html"
                                          << "Typed" << QColor("#234a7a");
        QTest::newRow("upper case, single quotes") << "quoted.html"
                                                   << "Quoted" << QColor("#234a7a");
        QTest::newRow("not a style sheet") << "unstyled.html"
                                           << "Plain" << QColor();
    }
    void styleSheetsApply()
    {
        QFETCH(QString, page);
        QFETCH(QString, heading);
        QFETCH(QColor, colour);
        auto window = FFixture.Window(FHelp);
        window->ShowAddress(page);
        const QColor shown = HeadingColour(*window, heading);
        // The unstyled row carries an invalid colour: the default text colour is not fixed here,
        // so it is enough that the heading does not have the sheet's.
        if (colour.isValid())
            QCOMPARE(shown, colour);
        else
            QVERIFY(shown != QColor("#234a7a"));
    }
};

}  // namespace Brivex

// Supplies main() with a QApplication, which the widgets need; the moc include below is there
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(Brivex::LinksTest)
#include "LinksTest.moc"
