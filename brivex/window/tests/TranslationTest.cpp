// The viewer in the reader's language, offscreen with real widgets: German
// throughout, English plural forms, Qt's own words, the help file's errors,
// and right-to-left layout for languages written that way.
#include "ErrorText.hpp"
#include "FindBar.hpp"
#include "NavigationPane.hpp"
#include "TempDir.hpp"
#include "Translations.hpp"
#include "Varnel.HelpFile.hpp"
#include "WindowTestSupport.hpp"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>

#include <filesystem>

namespace Brivex {

using namespace Testing;

class TranslationTest : public QObject {
    Q_OBJECT

private:
    TWindowFixture FFixture;
    std::string FHelp;

    static QString CountShown(THelpWindow& window, const QString& text)
    {
        TFindBar* bar = window.FindBar();
        bar->Open();
        bar->Field()->clear();
        QTest::keyClicks(bar->Field(), text);
        window.Browser()->moveCursor(QTextCursor::End);
        bar->Open();  // off any match: the count of all, not "1 of 3"
        return bar->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)->text();
    }

private slots:
    void initTestCase()
    {
        FHelp = FFixture.HelpFile({{"index.html", Page("Start", "<p>Alpha, alpha, alpha; beta.</p>")}});
    }
    void init() { TWindowFixture::ForgetUserSettings(); }
    void cleanupTestCase() { InstallTranslations(QLocale::c(), BRIVEX_TRANSLATIONS_DIR); }

    void theWindowSpeaksTheReadersLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("fileMenu");
        QTest::addColumn<QString>("oneMatch");
        QTest::addColumn<QString>("threeMatches");
        QTest::addColumn<QString>("cancel");  // Qt's own word
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("German") << "de_DE"
                                << "&Datei"
                                << "1 Treffer"
                                << "3 Treffer"
                                << "Abbrechen" << false;
        QTest::newRow("English") << "en_GB"
                                 << "&File"
                                 << "1 match"
                                 << "3 matches"
                                 << "Cancel" << false;
        // No translation of ours: English, with its plurals, not "match(es)".
        QTest::newRow("C") << "C"
                           << "&File"
                           << "1 match"
                           << "3 matches"
                           << "Cancel" << false;
        QTest::newRow("Hebrew") << "he_IL"
                                << "&File"
                                << "1 match"
                                << "3 matches"
                                << "" << true;
        QTest::newRow("Arabic") << "ar_EG"
                                << "&File"
                                << "1 match"
                                << "3 matches"
                                << "" << true;
    }
    void theWindowSpeaksTheReadersLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, fileMenu);
        QFETCH(QString, oneMatch);
        QFETCH(QString, threeMatches);
        QFETCH(QString, cancel);
        QFETCH(bool, rightToLeft);
        QVERIFY(InstallTranslations(QLocale(locale), BRIVEX_TRANSLATIONS_DIR));
        auto window = FFixture.Window(FHelp);
        QCOMPARE(window->menuBar()->actions().front()->text(), fileMenu);
        QCOMPARE(CountShown(*window, "beta"), oneMatch);
        QCOMPARE(CountShown(*window, "alpha"), threeMatches);
        QCOMPARE(window->layoutDirection(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        if (!cancel.isEmpty()) {
            QDialogButtonBox buttons(QDialogButtonBox::Cancel);
            QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), cancel);
        }
    }

    // Longer words and a larger desktop font take the find bar's room: its
    // field stays wide enough to type in, no control lies over another or
    // past the bar, and the window grows none wider for it.
    void theFindBarKeepsItsFieldUsable_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("width");
        for (const char* locale : {"en_GB", "de_DE"})
            for (const int points : {9, 16})
                for (const int width : {760, 480})
                    QTest::addRow("%s, %d pt, %d wide", locale, points, width) << locale << points << width;
    }
    void theFindBarKeepsItsFieldUsable()
    {
        QFETCH(QString, locale);
        QFETCH(int, points);
        QFETCH(int, width);
        QVERIFY(InstallTranslations(QLocale(locale), BRIVEX_TRANSLATIONS_DIR));
        const QFont desktop = QApplication::font();
        const auto restore = qScopeGuard([&] { QApplication::setFont(desktop); });
        QFont large = desktop;
        large.setPointSize(points);
        QApplication::setFont(large);
        auto window = FFixture.Window(FHelp);
        window->resize(width, 560);
        // As narrow as the window can be without the bar, in German at 16 pt
        // more than 480.
        const int expected = std::max(width, window->minimumSizeHint().width());
        TFindBar* bar = window->FindBar();
        bar->Open();
        // Not on the page: the count says so, in its longest words.
        QTest::keyClicks(bar->Field(), "omega");
        QTRY_COMPARE(window->width(), expected);
        // The bar rearranges itself as it is laid out: its state is checked
        // once the layouts have had their turn.
        const auto overlap = [bar] {
            QList<const QWidget*> placed;
            for (const QWidget* control : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (!control->isVisible())
                    continue;
                if (!bar->rect().contains(control->geometry()))
                    return QString("%1 out of the bar").arg(control->metaObject()->className());
                for (const QWidget* other : placed)
                    if (other->geometry().intersects(control->geometry()))
                        return QString("%1 over %2")
                            .arg(control->metaObject()->className(), other->metaObject()->className());
                placed.append(control);
            }
            return QString();
        };
        QTRY_COMPARE(overlap(), QString());
        QVERIFY(bar->Field()->width() >= 12 * bar->Field()->fontMetrics().averageCharWidth());
        QCOMPARE(window->width(), expected);
    }

    void aHelpFileErrorIsToldInTheReadersLanguage()
    {
        QVERIFY(InstallTranslations(QLocale("de_DE"), BRIVEX_TRANSLATIONS_DIR));
        try {
            // A "%2" in the path stays as it is.
            Varnel::HelpFile::THelpFile("/nonexistent/%2/help.varnel", Varnel::HelpFile::TOpen::Essentials);
            QFAIL("a missing file opened");
        } catch (const Varnel::HelpFile::EHelpFileError& e) {
            const QString text = ErrorText(e);
            QVERIFY2(
                text.startsWith("Die Hilfedatei \"/nonexistent/%2/help.varnel\" kann nicht ge\u00f6ffnet werden: "),
                qPrintable(text));
            QVERIFY(QString::fromUtf8(e.what()).startsWith("Unable to open the help file"));
        }
    }

    // As a package installs it: the viewer in its own folder with its
    // translations, started through a link from the application's folder.
    void theTranslationsAreBesideTheProgramThroughALink()
    {
        const TestSupport::TTempDir root;
        const std::filesystem::path viewer = root.Path() / "viewer", application = root.Path() / "app" / "Redist";
        std::filesystem::create_directories(viewer);
        std::filesystem::create_directories(application);
        root.Write({{"viewer/Brivex.exe", "program"}});
        std::filesystem::create_symlink(viewer / "Brivex.exe", application / "Brivex.exe");
        QCOMPARE(TranslationsBeside(QString::fromStdString((application / "Brivex.exe").string())),
                 QString::fromStdString((std::filesystem::canonical(viewer) / "translations").string()));
        // A program path that names nothing is taken as it is.
        QCOMPARE(TranslationsBeside("/nonexistent/Brivex.exe"), QString("/nonexistent/translations"));
    }
};

}  // namespace Brivex

QTEST_MAIN(Brivex::TranslationTest)
#include "TranslationTest.moc"
