// Drives the demo window with the recorder program in place of the viewer
// program and checks the parameter string of every kind of help request.
#include "PellbrookMain.hpp"
#include "MessageBoxAnswerer.hpp"
#include "RecordingViewer.hpp"

#include "System.Presence.hpp"
#include "Vcl.Forms.hpp"
#include "Vcl.VarnelHelpViewer.hpp"

#include "Processes.hpp"

#include <QTest>

#include <memory>

using PellbrookMain::TFrmHelpViewerMain;
using Vcl::Forms::Application;
using Vcl::VarnelHelpViewer::HelpViewer;

namespace {

// Adds no escaping, so it suits only paths that hold no quote character themselves.
QString Quoted(const QString& s) { return u'"' + s + u'"'; }

}  // namespace

// Qt Test runs the private slots in the order they are declared, with init and cleanup around each
// data row. The window is new for each row, but the application and the bridge last for the whole
// process, so placement and opened help files carry over from one row to the next. Moving a slot
// can therefore change what it sees.
class TPellbrookMainTest : public QObject {
    Q_OBJECT

    TRecordingViewer Viewer;
    std::unique_ptr<TFrmHelpViewerMain> Window;
    // The help file the window must find beside the program.
    QString HelpFile;

    // `pattern` with {F} standing for the quoted help file.
    QString Expected(const QString& pattern) const
    {
        // With this, "{F} 1001" becomes the help file's path in quotes, a space and 1001.
        return QString(pattern).replace(QStringLiteral("{F}"), Quoted(HelpFile));
    }

    // Places the window's outer frame, which the offscreen platform draws too.
    void PlaceWindow(int width)
    {
        // The expected placements follow from this frame. At width 500 its right edge is 100 + 500
        // = 600, which is the help window's left; top 50 and height 600 are taken over, and 800 is
        // 1.6 times 500.
        const QRect frame(100, 50, width, 600);
        // move() positions the frame but resize() sets the size without it, so the border has to
        // be measured and taken off first.
        const QSize border = Window->frameGeometry().size() - Window->size();
        Window->move(frame.topLeft());
        Window->resize(frame.size() - border);
        QCOMPARE(Window->frameGeometry(), frame);
    }

    void SetPlacementBoxes(bool defPos, bool stayOnTop)
    {
        // The position box goes first, because the stay-on-top box is enabled only while it is
        // ticked, and click() does nothing on a disabled button. Asking for false and true
        // together therefore leaves both boxes clear.
        if (Window->cbDefPos->isChecked() != defPos)
            Window->cbDefPos->click();
        if (Window->cbDefStayontop->isChecked() != stayOnTop)
            Window->cbDefStayontop->click();
    }

    void ExpectRecords(const QStringList& expected)
    {
        // The viewer is a separate process, so its record arrives some time after the click. The
        // wait is for at least this many, and the exact comparison then also catches a surplus
        // record that is already there.
        QVERIFY(Viewer.WaitForRecords(expected.size()));
        QCOMPARE(Viewer.Records(), expected);
    }

private slots:
    void initTestCase()
    {
        // Needs the application object, which main creates before the test runs.
        HelpFile = QCoreApplication::applicationDirPath() + QStringLiteral("/help/Varnel-Kodo-Help.varnel");
    }

    void init()
    {
        Window = std::make_unique<TFrmHelpViewerMain>();
        QCOMPARE(QString::fromStdU16String(Application->HelpFile()), HelpFile);
        HelpViewer->SetViewerApp(Viewer.Program().toStdU16String());
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
        // Comes last, so that each row counts its records from zero.
        Viewer.Clear();
    }

    void cleanup() { Window.reset(); }

    // Runs first: the placement stays in the bridge for the whole process.
    void showTopicBeforeAnyRequestSendsNoPlacement()
    {
        // Ticking the boxes hands the bridge nothing by itself; a placement reaches it only with a
        // request that goes through the help hook.
        SetPlacementBoxes(true, true);
        Window->btnShowTopic->click();
        ExpectRecords({Expected(QStringLiteral("{F} \"index.html?topic3.html\""))});
    }

    void f1_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("defPos");
        QTest::addColumn<bool>("stayOnTop");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Edit1") << "Edit1" << false << false << "{F} 1001";
        QTest::newRow("Edit2 falls back to the window") << "Edit2" << false << false << "{F} 1000";
        QTest::newRow("Edit3") << "Edit3" << false << false << "{F} \"index.html?topic2.html\"";
        QTest::newRow("Edit4") << "Edit4" << false << false << "{F} \"index.html?topic1.html#anchor1\"";
        QTest::newRow("Edit4 placed") << "Edit4" << true << false
                                      << "{F} \"index.html?topic1.html#anchor1\" /defpos:600,50,800,600";
        QTest::newRow("button") << "btnIsHelpShowing" << false << false << "{F} 1000";
        QTest::newRow("check box") << "cbDefPos" << false << false << "{F} 1000";
        // This box can take the focus only while it is enabled, so the row has to tick the
        // position box as well.
        QTest::newRow("enabled stay-on-top box")
            << "cbDefStayontop" << true << true << "{F} 1000 /defpos:600,50,800,600,stayontop";
    }

    void f1()
    {
        QFETCH(QString, control);
        QFETCH(bool, defPos);
        QFETCH(bool, stayOnTop);
        QFETCH(QString, expected);
        PlaceWindow(500);
        SetPlacementBoxes(defPos, stayOnTop);
        // The data rows name controls by object name, so renaming a control breaks the lookup here
        // and not the build.
        auto* focused = Window->findChild<QWidget*>(control);
        QVERIFY(focused);
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_F1);
        ExpectRecords({Expected(expected)});
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("defPos");
        QTest::addColumn<bool>("stayOnTop");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        // A contents request carries neither context number nor keyword, which leaves the help
        // file alone.
        QTest::newRow("contents") << "btnShowTOC" << false << false << 500 << "{F}";
        QTest::newRow("contents placed") << "btnShowTOC" << true << false << 500 << "{F} /defpos:600,50,800,600";
        QTest::newRow("context") << "btnShowHelpContext" << false << false << 500 << "{F} 1001";
        QTest::newRow("context placed on top")
            << "btnShowHelpContext" << true << true << 500 << "{F} 1001 /defpos:600,50,800,600,stayontop";
        // The left edge is 100 + 501 = 601, and 501 times 1.6 is 801.6, sent as 802; cutting off
        // the fraction would give 801.
        QTest::newRow("801.6 rounds up") << "btnShowHelpContext" << true << false << 501
                                         << "{F} 1001 /defpos:601,50,802,600";
    }

    void buttons()
    {
        QFETCH(QString, button);
        QFETCH(bool, defPos);
        QFETCH(bool, stayOnTop);
        QFETCH(int, width);
        QFETCH(QString, expected);
        PlaceWindow(width);
        SetPlacementBoxes(defPos, stayOnTop);
        auto* pressed = Window->findChild<QAbstractButton*>(button);
        QVERIFY(pressed);
        pressed->click();
        ExpectRecords({Expected(expected)});
    }

    // Show Topic bypasses the help hook, so it sends whatever placement the
    // last request through the application left, even after unchecking.
    void showTopicKeepsLastPlacement()
    {
        PlaceWindow(500);
        SetPlacementBoxes(true, false);
        Window->btnShowHelpContext->click();
        // Each request starts a process of its own. Without this wait the second could append its
        // record before the first, and the order compared below would not be certain.
        QVERIFY(Viewer.WaitForRecords(1));
        SetPlacementBoxes(false, false);
        Window->btnShowTopic->click();
        ExpectRecords({Expected(QStringLiteral("{F} 1001 /defpos:600,50,800,600")),
                       Expected(QStringLiteral("{F} \"index.html?topic3.html\" /defpos:600,50,800,600"))});
    }

    void stayOnTopFollowsPositionBox()
    {
        QVERIFY(!Window->cbDefStayontop->isEnabled());
        QVERIFY(!Window->cbDefStayontop->isChecked());
        SetPlacementBoxes(true, true);
        Window->cbDefPos->click();
        QVERIFY(!Window->cbDefStayontop->isEnabled());
        QVERIFY(!Window->cbDefStayontop->isChecked());
        // Ticking the position box again enables the other box but does not bring back its earlier
        // tick.
        Window->cbDefPos->click();
        QVERIFY(Window->cbDefStayontop->isEnabled());
        QVERIFY(!Window->cbDefStayontop->isChecked());
    }

    void tabOrder()
    {
        // Tab skips disabled controls, so the stay-on-top box is in the chain only with the
        // position box ticked.
        SetPlacementBoxes(true, false);
        // focusWidget() is null while the window is inactive, and the loop below dereferences it.
        QVERIFY(QTest::qWaitForWindowActive(Window.get()));
        Window->btnShowTOC->setFocus();
        QStringList visited;
        for (int i = 0; i < 10; ++i) {
            visited.append(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, QStringList({"btnShowTOC", "btnShowHelpContext", "btnShowTopic", "btnIsHelpShowing",
                                       "cbDefPos", "cbDefStayontop", "Edit1", "Edit2", "Edit3", "Edit4"}));
    }

    void helpNotShowing()
    {
        // Has to exist before the click, which returns only once the box has been answered. No
        // presence object is held here, so the probe finds no viewer.
        TMessageBoxAnswerer answerer(QMessageBox::Ok);
        Window->btnIsHelpShowing->click();
        QVERIFY(answerer.Shown());
        const TShownBox& box = *answerer.Shown();
        QCOMPARE(box.Text, QStringLiteral("Help window is currently not showing"));
        QCOMPARE(box.Caption, QString::fromStdU16String(Application->Title()));
        QCOMPARE(box.Icon, QMessageBox::NoIcon);
        QCOMPARE(box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(box.Centred);
    }

    void helpShowing_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("OK") << "OK" << false;
        QTest::newRow("Escape") << "Escape" << false;
        QTest::newRow("Close") << "Close" << true;
    }

    // One close request per opened help file, because the probe answers for
    // the viewer program as a whole.
    void helpShowing()
    {
        QFETCH(QString, answer);
        QFETCH(bool, closes);
        // The recorder ends as soon as it has written, so the test itself holds the presence
        // object under the viewer's name. The hold lasts to the end of the function, which keeps
        // the probe answering that help is showing.
        const auto hold = System::Presence::THold::TryAcquire(Viewer.Name().toStdU16String());
        QVERIFY(hold);
        const QString otherFile = QDir::temp().filePath(QStringLiteral("other.varnel"));
        Window->btnShowTOC->click();
        HelpViewer->CallVarnelHelp(otherFile.toStdU16String(), u"", 0, false);
        // Both opening records must be in before the clearing; a late one would be taken for a
        // close request below.
        QVERIFY(Viewer.WaitForRecords(2));
        Viewer.Clear();

        TMessageBoxAnswerer answerer([&](QMessageBox* box) {
            // Sent as a real key press, to go through the box's own escape handling rather than a
            // button.
            if (answer == QStringLiteral("Escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(answer == QStringLiteral("Close") ? QMessageBox::Close : QMessageBox::Ok)->click();
        });
        Window->btnIsHelpShowing->click();
        QVERIFY(answerer.Shown());
        const TShownBox& box = *answerer.Shown();
        QCOMPARE(box.Text,
                 QStringLiteral("Help window is showing. Click on the \"Close\" button to close it manually."));
        QCOMPARE(box.Buttons, QMessageBox::Ok | QMessageBox::Close);
        QCOMPARE(box.Default, QMessageBox::Ok);
        QCOMPARE(box.Escape, QMessageBox::Ok);
        QVERIFY(box.Centred);

        if (closes) {
            QVERIFY(Viewer.WaitForRecords(2));
            QStringList records = Viewer.Records();
            // The two closing programs run side by side and may write in either order, so both
            // lists are sorted.
            records.sort();
            QStringList expected{Quoted(otherFile) + " close", Quoted(HelpFile) + " close"};
            expected.sort();
            QCOMPARE(records, expected);
            QCOMPARE(HelpViewer->HelpFilesOpened().Count(), 0);
        } else {
            // A close would have been started before the box closed; once
            // every program started has ended and been collected, its record
            // would be there.
            QVERIFY(QTest::qWaitFor([] { return TestSupport::CountChildren() == 0; }, 30000));
            QCOMPARE(Viewer.Records(), QStringList());
        }
    }
};

int main(int argc, char* argv[])
{
    // Declared before the test object, so that it exists first and is destroyed last.
    Vcl::Forms::TApplication application(argc, argv);
    application.Initialize();
    TPellbrookMainTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PellbrookMainTest.moc"
