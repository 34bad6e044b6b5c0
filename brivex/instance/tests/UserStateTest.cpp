// What a help window keeps for its user: the pane's width, tab and visibility
// and the window's size and place, unless the request places the window or
// another window of the viewer stands there; a place a request chose is not
// kept for the next start.
#include "NavigationPane.hpp"
#include "PageZoom.hpp"
#include "ViewerInstance.hpp"
#include "ViewerSettings.hpp"
#include "WindowCascade.hpp"
#include "WindowTestSupport.hpp"

#include <QAction>
#include <QScreen>
#include <QSplitter>

namespace Brivex {

using namespace Testing;

// Opens help windows, changes and closes them, then opens them again and compares what came back,
// so the settings one window leaves are what the next one starts from. The pane test takes bare
// windows from TWindowFixture; tests where requests and placement matter go through a
// TViewerInstance, mostly by way of Shown; the cascade test calls CascadedPosition directly and
// needs no window. FHelp is written once before the first test, while the settings are cleared
// before every test and every data row, so no row depends on what another stored.
class UserStateTest : public QObject {
    Q_OBJECT

private:
    TWindowFixture FFixture;
    std::string FHelp;

    // Throws where a test would use QVERIFY, because that macro leaves the function with a plain
    // return, which one returning a reference cannot do. Callers stop using the reference once
    // they have closed the window and waited for HasWindows() to turn false.
    THelpWindow& Shown(TViewerInstance& instance, std::optional<TPlacement> placement)
    {
        const TReply reply = instance.Handle(TViewerRequest{TRequestAction::Contents, FHelp, 0, {}, placement}, false);
        if (!reply.Succeeded)
            throw std::runtime_error(reply.Message);
        THelpWindow* window = instance.WindowOf(FHelp);
        if (!window || !QTest::qWaitForWindowExposed(window))
            throw std::runtime_error("no window shown after the request");
        return *window;
    }

private slots:
    void initTestCase() { FHelp = FFixture.HelpFile({{"index.html", Page("Start", "<p>start</p>")}}); }
    void init() { TWindowFixture::ForgetUserSettings(); }

    void thePaneIsAsTheUserLeftIt()
    {
        {
            auto window = FFixture.Window(FHelp);
            auto* splitter = window->findChild<QSplitter*>();
            // The width 310 and the tab 2 differ from the 220 and 0 that a window has without
            // usable settings, so the second window cannot pass by showing its defaults.
            splitter->setSizes({310, 400});
            window->Pane()->setCurrentIndex(2);
            window->close();
        }
        {
            auto window = FFixture.Window(FHelp);
            QCOMPARE(window->Pane()->currentIndex(), 2);
            QCOMPARE(window->findChild<QSplitter*>()->sizes().front(), 310);
            QAction* toggle = window->findChild<QAction*>("paneToggle");
            QVERIFY(toggle->isChecked());
            toggle->trigger();
            QVERIFY(window->Pane()->isHidden());
            window->close();
        }
        auto window = FFixture.Window(FHelp);
        QVERIFY(window->Pane()->isHidden());
        // The check mark has to agree with the hidden pane, since both are restored in a new
        // window where nobody has triggered the action.
        QVERIFY(!window->findChild<QAction*>("paneToggle")->isChecked());
    }

    void twoFilesOfOneTitleDoNotOpenOnTopOfEachOther()
    {
        TViewerInstance instance([] {});
        const std::string second = FFixture.HelpFile({{"index.html", Page("Start", "<p>start</p>")}}, "second.varnel");
        {
            // This window only leaves 90,70 behind as the remembered place, which is where both
            // windows opened below would otherwise land.
            THelpWindow& window = Shown(instance, std::nullopt);
            window.resize(500, 400);
            window.move(90, 70);
            // A window system may carry out a move later, so the position is polled; closing
            // earlier could leave another place behind.
            QTRY_COMPARE(window.pos(), QPoint(90, 70));
            window.close();
            // The instance may let go of a closed window only once events have run. Without the
            // wait, the next request could still meet the old window.
            QTRY_VERIFY(!instance.HasWindows());
        }
        THelpWindow& first = Shown(instance, std::nullopt);
        QCOMPARE(first.pos(), QPoint(90, 70));
        const TReply reply = instance.Handle(TViewerRequest{TRequestAction::Contents, second, 0, {}, std::nullopt},
                                             false);
        QVERIFY(reply.Succeeded);
        THelpWindow* next = instance.WindowOf(second);
        QVERIFY(next && QTest::qWaitForWindowExposed(next));
        QCOMPARE(next->windowTitle(), first.windowTitle());
        // A step down and to the right: the first window's title bar shows.
        QVERIFY2(next->pos().x() > 90 && next->pos().y() > 70,
                 qPrintable(QString("%1,%2").arg(next->pos().x()).arg(next->pos().y())));
        // Asked for a place, a window goes there even onto another.
        instance.Handle(TViewerRequest{TRequestAction::Close, second, 0, {}, std::nullopt}, false);
        QTRY_VERIFY(!instance.WindowOf(second));
        // The first window is still open at 90,70, so without a placement this request would be
        // moved aside as before.
        instance.Handle(
            TViewerRequest{TRequestAction::Contents, second, 0, {}, TPlacement{90, 70, TWindowSize{500, 400}, false}},
            false);
        QCOMPARE(instance.WindowOf(second)->frameGeometry().topLeft(), QPoint(90, 70));
        first.close();
        instance.WindowOf(second)->close();
        QTRY_VERIFY(!instance.HasWindows());
    }

    void aTakenPlaceCascades_data()
    {
        QTest::addColumn<QPoint>("wanted");
        QTest::addColumn<QList<QPoint>>("taken");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");
        const QRect screen(0, 0, 1000, 800);  // for a window of 400x300, steps of 30
        QTest::newRow("free") << QPoint(100, 100) << QList<QPoint>{{300, 300}} << screen << QPoint(100, 100);
        QTest::newRow("taken") << QPoint(100, 100) << QList<QPoint>{{100, 100}} << screen << QPoint(130, 130);
        // The taken place is 4 and 3 pixels away, so comparing for equality would wrongly call the
        // wanted place free.
        QTest::newRow("a few pixels off is the same place")
            << QPoint(100, 100) << QList<QPoint>{{104, 103}} << screen << QPoint(130, 130);
        // The taken places are listed out of order: 100, 130 and 160 must all be passed to reach
        // 190, whatever their order in the list.
        QTest::newRow("past a cascade already there")
            << QPoint(100, 100) << QList<QPoint>{{130, 130}, {100, 100}, {160, 160}} << screen << QPoint(190, 190);
        // One step gives 630,530, where a 400x300 window would end at 1030,830, beyond the
        // 1000x800 screen.
        QTest::newRow("off the screen's edge, back to its corner")
            << QPoint(600, 500) << QList<QPoint>{{600, 500}} << screen << QPoint(0, 0);
        // After the return to the corner the steps go on from there: 0,0 is taken, so 30,30 is
        // next.
        QTest::newRow("the corner taken too")
            << QPoint(600, 500) << QList<QPoint>{{600, 500}, {0, 0}} << screen << QPoint(30, 30);
        // The step would end at 2030, past this screen's right edge at 2000. The corner is the
        // screen's own, 1000,0, not the origin of the desktop.
        QTest::newRow("a screen not at the origin")
            << QPoint(1600, 500) << QList<QPoint>{{1600, 500}} << QRect(1000, 0, 1000, 800) << QPoint(1000, 0);
        // An empty rectangle sets no edge, so the start that went back to the corner above simply
        // steps on to 630,530.
        QTest::newRow("no screen known") << QPoint(600, 500) << QList<QPoint>{{600, 500}} << QRect()
                                         << QPoint(630, 530);
    }

    void aTakenPlaceCascades()
    {
        QFETCH(QPoint, wanted);
        QFETCH(QList<QPoint>, taken);
        QFETCH(QRect, available);
        QFETCH(QPoint, expected);
        QCOMPARE(CascadedPosition(wanted, QSize(400, 300), taken, available, 30), expected);
    }

    void theWindowReturnsWhereItWasUnlessPlaced()
    {
        TViewerInstance instance([] {});
        {
            THelpWindow& window = Shown(instance, std::nullopt);
            window.resize(640, 470);
            window.move(90, 70);
            QTRY_COMPARE(window.pos(), QPoint(90, 70));
            window.close();
            QTRY_VERIFY(!instance.HasWindows());
        }
        {
            THelpWindow& window = Shown(instance, std::nullopt);
            QCOMPARE(window.size(), QSize(640, 470));
            QCOMPARE(window.pos(), QPoint(90, 70));
            window.close();
            QTRY_VERIFY(!instance.HasWindows());
        }
        {
            THelpWindow& placed = Shown(instance, TPlacement{30, 40, TWindowSize{500, 420}, false});
            QCOMPARE(placed.frameGeometry().topLeft(), QPoint(30, 40));
            // A placement's size includes the window frame, while resize() sets the area inside
            // it; hence frameGeometry() here and size() for the remembered window.
            QCOMPARE(placed.frameGeometry().size(), QSize(500, 420));
            placed.close();
            QTRY_VERIFY(!instance.HasWindows());
        }
        // Where the request put it was the requester's choice, not the reader's.
        THelpWindow& again = Shown(instance, std::nullopt);
        // Closing the placed window must leave the earlier values alone: 500x420 at 30,40 showing
        // up here would mean the request's choice had been stored.
        QCOMPARE(again.size(), QSize(640, 470));
        QCOMPARE(again.pos(), QPoint(90, 70));
        again.close();
        QTRY_VERIFY(!instance.HasWindows());
    }

    // The settings file is the user's to edit, and may be damaged: a value the
    // viewer would not have written counts as never written, and a frame
    // off every screen is kept on one by the rule a requested placement follows.
    void storedValuesThatCannotBeUsedFallBack_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("a frame far off screen and too large")
            << SettingKey::WindowFrame << QVariant(QRect(-50000, 0, 30000, 30000));
        QTest::newRow("a frame with no size") << SettingKey::WindowFrame << QVariant(QRect(10, 10, -5, 0));
        QTest::newRow("a frame that is text") << SettingKey::WindowFrame << QVariant("anywhere");
        QTest::newRow("maximized, neither true nor false") << SettingKey::WindowMaximized << QVariant("yes");
        QTest::newRow("a zoom beyond its bounds") << SettingKey::Zoom << QVariant("99");
        QTest::newRow("a zoom that is no number") << SettingKey::Zoom << QVariant("2x");
        QTest::newRow("a pane wider than the window") << SettingKey::PaneWidth << QVariant("100000");
        QTest::newRow("a pane of no width") << SettingKey::PaneWidth << QVariant("-3");
        QTest::newRow("a tab there is not") << SettingKey::PaneTab << QVariant("7");
        QTest::newRow("a tab before the first") << SettingKey::PaneTab << QVariant("-1");
        QTest::newRow("shown, neither true nor false") << SettingKey::PaneShown << QVariant("perhaps");
    }
    void storedValuesThatCannotBeUsedFallBack()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        // Stored before the instance and its window exist, so the value is there at whatever point
        // it is read. Only one key is set per row and the rest stay unset, which lets the same
        // default checks below serve every row.
        UserSettings()->setValue(key, stored);
        TViewerInstance instance([] {});
        THelpWindow& window = Shown(instance, std::nullopt);
        QVERIFY2(window.screen()->availableGeometry().contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("frame at %1,%2 sized %3x%4")
                                .arg(window.frameGeometry().x())
                                .arg(window.frameGeometry().y())
                                .arg(window.frameGeometry().width())
                                .arg(window.frameGeometry().height())));
        QVERIFY(!window.isMaximized());
        QCOMPARE(window.Zoom().Level(), 0);
        QVERIFY(window.Pane()->isVisible());
        QCOMPARE(window.Pane()->currentIndex(), 0);
        QCOMPARE(window.findChild<QSplitter*>()->sizes().front(), 220);
        window.close();
        QTRY_VERIFY(!instance.HasWindows());
    }
};

}  // namespace Brivex

// The slots run in the order they are declared, with each _data slot feeding its namesake. The moc
// include is needed because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(Brivex::UserStateTest)
#include "UserStateTest.moc"
