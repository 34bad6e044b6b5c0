// The help window as assistive technology sees it, offscreen with real
// widgets, through QAccessible: every control named, every command reachable
// from the keyboard with mnemonics that do not clash, in the menus and every
// dialog, in English and German.
#include "BookmarksDialog.hpp"
#include "FindBar.hpp"
#include "NavigationPane.hpp"
#include "PreferencesDialog.hpp"
#include "TopicChooser.hpp"
#include "Translations.hpp"
#include "WindowTestSupport.hpp"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <functional>

namespace Brivex {

using namespace Testing;

namespace {

// Roles a reader operates, which a screen reader must be able to name.
bool IsControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::MenuItem:
    case QAccessible::MenuBar:
    case QAccessible::ToolBar:
    case QAccessible::StatusBar:
        return true;
    default:
        return false;
    }
}

// Every control below `item` without a name, as "role (object)".
void Unnamed(QAccessibleInterface* item, QStringList& found, int depth = 0)
{
    if (!item || depth > 40)
        return;
    const bool invisible = item->state().invisible;
    if (!invisible && IsControl(item->role()) && item->text(QAccessible::Name).trimmed().isEmpty()) {
        const QObject* object = item->object();
        found.append(QString("%1 (%2 %3)")
                         .arg(item->role())
                         .arg(object ? object->metaObject()->className() : "?", object ? object->objectName() : ""));
    }
    if (invisible)
        return;
    for (int i = 0; i < item->childCount(); ++i)
        Unnamed(item->child(i), found, depth + 1);
}

QStringList UnnamedIn(QWidget& widget)
{
    QStringList found;
    Unnamed(QAccessible::queryAccessibleInterface(&widget), found);
    return found;
}

QChar Mnemonic(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// Items of a menu that share a mnemonic, or have none; the menu's own entries only.
QStringList MnemonicFaults(const QList<QAction*>& actions, const QString& where)
{
    QStringList faults;
    QHash<QChar, QString> seen;
    for (const QAction* action : actions) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QChar key = Mnemonic(action->text());
        if (key.isNull())
            faults.append(where + ": no mnemonic in \"" + action->text() + "\"");
        else if (seen.contains(key))
            faults.append(where + ": \"" + seen[key] + "\" and \"" + action->text() + "\"");
        else
            seen.insert(key, action->text());
    }
    return faults;
}

// Runs `check` on each page of the dialog's tabs in turn, shown, and once
// where it has none: what is on a hidden page cannot be reached, nor clash.
QStringList OnEveryPage(QDialog& dialog, const std::function<QStringList()>& check)
{
    QStringList faults;
    const auto pages = dialog.findChildren<QTabWidget*>();
    if (pages.isEmpty())
        return check();
    for (QTabWidget* tabs : pages)
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            faults += check();
        }
    return faults;
}

// A dialog's keys: every mnemonic once, every button and tab reached by one
// (or by Enter or Escape, as the default and the cancelling button are), and
// every field and list by the mnemonic of the label that names it.
QStringList DialogKeyFaults(QDialog& dialog)
{
    QStringList faults;
    const QString where = dialog.windowTitle() + ": ";
    QHash<QChar, QString> seen;
    QSet<const QWidget*> labelled;
    const auto take = [&](const QString& text) {
        const QChar key = Mnemonic(text);
        if (key.isNull())
            return false;
        if (seen.contains(key))
            faults.append(where + "\"" + seen[key] + "\" and \"" + text + "\"");
        seen.insert(key, text);
        return true;
    };
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisible() && label->buddy() && take(label->text()))
            labelled.insert(label->buddy());
    for (const QTabBar* tabs : dialog.findChildren<QTabBar*>())
        for (int tab = 0; tabs->isVisible() && tab < tabs->count(); ++tab)
            if (!take(tabs->tabText(tab)))
                faults.append(where + "no mnemonic in the tab \"" + tabs->tabText(tab) + "\"");
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        const auto* push = qobject_cast<QPushButton*>(button);
        const auto* box = qobject_cast<QDialogButtonBox*>(button->parentWidget());
        const bool byEnterOrEscape = (push && push->isDefault()) ||
                                     (box && box->buttonRole(button) == QDialogButtonBox::RejectRole);
        if (!take(button->text()) && !byEnterOrEscape)
            faults.append(where + "no mnemonic in \"" + button->text() + "\"");
    }
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
        // The field inside a combo box or spin box is reached with it.
        const QWidget* parent = control->parentWidget();
        const bool inner = qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent);
        const bool input = qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractSpinBox*>(control) ||
                           (qobject_cast<QLineEdit*>(control) && !inner) ||
                           (qobject_cast<QAbstractItemView*>(control) && !inner);
        if (input && control->isVisible() && !labelled.contains(control))
            faults.append(where + "no label with a mnemonic for " + control->accessibleName());
    }
    return faults;
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private:
    TWindowFixture FFixture;
    std::string FHelp;

private slots:
    void initTestCase()
    {
        QAccessible::setActive(true);
        const std::string manifest = R"({"version": 2, "title": "Test Help", "start": "index.html",
            "contents": [{"title": "Start", "page": "index.html"}],
            "index": [{"keyword": "two pages", "pages": ["index.html", "other.html"]}]})";
        FHelp = FFixture.HelpFile({{"index.html", Page("Start", "<p>Start <a href=\"other.html\">other</a>.</p>")},
                                   {"other.html", Page("Other", "<p>Other.</p>")}},
                                  "access.varnel", manifest);
    }
    void init() { TWindowFixture::ForgetUserSettings(); }
    void cleanupTestCase() { InstallTranslations(QLocale::c(), BRIVEX_TRANSLATIONS_DIR); }

    void everyControlHasAName_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << "en_US";
        QTest::newRow("German") << "de_DE";
    }
    void everyControlHasAName()
    {
        QFETCH(QString, locale);
        InstallTranslations(QLocale(locale), BRIVEX_TRANSLATIONS_DIR);
        auto window = FFixture.Window(FHelp);
        // Everything the window can show at once: pane, find bar, notice.
        window->Pane();
        window->FindBar()->Open();
        emit window->Browser()->anchorClicked(QUrl("ftp://example.invalid/"));
        for (int tab = 0; tab < window->Pane()->count(); ++tab) {
            window->Pane()->setCurrentIndex(tab);
            const QStringList unnamed = UnnamedIn(*window);
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        }
        // A line edit's placeholder is no name: it is gone once the reader types.
        for (const QLineEdit* edit : window->findChildren<QLineEdit*>())
            QVERIFY2(!edit->accessibleName().isEmpty(), qPrintable(edit->placeholderText()));

        // The dialogs too.
        TBookmarks& bookmarks = window->Bookmarks();
        window->BookmarkThisPage();
        TBookmarksDialog bookmarksDialog(
            bookmarks, [](const QString&) {}, window.get());
        TPreferencesDialog preferences({}, window->Browser()->font(), window.get());
        TTopicChooser chooser(
            {"two pages", {{"Start", "index.html"}, {"Other", "other.html"}}}, [](const QString&) {}, window.get());
        for (QDialog* dialog : std::initializer_list<QDialog*>{&bookmarksDialog, &preferences, &chooser}) {
            dialog->show();
            const QStringList unnamed = OnEveryPage(*dialog, [&] { return UnnamedIn(*dialog); });
            QVERIFY2(unnamed.isEmpty(), qPrintable(dialog->windowTitle() + ": " + unnamed.join(", ")));
        }
    }

    void everyCommandHasItsKeys_data() { everyControlHasAName_data(); }
    void everyCommandHasItsKeys()
    {
        QFETCH(QString, locale);
        InstallTranslations(QLocale(locale), BRIVEX_TRANSLATIONS_DIR);
        auto window = FFixture.Window(FHelp);
        window->FindBar()->Open();
        QStringList faults = MnemonicFaults(window->menuBar()->actions(), "menu bar");
        for (QAction* top : window->menuBar()->actions()) {
            QMenu* menu = top->menu();
            QList<QAction*> fixed;  // entries the menu always has; pages listed in it are reached by arrow keys
            for (QAction* action : menu->actions())
                if (action->parent() == window.get() || action->menu())
                    fixed.append(action);
            faults += MnemonicFaults(fixed, top->text());
        }
        // The find bar's options are reached with Alt and a letter too, beside
        // the menu bar's and the window's own Alt keys.
        QHash<QChar, QString> windowKeys;
        for (QAction* top : window->menuBar()->actions())
            windowKeys.insert(Mnemonic(top->text()), top->text());
        for (const QAction* action : window->findChildren<QAction*>())
            for (const QKeySequence& key : action->shortcuts())
                if (key.count() == 1 && key[0].keyboardModifiers() == Qt::AltModifier && key[0].key() >= Qt::Key_A &&
                    key[0].key() <= Qt::Key_Z) {
                    const QChar letter = QChar(key[0].key()).toLower();
                    if (windowKeys.contains(letter))
                        faults.append("Alt+" + QString(letter) + ": \"" + windowKeys[letter] + "\" and \"" +
                                      action->text() + "\"");
                    windowKeys.insert(letter, action->text());
                }
        for (const QAbstractButton* button : window->FindBar()->findChildren<QAbstractButton*>()) {
            const QChar key = Mnemonic(button->text());
            if (key.isNull())
                continue;
            if (windowKeys.contains(key))
                faults.append("find bar: \"" + windowKeys[key] + "\" and \"" + button->text() + "\"");
            windowKeys.insert(key, button->text());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));

        // A command without a key of its own is one Alt and two letters away; the
        // tool bar's commands have keys.
        for (QAction* action :
             window->Actions().Back->parent()->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
            if (action->isVisible() && !action->text().isEmpty() && action->shortcuts().isEmpty())
                QVERIFY2(!Mnemonic(action->text()).isNull(), qPrintable(action->text()));
    }

    void everyDialogHasItsKeys_data() { everyControlHasAName_data(); }
    void everyDialogHasItsKeys()
    {
        QFETCH(QString, locale);
        InstallTranslations(QLocale(locale), BRIVEX_TRANSLATIONS_DIR);
        auto window = FFixture.Window(FHelp);
        window->BookmarkThisPage();
        TBookmarksDialog bookmarks(
            window->Bookmarks(), [](const QString&) {}, window.get());
        TPreferencesDialog preferences({}, window->Browser()->font(), window.get());
        TTopicChooser chooser(
            {"two pages", {{"Start", "index.html"}, {"Other", "other.html"}}}, [](const QString&) {}, window.get());
        chooser.setAttribute(Qt::WA_DeleteOnClose, false);
        QStringList faults;
        for (QDialog* dialog : std::initializer_list<QDialog*>{&bookmarks, &preferences, &chooser}) {
            dialog->show();
            faults += OnEveryPage(*dialog, [&] { return DialogKeyFaults(*dialog); });
            dialog->hide();
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    void thePageIsNamedAndItsNoticeDescribed()
    {
        InstallTranslations(QLocale::c(), BRIVEX_TRANSLATIONS_DIR);
        auto window = FFixture.Window(FHelp);
        QAccessibleInterface* page = QAccessible::queryAccessibleInterface(window->Browser());
        QCOMPARE(page->text(QAccessible::Name), QString("Page"));
        emit window->Browser()->anchorClicked(QUrl("ftp://example.invalid/"));
        QWidget* notice = window->findChild<QWidget*>("notice");
        QVERIFY(notice && notice->isVisible());
        QAccessibleInterface* line = QAccessible::queryAccessibleInterface(notice);
        QCOMPARE(line->text(QAccessible::Name), QString("Notice"));
        QVERIFY(line->text(QAccessible::Description).contains("not followed"));
    }

    // Tab from the page goes round every control the window shows and back,
    // and never into one the reader cannot see (a closed find bar, a notice
    // not shown, a pane hidden): the focus is always somewhere on screen.
    void theFocusGoesRoundOnlyWhatIsShown_data()
    {
        QTest::addColumn<bool>("paneShown");
        QTest::addColumn<bool>("findBarOpen");
        QTest::newRow("the pane, no find bar") << true << false;
        QTest::newRow("the pane and the find bar") << true << true;
        QTest::newRow("the page alone") << false << false;
    }
    void theFocusGoesRoundOnlyWhatIsShown()
    {
        QFETCH(bool, paneShown);
        QFETCH(bool, findBarOpen);
        InstallTranslations(QLocale::c(), BRIVEX_TRANSLATIONS_DIR);
        auto window = FFixture.Window(FHelp);
        window->Pane();
        window->Actions().Pane->setChecked(paneShown);
        if (findBarOpen)
            window->FindBar()->Open();
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->Browser()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), window->Browser());

        // The page takes Tab for its links first; past the last one it passes
        // the focus on.
        QStringList visited;
        bool left = false;
        for (int step = 0; step < 50; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY2(focus, qPrintable("no focus after " + visited.join(", ")));
            const QString name = QString("%1 %2").arg(focus->metaObject()->className(), focus->objectName());
            QVERIFY2(focus->isVisible() && focus->isEnabled() && !focus->visibleRegion().isEmpty(),
                     qPrintable(name + " took the focus unseen, after " + visited.join(", ")));
            if (focus != window->Browser()) {
                left = true;
                visited.append(name);
            } else if (left) {
                break;
            }
        }
        if (left)
            QVERIFY2(QApplication::focusWidget() == window->Browser(),
                     qPrintable("Tab did not come back to the page: " + visited.join(", ")));
        // What the reader works with is on the way round.
        QCOMPARE(left, paneShown || findBarOpen);
        if (paneShown)
            QVERIFY2(visited.contains("QTabBar qt_tabwidget_tabbar"), qPrintable(visited.join(", ")));
        if (findBarOpen)
            QVERIFY(visited.contains(QString("%1 %2").arg(window->FindBar()->Field()->metaObject()->className(),
                                                          window->FindBar()->Field()->objectName())));
    }
};

}  // namespace Brivex

QTEST_MAIN(Brivex::AccessibilityTest)
#include "AccessibilityTest.moc"
