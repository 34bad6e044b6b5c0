// F1, Shift+F1 and the click of "What's This?" mode in the windows of a plain
// Qt application, and the ready "Help Contents" action: whose help each shows,
// as the parameter string the recorder receives in the viewer program's place.
// Keys go to the window, as the window system delivers them, so that Qt's
// shortcuts and focus take part.
#include "Varnel.HelpClient.hpp"
#include "Varnel.WidgetHelp.hpp"

#include "RecordingViewer.hpp"

#include "Processes.hpp"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWhatsThis>

#include <memory>

using Varnel::HelpClient::THelpClient;
using Varnel::WidgetHelp::SetHelpContext;
using Varnel::WidgetHelp::SetHelpKeyword;

namespace {

const QString HelpFile = QStringLiteral("/srv/help/Notes.varnel");

QString Quoted(const QString& s) { return u'"' + s + u'"'; }

template <class T>
T* Add(QWidget* parent, const QString& name)
{
    auto* widget = new T(parent);
    widget->setObjectName(name);
    parent->layout()->addWidget(widget);
    return widget;
}

QWidget* WithLayout(QWidget* widget)
{
    new QVBoxLayout(widget);
    return widget;
}

}  // namespace

class TContextHelpTest : public QObject {
    Q_OBJECT

    TRecordingViewer Viewer;
    std::unique_ptr<THelpClient> Client;
    // The window with help of its own and its widgets:
    //   title 1001, body "body#lines", a group "group" with inGroup in it,
    //   plain (none), greyed 1002 but disabled, explained (a What's This
    //   text of Qt's own, no help); Help > Help Contents in its menu bar.
    std::unique_ptr<QMainWindow> Window;
    // A window where nothing has help, with the contents action too.
    std::unique_ptr<QWidget> Bare;
    // A modal dialog of the window, while a test shows one: dialogField 2001,
    // dialogPlain (none).
    std::unique_ptr<QDialog> Dialog;
    QAction* Contents = nullptr;

    QWidget* Find(const QString& name) const
    {
        for (QWidget* top : {static_cast<QWidget*>(Window.get()), Bare.get(), static_cast<QWidget*>(Dialog.get())})
            if (auto* widget = top ? top->findChild<QWidget*>(name) : nullptr)
                return widget;
        return nullptr;
    }

    // Gives the widget the focus in its window, made the active one.
    static bool Focus(QWidget* widget)
    {
        QWidget* window = widget->window();
        window->activateWindow();
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }))
            return false;
        widget->setFocus();
        return QApplication::focusWidget() == widget;
    }

    // Presses `key` in the widget's window with the focus on the widget.
    static bool PressIn(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (!Focus(widget))
            return false;
        QTest::keyClick(widget->window()->windowHandle(), key, modifiers);
        return true;
    }

    void ExpectRecords(const QStringList& expected)
    {
        QVERIFY(Viewer.WaitForRecords(expected.size()));
        QCOMPARE(Viewer.Records(), expected);
    }

    // Once every program started has ended, its record would be there.
    void ExpectNoRequest()
    {
        QVERIFY(QTest::qWaitFor([] { return TestSupport::CountChildren() == 0; }, 30000));
        QCOMPARE(Viewer.Records(), QStringList());
    }

private slots:
    void initTestCase()
    {
        Client = std::make_unique<THelpClient>();
        Client->SetViewerProgram(Viewer.Program());
        Client->SetHelpFile(HelpFile);

        Window = std::make_unique<QMainWindow>();
        SetHelpContext(Window.get(), 1000);
        QWidget* central = WithLayout(new QWidget);
        Window->setCentralWidget(central);
        SetHelpContext(Add<QLineEdit>(central, "title"), 1001);
        SetHelpKeyword(Add<QLineEdit>(central, "body"), "body#lines");
        auto* group = Add<QGroupBox>(central, "group");
        WithLayout(group);
        SetHelpKeyword(group, "group");
        Add<QLineEdit>(group, "inGroup");
        Add<QLineEdit>(central, "plain");
        auto* greyed = Add<QLineEdit>(central, "greyed");
        SetHelpContext(greyed, 1002);
        greyed->setEnabled(false);
        Add<QLineEdit>(central, "explained")->setWhatsThis("A text of Qt's own");
        Contents = Client->CreateContentsAction(Window.get());
        Window->menuBar()->addMenu("Help")->addAction(Contents);

        Bare = std::unique_ptr<QWidget>(WithLayout(new QWidget));
        Add<QLineEdit>(Bare.get(), "bareField");
        Bare->addAction(Contents);

        for (QWidget* window : {static_cast<QWidget*>(Window.get()), Bare.get()}) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
        }
    }

    void init() { Viewer.Clear(); }

    void cleanup()
    {
        Dialog.reset();
        if (QWhatsThis::inWhatsThisMode())
            QWhatsThis::leaveWhatsThisMode();
        QWhatsThis::hideText();
    }

    void f1_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QString>("expected");  // after the quoted help file
        QTest::newRow("context of its own") << "title" << false << " 1001";
        QTest::newRow("keyword of its own") << "body" << false << " \"index.html?body.html#lines\"";
        QTest::newRow("nearest parent's") << "inGroup" << false << " \"index.html?group.html\"";
        QTest::newRow("the window's") << "plain" << false << " 1000";
        QTest::newRow("none anywhere: the contents") << "bareField" << false << "";
        QTest::newRow("modal dialog, its own") << "dialogField" << true << " 2001";
        QTest::newRow("modal dialog, the window it belongs to") << "dialogPlain" << true << " 1000";
    }

    void f1()
    {
        QFETCH(QString, focus);
        QFETCH(bool, modal);
        QFETCH(QString, expected);
        if (modal) {
            Dialog = std::make_unique<QDialog>(Window.get());
            WithLayout(Dialog.get());
            SetHelpContext(Add<QLineEdit>(Dialog.get(), "dialogField"), 2001);
            Add<QLineEdit>(Dialog.get(), "dialogPlain");
            Dialog->setWindowModality(Qt::ApplicationModal);
            Dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(Dialog.get()));
        }
        QVERIFY(PressIn(Find(focus), Qt::Key_F1));
        ExpectRecords({Quoted(HelpFile) + expected});
    }

    // A disabled widget cannot hold the focus: Qt hands it on, and F1 shows
    // the help of the widget that has it.
    void f1AfterTheFocusedWidgetIsDisabled()
    {
        QWidget* title = Find("title");
        QVERIFY(Focus(title));
        title->setEnabled(false);
        QCOMPARE(QApplication::focusWidget(), Find("body"));
        QTest::keyClick(Window->windowHandle(), Qt::Key_F1);
        title->setEnabled(true);
        ExpectRecords({Quoted(HelpFile) + " \"index.html?body.html#lines\""});
    }

    void whatsThis_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("expected");  // after the quoted help file; none: Qt's text
        QTest::newRow("its own") << "title"
                                 << " 1001";
        QTest::newRow("nearest parent's") << "inGroup"
                                          << " \"index.html?group.html\"";
        QTest::newRow("the window's") << "plain"
                                      << " 1000";
        // What users ask of a greyed-out control: what it is for.
        QTest::newRow("disabled, its own") << "greyed"
                                           << " 1002";
        QTest::newRow("Qt's own text, nearer than any help") << "explained" << QString();
    }

    void whatsThis()
    {
        QFETCH(QString, clicked);
        QFETCH(QString, expected);
        QVERIFY(PressIn(Find("plain"), Qt::Key_F1, Qt::ShiftModifier));
        QVERIFY(QWhatsThis::inWhatsThisMode());
        QTest::mouseClick(Find(clicked), Qt::LeftButton);
        QVERIFY(!QWhatsThis::inWhatsThisMode());
        if (expected.isNull()) {
            const auto tops = QApplication::topLevelWidgets();
            QVERIFY(std::any_of(tops.begin(), tops.end(), [](const QWidget* w) {
                return w->isVisible() && QByteArray(w->metaObject()->className()) == "QWhatsThat";
            }));
            ExpectNoRequest();
        } else {
            ExpectRecords({Quoted(HelpFile) + expected});
        }
    }

    // F1 is also the action's key: the action takes it only where no widget
    // has help to show.
    void contentsAction_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("triggered");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a widget with help keeps F1") << "title" << 0 << " 1001";
        QTest::newRow("nothing with help: the action") << "bareField" << 1 << "";
    }

    void contentsAction()
    {
        QFETCH(QString, focus);
        QFETCH(int, triggered);
        QFETCH(QString, expected);
        QSignalSpy spy(Contents, &QAction::triggered);
        QVERIFY(PressIn(Find(focus), Qt::Key_F1));
        ExpectRecords({Quoted(HelpFile) + expected});
        QCOMPARE(spy.count(), triggered);
    }

    // The action in German, the language this test runs in, by its menu item
    // as assistive tools read it.
    void contentsActionAsShown()
    {
        QCOMPARE(Contents->shortcut(), QKeySequence(QKeySequence::HelpContents));
        QMenu* menu = Window->menuBar()->actions().first()->menu();
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(menu)->child(0);
        QVERIFY(item);
        QCOMPARE(item->text(QAccessible::Name), QStringLiteral("Hilfeinhalt"));
        Contents->trigger();
        ExpectRecords({Quoted(HelpFile)});
    }
};

int main(int argc, char* argv[])
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication application(argc, argv);
    TContextHelpTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ContextHelpTest.moc"
