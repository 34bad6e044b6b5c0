// The application's help requests: the hook runs first, and the help system is
// reached only when the hook lets the request go on and there is a help file.
#include "System.HelpIntfs.hpp"
#include "Vcl.Forms.hpp"

#include <QTest>

using System::Integer;
using System::Ref;
using System::String;
using namespace System::HelpIntfs;
using Vcl::Forms::Application;

namespace {

// Written by both the hook and the viewer, so a single comparison checks what was called and in
// what order.
QStringList Log;

// Records what reaches it; understands everything.
class TRecordingHelpViewer : public System::TInterfacedObject, public IExtendedHelpViewer {
public:
    String GetViewerName() override { return u"Recording"; }
    // A count above zero offers a match for whatever keyword is asked, so the request for "k" can
    // end in ShowHelp.
    Integer UnderstandsKeyword(const String&) override { return 1; }
    std::unique_ptr<System::Classes::TStringList> GetHelpStrings(const String&) override
    {
        return std::make_unique<System::Classes::TStringList>();
    }
    bool CanShowTableOfContents() override { return true; }
    void ShowTableOfContents() override { Log.append(QStringLiteral("contents")); }
    void ShowHelp(const String& HelpString) override
    {
        Log.append(QStringLiteral("keyword ") + QString::fromStdU16String(HelpString));
    }
    void NotifyID(const Integer) override {}
    void SoftShutDown() override {}
    void ShutDown() override {}
    bool UnderstandsTopic(const String&) override { return true; }
    void DisplayTopic(const String&) override {}
    bool UnderstandsContext(const THelpContext, const String&) override { return true; }
    void DisplayHelpByContext(const THelpContext ContextID, const String& HelpFileName) override
    {
        // The file name is logged too, which shows that the application's help file travels with a
        // context request.
        Log.append(QStringLiteral("context %1 in %2").arg(ContextID).arg(QString::fromStdU16String(HelpFileName)));
    }
};

}  // namespace

// Drives the three kinds of request through the global Application and compares the calls they
// leave in Log. Qt Test runs initTestCase once, then requests once for each row that requests_data
// supplies.
class TApplicationHelpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Ref<IHelpManager> manager;
        // One registration serves all rows.
        RegisterViewer(Ref<ICustomHelpViewer>(new TRecordingHelpViewer), manager);
    }

    void requests_data()
    {
        // QFETCH in requests finds these columns by name and type, so both places must change
        // together.
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("helpFile");
        QTest::addColumn<bool>("hookCallsHelp");
        QTest::addColumn<QStringList>("expected");
        // The number after "hook" is the command code the hook receives: HelpContext sends
        // HELP_CONTEXT, logged as 1, before the viewer gets context 7.
        QTest::newRow("context") << "context"
                                 << "a.varnel" << true << QStringList{"hook 1", "context 7 in a.varnel"};
        QTest::newRow("keyword") << "keyword"
                                 << "a.varnel" << true << QStringList{"hook 258", "keyword k"};
        QTest::newRow("command") << "command"
                                 << "a.varnel" << true << QStringList{"hook 3", "contents"};
        // With an empty help file name the hook still runs, but its entry must be the only one.
        QTest::newRow("context, no help file") << "context"
                                               << "" << true << QStringList{"hook 1"};
        QTest::newRow("keyword, no help file") << "keyword"
                                               << "" << true << QStringList{"hook 258"};
        QTest::newRow("command, no help file") << "command"
                                               << "" << true << QStringList{"hook 3"};
        // Here a help file is set, so only the cleared CallHelp can keep the viewer out of the
        // log.
        QTest::newRow("context, stopped by the hook") << "context"
                                                      << "a.varnel" << false << QStringList{"hook 1"};
        QTest::newRow("command, stopped by the hook") << "command"
                                                      << "a.varnel" << false << QStringList{"hook 3"};
    }

    void requests()
    {
        QFETCH(QString, request);
        QFETCH(QString, helpFile);
        QFETCH(bool, hookCallsHelp);
        QFETCH(QStringList, expected);
        // Log outlives a row, so entries of the previous one have to go before the comparison.
        Log.clear();
        Application->SetHelpFile(helpFile.toStdU16String());
        // The hook refers to this row's locals, so each row installs its own before it makes a
        // request.
        Application->SetOnHelp([&](System::Word Command, System::NativeInt, bool& CallHelp) {
            Log.append(QStringLiteral("hook %1").arg(Command));
            CallHelp = hookCallsHelp;
            return true;
        });
        if (request == QStringLiteral("context"))
            Application->HelpContext(7);
        else if (request == QStringLiteral("keyword"))
            Application->HelpKeyword(u"k");
        else
            Application->HelpCommand(Vcl::Forms::HELP_CONTENTS, 0);
        QCOMPARE(Log, expected);
    }
};

int main(int argc, char* argv[])
{
    // Must exist before the tests run, since they use Application, and as the first local it is
    // also destroyed last. Qt takes the arguments it knows out of argc and argv; the rest reach
    // qExec, whose result becomes the exit code, zero when no test failed.
    Vcl::Forms::TApplication application(argc, argv);
    TApplicationHelpTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ApplicationHelpTest.moc"
