// The reading tools of a help window, offscreen with real widgets and real
// keys: find in page and its options, the notice, zoom, history, copy, close,
// title, PDF export and where its dialog starts.
#include "FindBar.hpp"
#include "NavigationPane.hpp"
#include "PagePrinting.hpp"
#include "PageZoom.hpp"
#include "ScopedEnv.hpp"
#include "WindowTestSupport.hpp"
#include "WindowTitle.hpp"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTimer>

namespace Brivex {

using namespace Testing;

// Each test opens its own window on the same help file and drives it mostly with key presses, so
// the shortcuts are covered along with what they do.
class ReadingToolsTest : public QObject {
    Q_OBJECT

private:
    TWindowFixture FFixture;
    // Written once in initTestCase; the tests open it but do not change it.
    std::string FHelp;

    // The find bar selects the match it stands on, so the start of the selection tells which match
    // that is.
    static int MatchAt(const THelpWindow& window) { return window.Browser()->textCursor().selectionStart(); }
    // Takes the find marks alone, leaving out highlights of other kinds. The positions come in the
    // order of the marks, which the tests take to be the order on the page.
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
        // index.html has "alpha" three times, each in a different case: Alpha, alpha and ALPHA.
        // page.html does not have it at all, so the count has to fall to nothing there.
        FHelp = FFixture.HelpFile({
            {"style.css", "h1 { color: #234a7a; }"},
            {"index.html", Page("Start", "<h1>Welcome</h1><p>Alpha one, alpha two.</p><p>And ALPHA three.</p>"
                                         "<p><a href=\"page.html\">on</a></p>")},
            {"page.html", Page("Second page", "<p>No such word here.</p>")},
        });
    }
    // The zoom level outlives a window, so a test that measures the normal size needs the settings
    // cleared first.
    void init() { TWindowFixture::ForgetUserSettings(); }

    void findMarksAllAndMovesWithWrap()
    {
        auto window = FFixture.Window(FHelp);
        // Sent to the window and not to the bar, as the bar is still closed and the shortcut has
        // to open it and move the focus into its field.
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
        QLineEdit* field = window->FindBar()->Field();
        QVERIFY(window->FindBar()->isVisible());
        QVERIFY(field->hasFocus());
        // The search runs while the text is typed, with no Return. Each further letter has to stay
        // on the first match that still fits instead of moving on, so after five letters the
        // cursor is still at the first.
        QTest::keyClicks(field, "alpha");
        const QList<int> matches = MatchStarts(*window);
        QCOMPARE(matches.size(), 3);  // without regard to case
        QCOMPARE(MatchAt(*window), matches[0]);

        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(MatchAt(*window), matches[1]);
        // F3 does the same as Return, and with Shift both go back. The steps mix the two to show
        // that they share one position.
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
        // The text stays in the field when the page changes, so the search is made again on the
        // new page and finds nothing.
        QCOMPARE(window->FindBar()->MatchCount(), 0);
        window->Browser()->backward();
        // Going back finds all three again without a key pressed in the field.
        QCOMPARE(window->FindBar()->MatchCount(), 3);
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!window->FindBar()->isVisible());
        // The marks are drawn as the browser's extra selections, so an empty list means none is
        // left on the page.
        QVERIFY(window->Browser()->extraSelections().isEmpty());
    }

    // The rows count matches in index.html, where the three words are Alpha, alpha and ALPHA.
    void findOptionsNarrowTheMatches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<int>("matches");
        QTest::newRow("any case") << "alpha" << false << false << 3;
        QTest::newRow("match case") << "ALPHA" << true << false << 1;
        QTest::newRow("inside words") << "lph" << false << false << 3;
        // "lph" is found only inside longer words, so asking for whole words leaves none.
        QTest::newRow("whole words") << "lph" << false << true << 0;
        // With both options on, only the "Alpha" that opens the first paragraph remains.
        QTest::newRow("whole words and case") << "Alpha" << true << true << 1;
    }
    void findOptionsNarrowTheMatches()
    {
        QFETCH(QString, text);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWords);
        QFETCH(int, matches);
        auto window = FFixture.Window(FHelp);
        TFindBar* bar = window->FindBar();
        bar->Open();
        // Typed before the options are ticked, so the count below is right only if ticking
        // searches again.
        QTest::keyClicks(bar->Field(), text);
        // Ticking an option finds again at once; the keys reach them from the field.
        if (matchCase)
            QTest::keyClick(window.get(), Qt::Key_M, Qt::AltModifier);
        if (wholeWords)
            QTest::keyClick(window.get(), Qt::Key_W, Qt::AltModifier);
        // Waits for each box to reach its expected state before counting, so the count is not
        // taken while a click is still pending.
        QTRY_COMPARE(bar->MatchCase()->isChecked(), matchCase);  // a mnemonic clicks after a moment
        QTRY_COMPARE(bar->WholeWords()->isChecked(), wholeWords);
        QCOMPARE(bar->MatchCount(), matches);
        // The selected text is compared without case because "alpha" may stand on "Alpha". With no
        // matches there is no selected match to compare.
        if (matches > 0)
            QVERIFY(window->Browser()->textCursor().selectedText().compare(text, Qt::CaseInsensitive) == 0);
        // Escape is pressed on a check box here, not in the field, so the bar has to handle the
        // key for its controls too.
        QTest::keyClick(bar->MatchCase(), Qt::Key_Escape);  // from any of the bar's controls
        QVERIFY(bar->isHidden());
    }

    // The notice stands above the page, not over it: the page's first
    // heading stays in view beside it, and the page keeps its width.
    void theNoticeCoversNothingOfThePage()
    {
        auto window = FFixture.Window(FHelp);
        QTextBrowser* page = window->Browser();
        // Taken before the notice appears, to compare with at the end.
        const int width = page->viewport()->width();
        // Stands for a click on a link the window answers with a notice. Names under .invalid are
        // reserved and never resolve, so nothing is reached.
        emit page->anchorClicked(QUrl("ftp://example.invalid/"));
        QVERIFY(!window->Notice().isEmpty());
        const QWidget* notice = window->findChild<QWidget*>("notice");
        // The notice and the page's viewport have different parents, so both are brought into the
        // window's coordinates before they are compared.
        const auto areaOf = [&](const QWidget* widget) {
            return QRect(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
        };
        // Tried again until it holds, because the layout makes room for the notice only when later
        // events are handled.
        QTRY_VERIFY(!areaOf(notice).intersects(areaOf(page->viewport())));
        // cursorRect is given in the viewport's coordinates, so a heading scrolled out of view
        // would fall outside the viewport's rectangle.
        QVERIFY(page->viewport()->rect().contains(page->cursorRect(page->document()->find("Welcome"))));
        QCOMPARE(page->viewport()->width(), width);
    }

    void zoomKeysAndTheirMemory()
    {
        auto window = FFixture.Window(FHelp);
        const qreal normal = window->Browser()->font().pointSizeF();
        // Plus and Equal both zoom in, since on many keyboards the plus sign is Shift with the
        // equals key. Two presses take the level from 0 to 2.
        QTest::keyClick(window.get(), Qt::Key_Plus, Qt::ControlModifier);
        QTest::keyClick(window.get(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(window->Zoom().Level(), 2);
        QVERIFY(window->Browser()->font().pointSizeF() > normal);
        QTest::keyClick(window.get(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(window->Zoom().Level(), 1);

        // The user's level is where the next window starts.
        auto next = FFixture.Window(FHelp);
        // The first window was left at level 1, and that is what was kept.
        QCOMPARE(next->Zoom().Level(), 1);
        QCOMPARE(next->Browser()->font().pointSizeF(), window->Browser()->font().pointSizeF());
        QTest::keyClick(next.get(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(next->Zoom().Level(), 0);
        // The normal size was measured in the first window at level 0, so going back has to give
        // exactly that size with no rounding left over.
        QCOMPARE(next->Browser()->font().pointSizeF(), normal);

        // Far more presses than there are levels down. The level has to stop at MinLevel instead
        // of reaching -40, and the size there still has to be one a font can have.
        for (int i = 0; i < 40; ++i)
            QTest::keyClick(next.get(), Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(next->Zoom().Level(), TPageZoom::MinLevel);
        QVERIFY(next->Browser()->font().pointSizeF() > 0);
    }

    // The keys and modifiers are carried as int and turned back into Qt's types where they are
    // pressed.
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
        // Follows the link as a click would, so index.html goes into the history for the key to
        // return to.
        emit window->Browser()->anchorClicked(QUrl("page.html"));
        QCOMPARE(TWindowFixture::PageOf(*window), QString("page.html"));
        // With the focus on the page, Backspace means going back; in a text field it erases, as
        // the next test shows.
        window->Browser()->setFocus();
        QTest::keyClick(window.get(), Qt::Key(backKey), Qt::KeyboardModifiers(backModifiers));
        QCOMPARE(TWindowFixture::PageOf(*window), QString("index.html"));
        // Going back must keep the page it left, so that forward finds it again.
        QTest::keyClick(window.get(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(TWindowFixture::PageOf(*window), QString("page.html"));
    }

    void backspaceInTheFindFieldErasesInstead()
    {
        auto window = FFixture.Window(FHelp);
        // Gives the window a page to go back to. Without one, Backspace could not leave the page
        // and the last check would prove nothing.
        emit window->Browser()->anchorClicked(QUrl("page.html"));
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(window->FindBar()->Field(), "wordx");
        QTest::keyClick(window->FindBar()->Field(), Qt::Key_Backspace);
        QCOMPARE(window->FindBar()->Field()->text(), QString("word"));
        // Had the history taken the key, this would be index.html.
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

    // Each row is the page's title, the help file's title and the window title made of them. The
    // set's name is wanted once, at the end, whatever form the page's own title has.
    void titleSaysEachNameOnce_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::newRow("the page's, then the file's") << "Second page"
                                                     << "Test Help"
                                                     << "Second page - Test Help";
        // A title of blanks counts as none, so the file's name stands alone with no dash before
        // it.
        QTest::newRow("no page title") << "  "
                                       << "Test Help"
                                       << "Test Help";
        // The two are the same but for case, so one is enough, in the page's spelling.
        QTest::newRow("the file's title as the page's") << "test help"
                                                        << "Test Help"
                                                        << "test help";
        // The page says more than the file does, and the longer name with its version is the one
        // kept.
        QTest::newRow("the set after the page, with its version") << "QString Class | Qt Core 5.15.8"
                                                                  << "Qt Core"
                                                                  << "QString Class - Qt Core 5.15.8";
        QTest::newRow("the set after the page, as the file's") << "QString Class | Qt Core 5.15.8"
                                                               << "Qt Core 5.15.8"
                                                               << "QString Class - Qt Core 5.15.8";
        // Only the last part, "Qt", is the file's name. The dash inside the page's own name stays,
        // and the long dash before the set's name becomes a plain one.
        QTest::newRow("a dash in the page's own name") << "Signals & Slots - Qt Core \u2014 Qt"
                                                       << "Qt"
                                                       << "Signals & Slots - Qt Core - Qt";
        // Here the set comes first, before a colon, and is moved to the end.
        QTest::newRow("the set before the page") << "libzip: zip_open"
                                                 << "libzip"
                                                 << "zip_open - libzip";
        // "Qt Core" is not this file's name, so it stays as part of the page's title.
        QTest::newRow("another set's name, kept") << "QString Class | Qt Core"
                                                  << "Qt Gui"
                                                  << "QString Class | Qt Core - Qt Gui";
        // "Qt Coreutils" begins with "Qt Core" but the word goes on, so it does not count as the
        // file's name.
        QTest::newRow("a longer word, not the set's name") << "Intro - Qt Coreutils"
                                                           << "Qt Core"
                                                           << "Intro - Qt Coreutils - Qt Core";
    }
    void titleSaysEachNameOnce()
    {
        QFETCH(QString, page);
        QFETCH(QString, file);
        QTEST(WindowTitle(page, file), "title");
    }

    void copyTakesTheSelectionFromAnywhereInTheWindow()
    {
        auto window = FFixture.Window(FHelp);
        // Cleared so that text from an earlier copy cannot pass for this one.
        QGuiApplication::clipboard()->clear();
        window->Browser()->selectAll();
        // With the focus in the pane, the browser does not get the key press, so the window's own
        // shortcut has to do the copying.
        window->Pane()->setFocus();
        QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QGuiApplication::clipboard()->text().contains("Alpha one"));
    }

    void ctrlWClosesTheWindow()
    {
        auto window = FFixture.Window(FHelp);
        QTest::keyClick(window.get(), Qt::Key_W, Qt::ControlModifier);
        // The closed window is still held by `window`, so it can be asked.
        QVERIFY(!window->isVisible());
    }

    void exportsThePageAsPdf()
    {
        auto window = FFixture.Window(FHelp);
        // Removed with all it holds when the test ends, whether it passes or not.
        QTemporaryDir folder;
        const QString path = folder.filePath("page.pdf");
        window->ExportPdf(path);
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // The five bytes a PDF file begins with. The size check after it rules out a file that is
        // hardly more than its header.
        QVERIFY(pdf.read(5) == "%PDF-");
        QVERIFY(pdf.size() > 500);
        // A folder that does not exist is reported by an exception, and the export does not make
        // the folder.
        QVERIFY_THROWS_EXCEPTION(EPrintError, window->ExportPdf(folder.filePath("no/such/folder/page.pdf")));
        // The PDF carries the page's title, for the reader's PDF viewer.
        QVERIFY(pdf.seek(0));
        const QByteArray bytes = pdf.readAll();
        QByteArray title("/Title (\xFE\xFF");  // UTF-16 with its byte order mark
        // Each letter takes two bytes with the high one first, so "S" is 00 53. The zero is
        // appended as a single character, since a C string would end at it.
        for (const char c : QByteArray("Start"))
            title.append('\0').append(c);
        // The closing bracket is part of the search, so a title that merely begins with "Start"
        // does not match.
        QVERIFY(bytes.contains(title + ")"));
    }

    void exportOntoWhatIsNotAFileOfItsOwnIsRefused()
    {
        auto window = FFixture.Window(FHelp);
        QTemporaryDir folder;
        const QString kept = folder.filePath("kept.txt");
        {
            // The inner block closes the file, so the words are on disk before anything is
            // exported over them.
            QFile file(kept);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the user's own words");
        }
        // A link someone left where the PDF is to go: the file it points to stays as it was.
        const QString link = folder.filePath("link.pdf");
        QVERIFY(QFile::link(kept, link));
        QVERIFY_THROWS_EXCEPTION(EPrintError, window->ExportPdf(link));
        // Exported a second time to read the message, which has to give the reason and the path
        // the user chose.
        try {
            window->ExportPdf(link);
        } catch (const EPrintError& e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains("symbolic link"), e.what());
            QVERIFY2(QString::fromUtf8(e.what()).contains(link), e.what());
        }
        // A link to nothing counts as not existing, so a check for an existing file alone would
        // take the path for free, and writing through the link would create "nowhere".
        QVERIFY(QFile::link(folder.filePath("nowhere"), folder.filePath("dangling.pdf")));
        QVERIFY_THROWS_EXCEPTION(EPrintError, window->ExportPdf(folder.filePath("dangling.pdf")));
        QVERIFY(!QFileInfo::exists(folder.filePath("nowhere")));
        // A read-only file is the user's way of saying "keep this".
        QVERIFY(QFile::setPermissions(kept, QFileDevice::ReadOwner));
        // Replacing a file by renaming another onto it needs rights to the folder, not to the
        // file, so its read-only state has to be checked for itself.
        QVERIFY_THROWS_EXCEPTION(EPrintError, window->ExportPdf(kept));
        QVERIFY(QDir(folder.path()).mkdir("folder.pdf"));
        QVERIFY_THROWS_EXCEPTION(EPrintError, window->ExportPdf(folder.filePath("folder.pdf")));
        QFile file(kept);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Unchanged after both the link to it and its own name were given as the place to export
        // to. The three entries counted next are kept.txt, link.pdf and dangling.pdf; QDir::System
        // is what lists the dangling link, and folder.pdf is a folder and not counted.
        QCOMPARE(file.readAll(), QByteArray("the user's own words"));
        // Nothing written aside is left behind.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3);
    }

    void theExportDialogStartsWhereTheLastExportWent()
    {
        auto window = FFixture.Window(FHelp);
        // Three separate folders, so the place a dialog starts in tells whether it came from home,
        // the working folder or the last export.
        QTemporaryDir home, started, chosen;
        TestSupport::TScopedEnv homeVariable("HOME", home.path().toStdString());
        const QString workingFolder = QDir::currentPath();
        // A working folder unlike home, so a dialog that falls back on it is noticed. The old one
        // is put back before the checks, which can leave the test early, and before this folder is
        // deleted.
        QDir::setCurrent(started.path());
        QStringList startedIn;
        // Reads where each dialog starts; the first exports into `chosen`, the second is cancelled.
        const auto answer = [&](const QString& path) {
            // The path is copied into the inner lambda, because the timer fires after `answer` has
            // returned and a reference to its parameter would no longer be valid.
            QTimer::singleShot(0, [&, path] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                // Read before a file is selected, as selecting one in another folder moves the
                // dialog there.
                startedIn.append(dialog->directory().absolutePath());
                if (path.isEmpty())
                    dialog->reject();
                else {
                    dialog->selectFile(path);
                    // QFileDialog makes accept protected while QDialog has it public, so the call
                    // goes through the base class. It is virtual, and QFileDialog's own version
                    // still runs.
                    static_cast<QDialog*>(dialog)->accept();
                }
            });
        };
        answer(chosen.filePath("first.pdf"));
        window->Actions().ExportPdf->trigger();
        // The empty path cancels this dialog, which is opened only to see where it starts.
        answer({});
        window->Actions().ExportPdf->trigger();
        QDir::setCurrent(workingFolder);
        // Shows that the first export was really made, since the second starting place depends on
        // it.
        QVERIFY(QFile::exists(chosen.filePath("first.pdf")));
        // No documents folder in this home: home itself, never the working folder.
        QCOMPARE(startedIn, QStringList({QDir(home.path()).absolutePath(), QDir(chosen.path()).absolutePath()}));
    }
};

}  // namespace Brivex

// Makes a QApplication, which the windows, the clipboard and the file dialog need. The moc file
// follows because the test class is declared in this source file.
QTEST_MAIN(Brivex::ReadingToolsTest)
#include "ReadingToolsTest.moc"
