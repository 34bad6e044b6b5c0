// Help files packed from what documentation tools make (Sphinx's Qt help and
// HTML Help projects, Doxygen's, Debian's Qt help files; the test
// documentation_tools packs them), shown in the help window: the page's text
// with the characters its tool wrote, whatever code page it was in, and a
// link into another module's help file, which the window does not break on.
#include "NavigationPane.hpp"
#include "WindowTestSupport.hpp"

#include <QTextBrowser>

namespace Brivex {

using namespace Testing;

class DocumentationToolsTest : public QObject {
    Q_OBJECT

private:
    TWindowFixture FFixture;

    static std::string HelpFile(const QString& name)
    {
        return QString(DOCUMENTATION_HELP_DIR "/%1.varnel").arg(name).toStdString();
    }

private slots:
    void pagesShowAsTheirToolWroteThem_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("text");
        const QString note = QString::fromUtf8("A note has a title and a body – “both in plain text”.");
        QTest::newRow("Sphinx, Qt help project") << "sphinx-qthelp"
                                                 << "writing.html" << note;
        // Written in Windows-1252.
        QTest::newRow("Sphinx, HTML Help project") << "sphinx-htmlhelp"
                                                   << "writing.html" << note;
        const QString viewer = "classVcl_1_1VarnelHelpViewer_1_1TVarnelHelpViewer.html";
        QTest::newRow("Doxygen, Qt help project") << "doxygen-qhp" << viewer << "TVarnelHelpViewer Class Reference";
        QTest::newRow("Doxygen, HTML Help project")
            << "doxygen-htmlhelp" << viewer << "TVarnelHelpViewer Class Reference";
        QTest::newRow("Qt help file") << "qtwidgets"
                                      << "qwidget.html"
                                      << "QWidget Class";
    }
    void pagesShowAsTheirToolWroteThem()
    {
        QFETCH(QString, file);
        QFETCH(QString, page);
        QFETCH(QString, text);
        auto window = FFixture.Window(HelpFile(file));
        window->ShowAddress(page);
        QCOMPARE(TWindowFixture::PageOf(*window), page);
        QVERIFY2(window->Browser()->toPlainText().contains(text),
                 qPrintable(window->Browser()->toPlainText().left(600)));
        QCOMPARE(window->Notice(), QString());
    }

    void aLinkIntoAnotherModulesFileLeavesThePageAsItIs()
    {
        auto window = FFixture.Window(HelpFile("qtwidgets"));
        window->ShowAddress("qwidget.html");
        emit window->Browser()->anchorClicked(QUrl("../qtcore/qobject.html#details"));
        QCOMPARE(TWindowFixture::PageOf(*window), QString("qwidget.html"));
        QVERIFY(!window->Notice().isEmpty());
    }

    // Debian's Qt modules in one documentation set: a class page's link into
    // the core module's file shows that page, in the set's window.
    void aLinkIntoAnotherModuleOfTheSetShowsItsPage()
    {
        THelpWindow window(std::vector<std::string>{HelpFile("qtwidgets"), HelpFile("qtcore")}, 0);
        window.ShowAddress("qwidget.html");
        window.show();
        emit window.Browser()->anchorClicked(QUrl("../qtcore/qobject.html#details"));
        QCOMPARE(TWindowFixture::PageOf(window), QString("qobject.html"));
        QCOMPARE(window.Browser()->source().fragment(), QString("details"));
        QVERIFY2(window.Notice().isEmpty(), qPrintable(window.Notice()));
        QVERIFY(window.windowTitle().contains("QObject"));
        QVERIFY(window.windowTitle().contains("Qt Core"));
        // Both modules' contents side by side.
        QCOMPARE(window.Pane()->Contents()->topLevelItemCount(), 2);
    }
};

}  // namespace Brivex

QTEST_MAIN(Brivex::DocumentationToolsTest)
#include "DocumentationToolsTest.moc"
