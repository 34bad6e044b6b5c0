// The demo window where its viewer program is missing: nothing beside this test
// program is at Redist/Brivex.exe, so every launch must fail in the bridge.
#include "MessageBoxAnswerer.hpp"
#include "PellbrookMain.hpp"

#include "Vcl.Forms.hpp"

#include <QTest>

#include <memory>

using PellbrookMain::TFrmHelpViewerMain;
using Vcl::Forms::Application;

class TPellbrookNoViewerTest : public QObject {
    Q_OBJECT

    // One window for all rows: each row also shows that the window is still
    // usable after the error box of the row before.
    std::unique_ptr<TFrmHelpViewerMain> Window;

private slots:
    void initTestCase()
    {
        Window = std::make_unique<TFrmHelpViewerMain>();
        Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window.get()));
    }

    void cleanupTestCase() { Window.reset(); }

    void launchingRequestsReportTheMissingViewer_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("pressF1");
        QTest::newRow("contents") << "btnShowTOC" << false;
        QTest::newRow("context") << "btnShowHelpContext" << false;
        QTest::newRow("topic") << "btnShowTopic" << false;
        QTest::newRow("F1 context") << "Edit1" << true;
        QTest::newRow("F1 keyword") << "Edit4" << true;
        QTest::newRow("contents again") << "btnShowTOC" << false;
    }

    void launchingRequestsReportTheMissingViewer()
    {
        QFETCH(QString, control);
        QFETCH(bool, pressF1);
        auto* widget = Window->findChild<QWidget*>(control);
        QVERIFY(widget);
        TMessageBoxAnswerer answerer(QMessageBox::Ok);
        if (pressF1) {
            widget->setFocus();
            QTest::keyClick(widget, Qt::Key_F1);
        } else {
            qobject_cast<QAbstractButton*>(widget)->click();
        }
        QVERIFY(answerer.Shown());
        const TShownBox& box = *answerer.Shown();
        const QString viewer = QCoreApplication::applicationDirPath() + QStringLiteral("/Redist/Brivex.exe");
        QCOMPARE(box.Text, QStringLiteral("Unable to locate help viewer \"%1\"").arg(viewer));
        QCOMPARE(box.Caption, QString::fromStdU16String(Application->Title()));
        QCOMPARE(box.Icon, QMessageBox::Critical);
        QCOMPARE(box.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
};

int main(int argc, char* argv[])
{
    Vcl::Forms::TApplication application(argc, argv);
    application.Initialize();
    TPellbrookNoViewerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PellbrookNoViewerTest.moc"
