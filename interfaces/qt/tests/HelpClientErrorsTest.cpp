// How the help layer's failures reach the application: as ErrorOccurred with
// the bridge's message and, unless the application says otherwise, in a
// message box, whether the request came from a call or from F1; never as an
// exception. Its own process, since the bridge checks for the viewer program
// only until it has found it once.
#include "Varnel.HelpClient.hpp"
#include "Varnel.WidgetHelp.hpp"

#include "MessageBoxAnswerer.hpp"

#include "TempDir.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

using Varnel::HelpClient::THelpClient;

namespace {

const QString MissingViewer = QStringLiteral("/nonexistent/Brivex.exe");

}  // namespace

class THelpClientErrorsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<THelpClient> Client;
    std::unique_ptr<QLineEdit> Window;
    TestSupport::TTempDir Dir;

    using TRequest = std::function<bool(THelpClient&)>;

    // Makes the request with the box answered, and returns what was reported.
    QString ReportOf(const TRequest& request, std::optional<TShownBox>& shown)
    {
        QSignalSpy spy(Client.get(), &THelpClient::ErrorOccurred);
        TMessageBoxAnswerer answerer(QMessageBox::Ok);
        const bool started = request(*Client);
        shown = answerer.Shown();
        if (started || spy.count() != 1)
            return QStringLiteral("started: %1, reports: %2").arg(started).arg(spy.count());
        return spy.at(0).at(0).toString();
    }

    static TRequest RequestNamed(const QString& name)
    {
        if (name == "contents")
            return [](THelpClient& client) { return client.ShowContents(); };
        if (name == "context")
            return [](THelpClient& client) { return client.ShowContext(1001); };
        if (name == "keyword")
            return [](THelpClient& client) { return client.ShowKeyword("topic1#anchor1"); };
        return [](THelpClient& client) { return client.ShowTopic("topic3"); };
    }

private slots:
    void initTestCase()
    {
        QGuiApplication::setApplicationDisplayName("Notes");
        Client = std::make_unique<THelpClient>();
        Client->SetHelpFile("/srv/help/Notes.varnel");
        Client->SetViewerProgram(MissingViewer);
        Window = std::make_unique<QLineEdit>();
        Varnel::WidgetHelp::SetHelpContext(Window.get(), 1001);
        Window->show();
        QVERIFY(QTest::qWaitForWindowActive(Window.get()));
    }

    void missingViewer_data()
    {
        QTest::addColumn<QString>("request");
        QTest::newRow("contents") << "contents";
        QTest::newRow("context") << "context";
        QTest::newRow("keyword") << "keyword";
        QTest::newRow("topic") << "topic";
    }

    // Each request looks again, and each says so.
    void missingViewer()
    {
        QFETCH(QString, request);
        std::optional<TShownBox> box;
        const QString expected = QStringLiteral("Unable to locate help viewer \"%1\"").arg(MissingViewer);
        QCOMPARE(ReportOf(RequestNamed(request), box), expected);
        QVERIFY(box);
        QCOMPARE(box->Text, expected);
        QCOMPARE(box->Caption, QStringLiteral("Notes"));
        QCOMPARE(box->Icon, QMessageBox::Critical);
        QCOMPARE(box->Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // The box belongs to the window F1 was pressed in, and the key goes no
    // further than the filter: the program carries on.
    void missingViewerOnF1()
    {
        QSignalSpy spy(Client.get(), &THelpClient::ErrorOccurred);
        QWidget* parent = nullptr;
        TMessageBoxAnswerer answerer([&](QMessageBox* box) {
            parent = box->parentWidget();
            box->button(QMessageBox::Ok)->click();
        });
        QTest::keyClick(Window->windowHandle(), Qt::Key_F1);
        QVERIFY(answerer.Shown());
        QCOMPARE(parent, Window.get());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(answerer.Shown()->Text, QStringLiteral("Unable to locate help viewer \"%1\"").arg(MissingViewer));
    }

    void signalOnlyWhenAsked()
    {
        Client->SetShowsErrors(false);
        std::optional<TShownBox> box;
        QCOMPARE(ReportOf(RequestNamed("contents"), box),
                 QStringLiteral("Unable to locate help viewer \"%1\"").arg(MissingViewer));
        QVERIFY(!box);
        Client->SetShowsErrors(true);
    }

    // The probe needs no viewer program file, and a close with nothing opened
    // has nothing to send.
    void probeAndCloseWithoutViewer()
    {
        QSignalSpy spy(Client.get(), &THelpClient::ErrorOccurred);
        QVERIFY(!Client->IsShowingHelp());
        QVERIFY(Client->CloseHelp());
        QCOMPARE(spy.count(), 0);
    }

    // Runs last: once found, the viewer program is not looked for again.
    void viewerThatCannotBeStarted()
    {
        const std::filesystem::path program = Dir.Path() / "Brivex.exe";
        std::ofstream(program) << "not a program\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        Client->SetViewerProgram(QString::fromStdString(program.string()));
        std::optional<TShownBox> box;
        const QString prefix = QStringLiteral("Unable to start help viewer \"%1\": ").arg(Client->ViewerProgram());
        const QString report = ReportOf(RequestNamed("context"), box);
        QVERIFY2(report.startsWith(prefix) && report.size() > prefix.size(), qPrintable(report));
        QVERIFY(box);
        QCOMPARE(box->Text, report);
    }
};

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    THelpClientErrorsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HelpClientErrorsTest.moc"
