// What a help window keeps for its user: the pane's width, tab and visibility
// and the window's size and place, unless the request places the window.
#include "NavigationPane.hpp"
#include "ViewerInstance.hpp"
#include "WindowTestSupport.hpp"

#include <QAction>
#include <QSplitter>

namespace Brivex {

using namespace Testing;

class UserStateTest : public QObject {
    Q_OBJECT

private:
    TWindowFixture FFixture;
    std::string FHelp;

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
        QVERIFY(!window->findChild<QAction*>("paneToggle")->isChecked());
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
        THelpWindow& placed = Shown(instance, TPlacement{30, 40, TWindowSize{500, 420}, false});
        QCOMPARE(placed.frameGeometry().topLeft(), QPoint(30, 40));
        QCOMPARE(placed.frameGeometry().size(), QSize(500, 420));
        placed.close();
        QTRY_VERIFY(!instance.HasWindows());
    }
};

}  // namespace Brivex

QTEST_MAIN(Brivex::UserStateTest)
#include "UserStateTest.moc"
