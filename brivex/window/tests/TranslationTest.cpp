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
#include <QLayout>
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

    // Types the text into the find bar as a reader would and returns what the bar's label then
    // says. The cursor is moved to the page's end because on a match the label gives its position
    // instead of the total.
    static QString CountShown(THelpWindow& window, const QString& text)
    {
        TFindBar* bar = window.FindBar();
        bar->Open();
        // Emptied first, as the same window is asked twice and the second text would otherwise be
        // added to the first.
        bar->Field()->clear();
        QTest::keyClicks(bar->Field(), text);
        window.Browser()->moveCursor(QTextCursor::End);
        bar->Open();  // off any match: the count of all, not "1 of 3"
        // Only the bar's direct children are searched, so a label inside one of its controls is
        // not taken for the count.
        return bar->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)->text();
    }

private slots:
    void initTestCase()
    {
        // One "beta" and three of "alpha", for the singular and the plural of the count.
        FHelp = FFixture.HelpFile({{"index.html", Page("Start", "<p>Alpha, alpha, alpha; beta.</p>")}});
    }
    void init() { TWindowFixture::ForgetUserSettings(); }
    void cleanupTestCase() { InstallTranslations(QLocale::c(), BRIVEX_TRANSLATIONS_DIR); }

    void theWindowSpeaksTheReadersLanguage_data()
    {
        // German has the same word for one match and for three, while English needs two forms.
        // Hebrew and Arabic keep the English texts but turn the layout round. An empty word for
        // Cancel means it is not checked.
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
        // Installed before the window is made, since its widgets take their texts as they are
        // built. Success is expected for the C locale too, which has no translation.
        QVERIFY(InstallTranslations(QLocale(locale), BRIVEX_TRANSLATIONS_DIR));
        auto window = FFixture.Window(FHelp);
        QCOMPARE(window->menuBar()->actions().front()->text(), fileMenu);
        QCOMPARE(CountShown(*window, "beta"), oneMatch);
        QCOMPARE(CountShown(*window, "alpha"), threeMatches);
        QCOMPARE(window->layoutDirection(), rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        if (!cancel.isEmpty()) {
            // Made new after the installation, so its text comes from Qt's own translation and not
            // from the viewer's.
            QDialogButtonBox buttons(QDialogButtonBox::Cancel);
            QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), cancel);
        }
    }

    // Longer words and a larger desktop font take the find bar's room: its
    // field stays wide enough to type in, no control lies over another or
    // past the bar, and the window grows no wider for it than its widest
    // control needs. A window too
    // short for the bar and a notice above the page grows taller rather than
    // cut either off.
    void theFindBarKeepsItsFieldUsable_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        for (const char* locale : {"en_GB", "de_DE"})
            for (const int points : {9, 16})
                for (const int width : {760, 480})
                    for (const int height : {560, 240})
                        QTest::addRow("%s, %d pt, %dx%d", locale, points, width, height)
                            << locale << points << width << height;
    }
    void theFindBarKeepsItsFieldUsable()
    {
        QFETCH(QString, locale);
        QFETCH(int, points);
        QFETCH(int, width);
        QFETCH(int, height);
        QVERIFY(InstallTranslations(QLocale(locale), BRIVEX_TRANSLATIONS_DIR));
        const QFont desktop = QApplication::font();
        const auto restore = qScopeGuard([&] { QApplication::setFont(desktop); });
        QFont large = desktop;
        large.setPointSize(points);
        QApplication::setFont(large);
        auto window = FFixture.Window(FHelp);
        window->ShowAddress("nothing.html");  // a notice above the page
        window->resize(width, height);
        // Each step is checked once the layouts have had their turn: the
        // window as narrow as it can be without the bar (in German at 16 pt
        // more than 480), the bar arranged for its width, the count said.
        const auto settled = [&] { return window->width() == std::max(width, window->minimumSizeHint().width()); };
        QTRY_VERIFY(settled());
        const int before = window->width();
        TFindBar* bar = window->FindBar();
        bar->Open();
        // Not on the page: the count says so, in its longest words.
        QTest::keyClicks(bar->Field(), "omega");
        const QWidget* notice = window->findChild<const QWidget*>("notice");
        const auto whole = [](const QWidget* part) { return part->height() >= part->heightForWidth(part->width()); };
        QTRY_VERIFY(settled() && whole(bar) && whole(notice));
        QList<const QWidget*> placed;
        int widest = bar->Field()->minimumWidth();
        for (const QWidget* control : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!control->isVisible())
                continue;
            if (control != bar->Field())
                widest = std::max(widest, control->sizeHint().width());
            QVERIFY2(bar->rect().contains(control->geometry()), control->metaObject()->className());
            for (const QWidget* other : placed)
                QVERIFY2(!other->geometry().intersects(control->geometry()), control->metaObject()->className());
            placed.append(control);
        }
        QVERIFY(bar->Field()->width() >= 12 * bar->Field()->fontMetrics().averageCharWidth());
        // Wider, if at all, only as far as the widest control alone needs
        // ("Gro\u00df-/Kleinschreibung" at 16 pt), never for a row of them.
        if (window->width() != before) {
            const QMargins margins = bar->layout()->contentsMargins();
            QCOMPARE(bar->width(), widest + margins.left() + margins.right());
        }
    }

    void aHelpFileErrorIsToldInTheReadersLanguage()
    {
        QVERIFY(InstallTranslations(QLocale("de_DE"), BRIVEX_TRANSLATIONS_DIR));
        try {
            // A "%2" in the path stays as it is.
            Varnel::HelpFile::THelpFile("/nonexistent/%2/help.varnel", Varnel::HelpFile::TOpen::Essentials);
            QFAIL("a missing file opened");
        } catch (const Varnel::HelpFile::EHelpFileError& e) {
            // The path and the system's reason are both put into a translated sentence. Were they
            // filled in one after the other, the reason would land in the path's own "%2".
            const QString text = ErrorText(e);
            QVERIFY2(
                text.startsWith("Die Hilfedatei \"/nonexistent/%2/help.varnel\" kann nicht ge\u00f6ffnet werden: "),
                qPrintable(text));
            // The exception's own text stays English whatever language is installed; only
            // ErrorText turns it into the reader's.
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
        // The file needs to exist, because a link can be resolved to its real place only when its
        // target is there.
        root.Write({{"viewer/Brivex.exe", "program"}});
        std::filesystem::create_symlink(viewer / "Brivex.exe", application / "Brivex.exe");
        // Expected is viewer/translations and not app/Redist/translations. The expected path is
        // made canonical as well, since the temporary folder may itself be reached through a link.
        QCOMPARE(TranslationsBeside(QString::fromStdString((application / "Brivex.exe").string())),
                 QString::fromStdString((std::filesystem::canonical(viewer) / "translations").string()));
        // A program path that names nothing is taken as it is.
        QCOMPARE(TranslationsBeside("/nonexistent/Brivex.exe"), QString("/nonexistent/translations"));
    }
};

}  // namespace Brivex

QTEST_MAIN(Brivex::TranslationTest)
#include "TranslationTest.moc"
