// The reader's preferences, offscreen with real widgets: the page's fonts
// through the dialog, kept for the next window and laid over the fonts a page
// names, the documentation set changed on its page, and the dark appearance that keeps a page readable whatever colours
// its author chose.
#include "Preferences.hpp"
#include "Appearance.hpp"
#include "DocumentationSet.hpp"
#include "PageContrast.hpp"
#include "PageZoom.hpp"
#include "PreferencesDialog.hpp"
#include "ReaderFonts.hpp"
#include "WindowKey.hpp"
#include "WindowTestSupport.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <QtMath>

namespace Brivex {

using namespace Testing;

namespace {

// The colour the text at the first place `text` is on the page is drawn in,
// and what lies under it.
struct TInk {
    // Both stay invalid, as QColor starts out, when the text is not on the page.
    QColor Text;
    QColor Under;
};

// Read from the formats in the document and from the browser's palette, not from painted pixels,
// so nothing has to be drawn first. A colour the page leaves unset is filled in from the palette,
// as the widget itself would do when painting.
TInk InkOf(const QTextBrowser& page, const QString& text)
{
    const QTextCursor found = page.document()->find(text);
    if (found.isNull())
        return {};
    QTextCursor at = found;
    // A cursor's charFormat is that of the character before it, so the cursor goes one past the
    // start: text found at 12 is read at 13, which gives the format of its first letter. At 12 it
    // could still be the format of what comes before.
    at.setPosition(found.selectionStart() + 1);
    const QTextCharFormat format = at.charFormat();
    const QColor base = page.palette().color(QPalette::Base);
    // The layers from the bottom up: the page's base, then the paragraph's background, then the
    // background of the characters themselves. The last solid one wins, so "in a box" gives
    // #ffffe0 from its paragraph while the author's colours stand.
    QColor under = base;
    if (const QTextBlockFormat block = at.blockFormat(); block.background().style() == Qt::SolidPattern)
        under = block.background().color();
    if (format.background().style() == Qt::SolidPattern)
        under = format.background().color();
    // Text without a colour of its own is drawn in the palette's text colour, which changes with
    // the appearance.
    const QColor ink = format.foreground().style() == Qt::SolidPattern ? format.foreground().color()
                                                                       : page.palette().color(QPalette::Text);
    return {ink, under};
}

// The format of the text at the first place `text` is on the page.
QTextCharFormat FormatOf(const QTextBrowser& page, const QString& text)
{
    // A text that is not found leaves a null cursor, whose format is empty, so a comparison with
    // an expected font or link then fails.
    QTextCursor at = page.document()->find(text);
    at.setPosition(at.selectionStart() + 1);
    return at.charFormat();
}

}  // namespace

// Qt Test runs the private slots: initTestCase once, init and cleanup around each test and each of
// its data rows. A slot ending in _data supplies the rows for the slot of the same name without
// the ending.
class PreferencesTest : public QObject {
    Q_OBJECT

private:
    TWindowFixture FFixture;
    // Written once by initTestCase and only opened after that, so the tests share it without
    // seeing each other's changes.
    std::string FHelp;

    // Does without the dialog what a test needs of it: the preferences are kept in the user's
    // settings and given to the open window, so both hold the same values.
    static void Choose(const TPreferences& preferences, THelpWindow& window)
    {
        SavePreferences(preferences);
        window.ApplyPreferences(preferences);
    }

private slots:
    void initTestCase()
    {
        // Two pages with separate jobs. index.html has colours that are hard to read on a dark
        // page, and fonts.html has a font of each kind plus two sizes, 7px and 5pt, that lie below
        // the 9 pt minimum used later. fonts.html is written out whole because it links fonts.css
        // in place of style.css.
        FHelp = FFixture.HelpFile({
            {"style.css", "h1 { color: #234a7a; } .note { color: #555555; } .box { background-color: #ffffe0; } "
                          ".pale { color: #dddddd; }"},
            {"fonts.css", "body { font-family: Arial, Helvetica; } pre { font-family: monospace; } "
                          "h1 { font-family: Georgia, 'Times New Roman', serif; } .tiny { font-size: 7px; } "
                          ".small { font-size: 5pt; }"},
            {"fonts.html", "<html><head><title>Fonts</title><link rel=\"stylesheet\" href=\"fonts.css\"></head>"
                           "<body><h1>Serif heading</h1><p>Body text with <code>inline code</code>.</p>"
                           "<pre>code block</pre><p class=\"tiny\">Tiny print</p><p class=\"small\">Small print"
                           "</p><p><a href=\"index.html\">Linked words</a></p></body></html>"},
            {"index.html", Page("Colours", "<h1>Heading</h1><p class=\"note\">A grey note.</p>"
                                           "<p class=\"box\">Text in a box.</p><p class=\"pale\">Pale words.</p>"
                                           "<p><a href=\"index.html\">A link</a> and <font color=\"#000080\">navy"
                                           "</font>.</p><table><tr><td bgcolor=\"#ffffff\">White cell</td></tr>"
                                           "</table>")},
        });
    }
    // Preferences and zoom are kept between windows, so without this a test would start with what
    // the one before it chose.
    void init() { TWindowFixture::ForgetUserSettings(); }
    // The appearance belongs to the whole application, not to one window. Left dark, it would
    // still be there for the next test; cleanup runs after a failed test too.
    void cleanup() { ApplyAppearance(TAppearance::System); }

    // What the reader changes on the Documentation page is made to the set
    // as kept when they press OK: another viewer's change meanwhile stays.
    void theDocumentationPageChangesTheSet()
    {
        // Gives each file back as its WindowKey, the form in which the set keeps and returns its
        // entries, so the lists below can be compared directly.
        const auto help = [&](const char* name) {
            return QString::fromStdString(
                WindowKey(FFixture.HelpFile({{"index.html", Page("Start", "<p>start</p>")}}, name)));
        };
        const QString kept = help("kept.varnel"), added = help("added.varnel"), elsewhere = help("elsewhere.varnel");
        // Has the ending of a help file but not the contents, so it has to be turned away for what
        // is in it.
        const QString plain = QFileInfo(kept).dir().filePath("plain.varnel");
        QFile file(plain);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("no help file") > 0);
        file.close();
        // In the set before the dialog opens, so the dialog has an entry to show and to remove.
        QCOMPARE(AddToDocumentationSet(kept), TSetChange::Done);

        auto window = FFixture.Window(FHelp);
        // A failed QVERIFY inside the lambda leaves only the lambda, not the test. This flag shows
        // that the lambda ran to its end.
        bool seen = false;
        // Set up before the trigger, because the trigger does not return until the modal dialog
        // closes. The timer fires in the dialog's own event loop, where the dialog is the active
        // modal widget.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TPreferencesDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->ChosenSet(), QStringList({kept}));
            QCOMPARE(dialog->SetList()->item(0)->text(), "Test Help (" + kept + ")");  // by its title
            // One of each case: a new file is added, one that is no help file is named in the
            // notice, and one already in the list is not entered twice.
            dialog->AddToSet({added, plain, kept});
            QCOMPARE(dialog->ChosenSet(), QStringList({kept, added}));
            QVERIFY(dialog->SetNotice()->text().contains("plain.varnel"));
            QVERIFY(!dialog->SetNotice()->text().contains("added.varnel"));
            // Nothing is selected yet, so there is nothing to remove; selecting the first entry is
            // what turns the button on.
            QVERIFY(!dialog->RemoveFromSet()->isEnabled());
            dialog->SetList()->item(0)->setSelected(true);
            QVERIFY(dialog->RemoveFromSet()->isEnabled());
            dialog->RemoveFromSet()->click();
            QCOMPARE(dialog->ChosenSet(), QStringList({added}));
            // The kept set is now {kept, elsewhere}, while the dialog still shows {added}.
            QCOMPARE(AddToDocumentationSet(elsewhere), TSetChange::Done);  // another viewer, meanwhile
            seen = true;
            dialog->accept();
        });
        window->Actions().Preferences->trigger();
        QVERIFY(seen);
        // The dialog's two changes made to {kept, elsewhere}: kept goes and added comes last,
        // which gives {elsewhere, added}. Storing the dialog's own list instead would give {added}
        // and lose the other viewer's entry.
        QCOMPARE(DocumentationSet(), QStringList({elsewhere, added}));
    }

    void theDialogSetsThePageFontForEveryWindow()
    {
        auto window = FFixture.Window(FHelp);
        // Whatever family comes first on this machine, so the test needs no particular font
        // installed.
        const QString family = QFontDatabase::families().value(0);
        QVERIFY(!family.isEmpty());
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TPreferencesDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->FontFamily()->setCurrentFont(QFont(family));
            dialog->FontSize()->setValue(17);
            // The entries of the box stand in the order of TAppearance, so the enum's value serves
            // as the index. A reordering of either one breaks this.
            dialog->Appearance()->setCurrentIndex(static_cast<int>(TAppearance::Dark));
            dialog->accept();
        });
        window->Actions().Preferences->trigger();
        // Compared by the name QFontInfo resolves the family to, which can differ from the name
        // asked for.
        QCOMPARE(window->Browser()->font().family(), QFontInfo(QFont(family)).family());
        QCOMPARE(window->Browser()->font().pointSizeF(), 17.0);
        QVERIFY(IsDark(QApplication::palette()));
        // The zoom applies to the size chosen.
        window->Actions().ZoomIn->trigger();
        // One zoom step multiplies by 1.1, so 17 pt becomes 18.7 pt. The comparison leaves room
        // for rounding in the font's size.
        QVERIFY(qAbs(window->Browser()->font().pointSizeF() - 17 * 1.1) < 0.01);

        // A window opened later starts from both kept values. The size is kept as 17, without the
        // zoom, and the zoom is applied on top; keeping 18.7 as the size would enlarge it a second
        // time.
        auto next = FFixture.Window(FHelp);
        QCOMPARE(LoadPreferences().FontSize, 17.0);
        QVERIFY(qAbs(next->Browser()->font().pointSizeF() - 17 * 1.1) < 0.01);

        // Cancel changes nothing; Restore defaults and OK go back to the desktop's font.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<TPreferencesDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // A size unlike the 17 in use, so it would show if rejecting the dialog kept anything.
            dialog->FontSize()->setValue(30);
            dialog->reject();
        });
        window->Actions().Preferences->trigger();
        QCOMPARE(LoadPreferences().FontSize, 17.0);
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<TPreferencesDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // The button is pressed inside the dialog and OK is still given after it, the same way
            // as for any other change.
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::RestoreDefaults)->click();
            dialog->accept();
        });
        window->Actions().Preferences->trigger();
        // Compares the whole struct, so any field left at an earlier choice fails here.
        QCOMPARE(LoadPreferences(), TPreferences{});
        QVERIFY(!IsDark(QApplication::palette()));
    }

    void theDialogKeepsAFamilyForEachKindAndTheSmallestSize()
    {
        auto window = FFixture.Window(FHelp);
        // Ends as the last fixed-pitch family in the list, or empty if there is none; the check
        // below then stops the test before the dialog opens.
        QString monospace;
        for (const QString& family : QFontDatabase::families())
            if (QFontDatabase::isFixedPitch(family))
                monospace = family;
        // Need not be a serif face: the dialog is only asked to keep the name under the serif
        // kind.
        const QString serif = QFontDatabase::families().value(0);
        QVERIFY(!monospace.isEmpty() && !serif.isEmpty());
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TPreferencesDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Left as it shows, the minimum is none.
            QCOMPARE(dialog->Chosen().MinimumFontSize, 0.0);
            dialog->SerifFamily()->setCurrentFont(QFont(serif));
            dialog->MonospaceFamily()->setCurrentFont(QFont(monospace));
            dialog->MinimumFontSize()->setValue(11);
            // Off until asked for.
            QVERIFY(!dialog->ReopenPages()->isChecked());
            dialog->ReopenPages()->click();
            dialog->accept();
        });
        window->Actions().Preferences->trigger();
        // Read back from the settings rather than from the dialog, so this covers the saving as
        // well.
        const TPreferences kept = LoadPreferences();
        QCOMPARE(kept.SerifFamily, QFontInfo(QFont(serif)).family());
        QCOMPARE(kept.MonospaceFamily, QFontInfo(QFont(monospace)).family());
        QCOMPARE(kept.MinimumFontSize, 11.0);
        QVERIFY(kept.ReopenPages);
        // The families not chosen follow the desktop still.
        QVERIFY(kept.FontFamily.isEmpty());
        // Zero stands for no size chosen, as an empty family stands for no family chosen.
        QCOMPARE(kept.FontSize, 0.0);
    }

    // Each row is a list of families as a page might give them, the fixed-pitch flag, and the kind
    // expected.
    void fontsKnownByTheirKind_data()
    {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<bool>("fixedPitch");
        QTest::addColumn<TFontKind>("kind");
        QTest::newRow("named sans-serif") << QStringList{"Arial", "Helvetica"} << false << TFontKind::SansSerif;
        QTest::newRow("a kind alone") << QStringList{"monospace"} << false << TFontKind::Monospace;
        // One entry can hold several names with commas between them, and still has to be
        // recognised.
        QTest::newRow("a list in one entry") << QStringList{"Courier New,courier"} << false << TFontKind::Monospace;
        // The name holds both "Sans" and "Mono", and the monospace part decides.
        QTest::newRow("sans in a monospace name") << QStringList{"DejaVu Sans Mono"} << false << TFontKind::Monospace;
        // Ends in "Serif" but is a sans-serif face, so looking for "serif" alone would give the
        // wrong kind.
        QTest::newRow("serif in a sans-serif name")
            << QStringList{"Microsoft Sans Serif"} << false << TFontKind::SansSerif;
        QTest::newRow("quoted serif, then the kind")
            << QStringList{"'Times New Roman'", "serif"} << false << TFontKind::Serif;
        // A name that says nothing is passed over, and the generic name after it decides.
        QTest::newRow("unknown, then the kind") << QStringList{"No Such Face", "serif"} << false << TFontKind::Serif;
        // With nothing to go by, the kind is sans-serif.
        QTest::newRow("unknown alone") << QStringList{"No Such Face"} << false << TFontKind::SansSerif;
        // With no names at all, the flag alone decides.
        QTest::newRow("fixed pitch, no family") << QStringList{} << true << TFontKind::Monospace;
    }
    void fontsKnownByTheirKind()
    {
        QFETCH(QStringList, families);
        QFETCH(bool, fixedPitch);
        QTEST(KindOf(families, fixedPitch), "kind");
    }

    void theReadersFontsTakeThePlaceOfThePagesOwn()
    {
        auto window = FFixture.Window(FHelp);
        TPreferences fonts;
        // Made-up names do here, because the test reads the names stored in the document and not
        // the face they are drawn with.
        fonts.FontFamily = "Reader Sans";
        fonts.MonospaceFamily = "Reader Mono";
        fonts.MinimumFontSize = 9;
        // Chosen before the page is shown, so the fonts are laid over a page as it comes in. The
        // calls further down cover a page already open.
        Choose(fonts, *window);
        window->ShowAddress("fonts.html");
        const auto familiesOf = [&](const QString& text) {
            return FormatOf(*window->Browser(), text).property(QTextFormat::FontFamilies).toStringList();
        };
        // The reader's family is the whole list; Arial and Helvetica do not stay behind it as
        // fallbacks.
        QCOMPARE(familiesOf("Body text"), QStringList{"Reader Sans"});
        QCOMPARE(familiesOf("inline code"), QStringList{"Reader Mono"});
        QCOMPARE(familiesOf("code block"), QStringList{"Reader Mono"});
        // A kind the reader chose no family for keeps the page's.
        QCOMPARE(familiesOf("Serif heading").value(0), QString("Georgia"));
        // The link keeps its target with the new font.
        QCOMPARE(FormatOf(*window->Browser(), "Linked words").anchorHref(), QString("index.html"));
        // 9 pt, in the pixels the page gives its sizes in.
        const int smallest = qCeil(9.0 * window->Browser()->logicalDpiY() / 72);
        // At 96 dots to the inch, 9 pt is 12 pixels, so the 7 pixel text grows to 12. Rounding up
        // keeps a fraction from landing below the minimum.
        QCOMPARE(FormatOf(*window->Browser(), "Tiny print").intProperty(QTextFormat::FontPixelSize), smallest);
        // This size was given in points and stays in points: 5 becomes 9.
        QCOMPARE(FormatOf(*window->Browser(), "Small print").fontPointSize(), 9.0);

        // Going back to the page's own fonts needs no other page first.
        fonts.SerifFamily = "Reader Serif";
        // The heading named Georgia up to now because no serif family was chosen; now the page
        // already open has to take the new one.
        Choose(fonts, *window);
        QCOMPARE(familiesOf("Serif heading"), QStringList{"Reader Serif"});
        Choose({}, *window);
        // Only the first name is compared, as the page's own list goes on with Helvetica.
        QCOMPARE(familiesOf("Body text").value(0), QString("Arial"));
        QCOMPARE(FormatOf(*window->Browser(), "Tiny print").intProperty(QTextFormat::FontPixelSize), 7);
    }

    void keptPreferencesOutsideTheirRangeReadAsDefaults()
    {
        // Written straight to the settings, as a damaged or hand-edited file might hold them, past
        // any limits the dialog sets.
        const auto settings = UserSettings();
        settings->setValue(SettingKey::PageFontSize, 5000);
        settings->setValue(SettingKey::Appearance, "purple");
        settings->setValue(SettingKey::PageFontFamily, QString(10000, 'x'));
        settings->setValue(SettingKey::PageMinimumFontSize, -3);
        settings->setValue(SettingKey::ReopenPages, "perhaps");
        const TPreferences read = LoadPreferences();
        // A plain QVariant toBool would take "perhaps" for true, since it is neither empty, "0"
        // nor "false". A value that is not understood has to leave the option off.
        QVERIFY(!read.ReopenPages);
        // 5000 is not cut down to the largest size allowed; it reads as 0, no size chosen. The -3
        // below does the same.
        QCOMPARE(read.FontSize, 0.0);
        QCOMPARE(read.MinimumFontSize, 0.0);
        QCOMPARE(read.Appearance, TAppearance::System);
        // Leaves open whether the long name is cut or dropped, as long as no more than 200
        // characters come through.
        QVERIFY(read.FontFamily.size() <= 200);
    }

    // Each row is text to look for in index.html, one for each way the page sets a colour or a
    // background.
    void aDarkAppearanceKeepsEveryColourReadable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("heading in dark blue") << "Heading";
        QTest::newRow("grey note") << "grey note";
        QTest::newRow("text on a pale box") << "in a box";
        QTest::newRow("pale words") << "Pale words";
        QTest::newRow("a link") << "A link";
        QTest::newRow("font colour attribute") << "navy";
        QTest::newRow("white table cell") << "White cell";
    }
    void aDarkAppearanceKeepsEveryColourReadable()
    {
        QFETCH(QString, text);
        auto window = FFixture.Window(FHelp);
        Choose({{}, 0, TAppearance::Dark}, *window);
        const TInk ink = InkOf(*window->Browser(), text);
        // Without this, a text no longer on the page would go on to the contrast check with
        // invalid colours.
        QVERIFY(ink.Text.isValid());
        // Measured against what lies under this very text, which for the box is its own background
        // and not the page's.
        QVERIFY2(ContrastRatio(ink.Text, ink.Under) >= ReadableContrast,
                 qPrintable(ink.Text.name() + " on " + ink.Under.name()));
        // Backgrounds the author made light are dark now, like the page.
        QVERIFY2(ink.Under.lightnessF() < 0.5, qPrintable(ink.Under.name()));
    }

    void aLightAppearanceLeavesTheAuthorsColours()
    {
        auto window = FFixture.Window(FHelp);
        // Dark first, so the author's colours have to come back after being changed. Going
        // straight to light would pass even if they were lost for good.
        Choose({{}, 0, TAppearance::Dark}, *window);
        Choose({{}, 0, TAppearance::Light}, *window);
        QCOMPARE(InkOf(*window->Browser(), "Heading").Text, QColor("#234a7a"));
        QCOMPARE(InkOf(*window->Browser(), "in a box").Under, QColor("#ffffe0"));
    }

    void readableColoursKeepTheirHue_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("under");
        QTest::newRow("dark blue on near black") << QColor("#234a7a") << QColor("#1e1e20");
        QTest::newRow("dark red on near black") << QColor("#8b0000") << QColor("#1e1e20");
        // Black and grey have no hue to keep, so for this row and the next only the contrast is
        // checked.
        QTest::newRow("black on near black") << QColor("#000000") << QColor("#1e1e20");
        QTest::newRow("grey on mid grey") << QColor("#555555") << QColor("#404040");
        // The one row with a light ground, where the colour has to become darker instead of
        // lighter.
        QTest::newRow("yellow on white") << QColor("#ffff00") << QColor("#ffffff");
        QTest::newRow("readable already") << QColor("#eeeeee") << QColor("#1e1e20");
    }
    void readableColoursKeepTheirHue()
    {
        QFETCH(QColor, colour);
        QFETCH(QColor, under);
        const QColor readable = Readable(colour, under);
        QVERIFY2(ContrastRatio(readable, under) >= ReadableContrast, qPrintable(readable.name()));
        // A colour that is readable already must come back exactly as it was. Otherwise the hue
        // may move by 2 degrees for rounding: #234a7a has a hue of 213, so 211 to 215 passes. A
        // result with no saturation is left out, because Qt gives greys a hue of -1.
        if (ContrastRatio(colour, under) >= ReadableContrast)
            QCOMPARE(readable, colour);
        else if (colour.hslSaturation() > 0 && readable.hslSaturation() > 0)
            QVERIFY(qAbs(readable.hslHue() - colour.hslHue()) <= 2);
    }
};

}  // namespace Brivex

// The tests need widgets, so this main makes a QApplication. The moc file is included because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(Brivex::PreferencesTest)
#include "PreferencesTest.moc"
