// Every request of the help layer, through the bridge: the parameter string
// the recorder receives in the viewer program's place, byte for byte, the
// placement beside a window, the presence probe and closing.
#include "Varnel.HelpClient.hpp"

#include "ProgramFiles.hpp"
#include "RecordingViewer.hpp"

#include "System.Presence.hpp"
#include "Vcl.VarnelHelpViewer.hpp"

#include "Child.hpp"
#include "Processes.hpp"
#include "TempDir.hpp"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <fstream>
#include <functional>
#include <memory>

using Varnel::HelpClient::THelpClient;
using Vcl::VarnelHelpViewer::HelpViewer;

namespace {

// Adds the double quotes that the expected parameter strings carry around the help file. Quotes
// inside s are not escaped, so it suits only paths without any.
QString Quoted(const QString& s) { return u'"' + s + u'"'; }

// A blank and letters beyond ASCII, which reach the viewer unchanged.
const QString HelpFile = QStringLiteral("/srv/Hilfe für Ärzte/Notes.varnel");

}  // namespace

// One client, one window and one recorder serve every test. A test sets the client up, makes a
// request, and compares what the recorder was started with; because the recorder is a separate
// process, its record arrives some time after the request has returned, so each comparison is
// preceded by a wait. Settings would leak from one test to the next if init did not put them back.
class THelpClientTest : public QObject {
    Q_OBJECT

    TRecordingViewer Viewer;
    std::unique_ptr<THelpClient> Client;
    std::unique_ptr<QWidget> Window;

    // Places the window's outer frame, which the offscreen platform draws too.
    void PlaceWindow(const QRect& frame)
    {
        // move() takes the frame's corner but resize() the size without the frame, so the border's
        // extent is taken off first. With a border of 4 by 30, a 500 by 600 frame needs a 496 by
        // 570 widget.
        const QSize border = Window->frameGeometry().size() - Window->size();
        Window->move(frame.topLeft());
        Window->resize(frame.size() - border);
        // The /defpos numbers the tests expect are worked out from this exact frame. A mismatch
        // fails the test here, though it returns only from this helper and the caller runs on.
        QCOMPARE(Window->frameGeometry(), frame);
    }

    void ExpectRecords(const QStringList& expected)
    {
        // Waits for the expected number, then compares the whole list in order, so a surplus
        // record that has arrived by then fails as well.
        QVERIFY(Viewer.WaitForRecords(expected.size()));
        QCOMPARE(Viewer.Records(), expected);
    }

    // The parameter string of the one start the request makes. Each start's
    // record is awaited before the next start: two starts in a row may
    // record in either order.
    QString SentBy(const std::function<bool()>& request)
    {
        // Drops earlier records, so that the single one awaited below belongs to this request.
        Viewer.Clear();
        // Failures come back as text in parentheses. Expected strings begin with a quote, so such
        // a text can never match one, and the failed comparison shows what went wrong.
        if (!request())
            return QStringLiteral("(nothing started)");
        if (!Viewer.WaitForRecords(1) || Viewer.Records().size() != 1)
            return QStringLiteral("(%1 records)").arg(Viewer.Records().size());
        return Viewer.Records().front();
    }

private slots:
    void initTestCase()
    {
        Client = std::make_unique<THelpClient>();
        Client->SetViewerProgram(Viewer.Program());
        Window = std::make_unique<QWidget>();
        Window->show();
        // Placement is asked for only beside a shown window, so the tests start once this one is
        // on screen.
        QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
    }

    // Qt Test calls this before every test function and again before every data row, so each row
    // starts with the same help file, no placement and no records.
    void init()
    {
        Client->SetHelpFile(HelpFile);
        Client->SetPlaceBeside(nullptr);
        Client->SetStayOnTop(false);
        Viewer.Clear();
    }

    void requests_data()
    {
        QTest::addColumn<QString>("request");
        // Kept as text for every kind of request; requests() turns it into a number for a context
        // and ignores it for the contents.
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<bool>("onTop");
        // The frame's outer width, from which both the left edge and the width in /defpos follow.
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");  // after the quoted help file
        QTest::newRow("contents") << "contents"
                                  << "" << false << false << 500 << "";
        QTest::newRow("context") << "context"
                                 << "1001" << false << false << 500 << " 1001";
        QTest::newRow("negative context") << "context"
                                          << "-5" << false << false << 500 << " -5";
        QTest::newRow("context 0 is the start page") << "context"
                                                     << "0" << false << false << 500 << "";
        QTest::newRow("keyword") << "keyword"
                                 << "topic2" << false << false << 500 << " \"index.html?topic2.html\"";
        QTest::newRow("keyword with anchor")
            << "keyword"
            << "topic1#anchor1" << false << false << 500 << " \"index.html?topic1.html#anchor1\"";
        QTest::newRow("empty keyword") << "keyword"
                                       << "" << false << false << 500 << " \"index.html?.html\"";
        QTest::newRow("topic") << "topic"
                               << "topic3" << false << false << 500 << " \"index.html?topic3.html\"";
        // Only the first hash separates topic from anchor: "a#b#c" becomes page a.html with anchor
        // b#c.
        QTest::newRow("topic with two hashes") << "topic"
                                               << "a#b#c" << false << false << 500 << " \"index.html?a.html#b#c\"";
        QTest::newRow("topic beyond ASCII") << "topic"
                                            << "Größe#Maß" << false << false << 500 << " \"index.html?Größe.html#Maß\"";
        // The help window starts at the frame's right edge, 100 + 500 = 600, keeps its top of 50
        // and height of 600, and is 1.6 times as wide: 500 * 1.6 = 800.
        QTest::newRow("contents placed") << "contents"
                                         << "" << true << false << 500 << " /defpos:600,50,800,600";
        QTest::newRow("context placed on top")
            << "context"
            << "1001" << true << true << 500 << " 1001 /defpos:600,50,800,600,stayontop";
        QTest::newRow("keyword placed") << "keyword"
                                        << "topic2" << true << false << 500
                                        << " \"index.html?topic2.html\" /defpos:600,50,800,600";
        // The left edge moves to 100 + 501 = 601, and the width of 501 * 1.6 = 801.6 is sent as
        // 802, where cutting off the fraction would give 801.
        QTest::newRow("801.6 rounds up") << "context"
                                         << "1001" << true << false << 501 << " 1001 /defpos:601,50,802,600";
        // The on-top wish travels only as a part of /defpos, so without a placement it leaves no
        // trace in the parameter string.
        QTest::newRow("on top without placement") << "context"
                                                  << "1001" << false << true << 500 << " 1001";
    }

    void requests()
    {
        QFETCH(QString, request);
        QFETCH(QString, argument);
        QFETCH(bool, placed);
        QFETCH(bool, onTop);
        QFETCH(int, width);
        QFETCH(QString, expected);
        // The window is placed for the unplaced rows too, which shows that a visible window alone
        // adds no /defpos.
        PlaceWindow({100, 50, width, 600});
        // Any widget of the window will do.
        Client->SetPlaceBeside(placed ? Window.get() : nullptr);
        Client->SetStayOnTop(onTop);
        bool started = false;
        if (request == "contents")
            started = Client->ShowContents();
        else if (request == "context")
            started = Client->ShowContext(argument.toInt());
        else if (request == "keyword")
            started = Client->ShowKeyword(argument);
        else
            started = Client->ShowTopic(argument);
        QVERIFY(started);
        ExpectRecords({Quoted(HelpFile) + expected});
    }

    // The frame is read at each request: the help window follows its window,
    // and none is asked for beside a window that is not shown.
    void placementAtEachRequest()
    {
        const auto context = [this] { return Client->ShowContext(1001); };
        Client->SetPlaceBeside(Window.get());
        PlaceWindow({100, 50, 500, 600});
        QCOMPARE(SentBy(context), Quoted(HelpFile) + " 1001 /defpos:600,50,800,600");
        // A frame partly off the screen's left is not pulled back: -300 + 250 = -50 is sent as it
        // is, with a width of 250 * 1.6 = 400.
        PlaceWindow({-300, 20, 250, 400});
        QCOMPARE(SentBy(context), Quoted(HelpFile) + " 1001 /defpos:-50,20,400,400");
        // The client still has the window set here; being hidden is enough to drop the placement.
        Window->hide();
        QCOMPARE(SentBy(context), Quoted(HelpFile) + " 1001");
        // Shown again so that the last comparison rests on the null window alone, and because
        // later tests share this window.
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
        Client->SetPlaceBeside(nullptr);
        QCOMPARE(SentBy(context), Quoted(HelpFile) + " 1001");
    }

    void relativeHelpFileIsTakenFromTheProgramsFolder()
    {
        Client->SetHelpFile(QStringLiteral("../share/notes/help/Notes.varnel"));
        // cleanPath resolves the "..": for a program in /opt/notes/bin the result is
        // /opt/notes/share/notes/help/Notes.varnel.
        const QString expected = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                 QStringLiteral("/../share/notes/help/Notes.varnel"));
        // The getter already gives the absolute path, and the request below must send that same
        // path.
        QCOMPARE(Client->HelpFile(), expected);
        QVERIFY(Client->ShowContents());
        ExpectRecords({Quoted(expected)});
    }

    void noHelpFileStartsNothing()
    {
        Client->SetHelpFile(QString());
        QVERIFY(!Client->ShowContents());
        QVERIFY(!Client->ShowContext(1001));
        QVERIFY(!Client->ShowKeyword(QStringLiteral("topic2")));
        QVERIFY(!Client->IsShowingHelp());
        // Without a help file even closing answers false, unlike a close with a help file set but
        // nothing opened, which succeeds.
        QVERIFY(!Client->CloseHelp());
        // Once every program started has ended, its record would be there.
        QVERIFY(QTest::qWaitFor([] { return TestSupport::CountChildren() == 0; }, 30000));
        QCOMPARE(Viewer.Records(), QStringList());
    }

    void defaultHelpFileIsBesideTheProgram()
    {
        // A client of its own, since the shared one has had its help file set by init.
        const THelpClient fresh;
        QCOMPARE(fresh.HelpFile(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/help/HelpClientTest.varnel"));
    }

    void defaultViewerProgram_data()
    {
        QTest::addColumn<QString>("beside");  // what stands at Brivex.exe beside the program
        QTest::addColumn<bool>("chosen");
        QTest::newRow("a program") << "file" << true;
        QTest::newRow("nothing") << "" << false;
        QTest::newRow("a folder") << "folder" << false;
    }

    // The bridge's own rule for what counts as the viewer program's file.
    void defaultViewerProgram()
    {
        QFETCH(QString, beside);
        QFETCH(bool, chosen);
        const TestSupport::TTempDir dir;
        const QString folder = QString::fromStdString(dir.Path().string());
        const QString program = folder + QStringLiteral("/Brivex.exe");
        if (beside == "file")
            std::ofstream(program.toStdString()) << "#!/bin/sh\n";
        else if (beside == "folder")
            QVERIFY(QDir().mkdir(program));
        // Passed in as a plain string and never created here, so the fallback is returned without
        // this test needing an installed viewer.
        const QString installed = QStringLiteral("/usr/lib/brivex/Brivex.exe");
        // Only a regular file beside the program wins; a folder of the same name counts as nothing
        // there.
        QCOMPARE(Varnel::ProgramFiles::DefaultViewerProgram(folder, installed), chosen ? program : installed);
    }

    // The bridge is there in a program that links the layer alone, and at
    // its end closes the help it opened that is still showing.
    void anApplicationOnTheLayerAloneClosesAtItsEnd()
    {
        // The recorder does not hold the presence object itself, so the test holds it in the
        // viewer's place. The hold must outlast the child process, which otherwise would find no
        // help showing at its end and send no close.
        const auto hold = System::Presence::THold::TryAcquire(Viewer.Name().toStdU16String());
        QVERIFY(hold);
        const TestSupport::TRun run = TestSupport::Run(
            HELP_WIDGETS_PROGRAM, {Viewer.Program().toStdString(), HelpFile.toStdString()},
            {.Environment = {"QT_QPA_PLATFORM=offscreen"}, .Error = TestSupport::TStream::Pipe()});
        // The child answers 0 only when its contents request was started, 1 when it was not and 2
        // for a wrong number of arguments.
        QCOMPARE(run.Status, 0);
        QVERIFY(Viewer.WaitForRecords(2));
        QStringList records = Viewer.Records();
        // The contents request and the close are separate starts and may record in either order.
        // Sorted, the bare help file comes first, being the beginning of the other string.
        records.sort();
        QCOMPARE(records, QStringList({Quoted(HelpFile), Quoted(HelpFile) + " close"}));
    }

    // The probe answers for the viewer program as a whole, and closing sends
    // one close request for each help file the bridge opened.
    void showingAndClosing()
    {
        QVERIFY(Client->ShowContents());
        const QString other = QStringLiteral("/srv/other.varnel");
        Client->SetHelpFile(other);
        QVERIFY(Client->ShowContents());
        QVERIFY(Viewer.WaitForRecords(2));
        Viewer.Clear();
        // Starting the recorder twice has not made help count as showing: the answer depends on
        // the presence object, not on what was opened.
        QVERIFY(!Client->IsShowingHelp());

        const auto hold = System::Presence::THold::TryAcquire(Viewer.Name().toStdU16String());
        QVERIFY(hold);
        QVERIFY(Client->IsShowingHelp());
        QStringList expected;
        // The list belongs to the bridge, which the whole process shares, so it can also name
        // files opened by earlier tests. Expectations are therefore built from it, and before
        // CloseHelp, which empties it.
        for (int i = 0; i < HelpViewer->HelpFilesOpened().Count(); ++i)
            expected.append(Quoted(QString::fromStdU16String(HelpViewer->HelpFilesOpened()[i])) + " close");
        // Both files opened above must be in the list; otherwise an empty or incomplete list would
        // let the comparison below pass for nothing.
        QVERIFY(expected.contains(Quoted(HelpFile) + " close"));
        QVERIFY(expected.contains(Quoted(other) + " close"));
        QVERIFY(Client->CloseHelp());
        QVERIFY(Viewer.WaitForRecords(expected.size()));
        QStringList records = Viewer.Records();
        records.sort();
        // Each close is a start of its own with no fixed order of recording, so both sides are
        // sorted.
        expected.sort();
        QCOMPARE(records, expected);
        QCOMPARE(HelpViewer->HelpFilesOpened().Count(), 0);
    }
};

int main(int argc, char* argv[])
{
    // Constructed before the test object and so destroyed after it, because the test owns a
    // QWidget, which may not outlive the application.
    QApplication application(argc, argv);
    THelpClientTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HelpClientTest.moc"
