// The help window on a real X desktop under a real window manager: where its
// outer frame ends up, as the X server reports it, after placed requests to a
// first start and to a running instance, for requests off the screen or with
// bad numbers, from another display, when Pellbrook and the viewer run at
// different scale factors, and for two windows that would open in one place.
#include "X11Desktop.hpp"

#include "Eventually.hpp"
#include "System.Presence.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace Brivex {
namespace {

using namespace std::chrono_literals;
using Testing::TFrame;
using Testing::TX11Desktop;
using TestSupport::TChild;
namespace fs = std::filesystem;

const std::string Program = BRIVEX_PROGRAM;
const std::string Pellbrook = PELLBROOK_PROGRAM;
const std::string HelpFile = BRIVEX_SAMPLE_HELP;
const std::string HelpTitle = "Varnel Kodo Help";
const std::string PellbrookTitle = "Varnel Help Demo";
constexpr auto Patience = 10s;
// The desktop: one 3200x1800 screen with a 40-pixel task bar at its foot.
constexpr int ScreenWidth = 3200;
constexpr int ScreenHeight = 1800;
constexpr int TaskBar = 40;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Placement(int x, int y, int width, int height)
{
    return " /defpos:" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," +
           std::to_string(height);
}

class X11Placement : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Folder = new TestSupport::TTempDir;
        Directory = &Folder->Path();
        // For the presence probe in this process.
        ::setenv("XDG_RUNTIME_DIR", Directory->c_str(), 1);
        Desktop = new TX11Desktop(ScreenWidth, ScreenHeight, TaskBar);
    }
    static void TearDownTestSuite()
    {
        delete Desktop;
        delete Folder;
    }
    void TearDown() override
    {
        if (FInstance) {
            TChild close(Program, {Quoted(HelpFile) + " close"}, Environment(1));
            close.Wait(Patience);
            EXPECT_TRUE(FInstance->Wait(Patience)) << "the instance did not end after the close request";
        }
    }

    // Only this desktop and this runtime directory, so that no other viewer
    // answers; the viewer's settings stay in it too, away from the user's.
    // What the programs write on standard output is dropped.
    static TestSupport::TChildOptions Environment(double scale)
    {
        return {.Environment = {"DISPLAY=" + Desktop->Display(), "XDG_RUNTIME_DIR=" + Directory->string(),
                                "XDG_CONFIG_HOME=" + (*Directory / "config").string(), "QT_QPA_PLATFORM=xcb",
                                "WAYLAND_DISPLAY=", "QT_SCALE_FACTOR=" + std::to_string(scale),
                                "QT_SCREEN_SCALE_FACTORS=", "QT_AUTO_SCREEN_SCALE_FACTOR=0"},
                .Output = TestSupport::TStream::Null()};
    }

    // Starts the viewer with `parameters`: the first start becomes the
    // instance and keeps running, later ones hand over and must succeed.
    void Request(const std::string& parameters, double scale = 1)
    {
        if (!FInstance) {
            FInstance = std::make_unique<TChild>(Program, std::vector<std::string>{parameters}, Environment(scale));
            return;
        }
        TChild later(Program, {parameters}, Environment(scale));
        ASSERT_EQ(later.Wait(Patience), 0) << parameters;
    }

    static std::optional<TFrame> HelpFrameBecomes(const TFrame& expected)
    {
        return Desktop->WaitForFrame(
            HelpTitle, [&](const TFrame& frame) { return frame == expected; }, Patience);
    }

    static TestSupport::TTempDir* Folder;
    static const fs::path* Directory;
    static TX11Desktop* Desktop;
    std::unique_ptr<TChild> FInstance;
};

TestSupport::TTempDir* X11Placement::Folder = nullptr;
const fs::path* X11Placement::Directory = nullptr;
TX11Desktop* X11Placement::Desktop = nullptr;

void ExpectFrame(const std::optional<TFrame>& actual, const TFrame& expected, const std::string& what)
{
    ASSERT_TRUE(actual) << what << ": no help window";
    EXPECT_EQ(*actual, expected) << what << ": " << Testing::ToString(*actual) << " instead of "
                                 << Testing::ToString(expected);
}

TEST_F(X11Placement, FirstAndLaterPlacementsAreFlushToThePixel)
{
    Request(Quoted(HelpFile) + " 1001" + Placement(545, 60, 778, 585));
    ExpectFrame(HelpFrameBecomes({545, 60, 778, 585}), {545, 60, 778, 585}, "first start");

    Request(Quoted(HelpFile) + " 1000" + Placement(300, 100, 700, 500));
    ExpectFrame(HelpFrameBecomes({300, 100, 700, 500}), {300, 100, 700, 500}, "running instance");

    Request(Quoted(HelpFile) + " 1001" + Placement(900, 200, 640, 480) + ",stayontop");
    ExpectFrame(HelpFrameBecomes({900, 200, 640, 480}), {900, 200, 640, 480}, "kept on top");
    EXPECT_TRUE(Desktop->IsAbove(HelpTitle));

    // Position alone keeps the size.
    Request(Quoted(HelpFile) + " /defpos:20,30");
    ExpectFrame(HelpFrameBecomes({20, 30, 640, 480}), {20, 30, 640, 480}, "position only");
    EXPECT_FALSE(Desktop->IsAbove(HelpTitle));
}

TEST_F(X11Placement, FramesOffTheScreenAreBroughtBack)
{
    const int workBottom = ScreenHeight - TaskBar;
    struct TCase {
        const char* Name;
        TFrame Requested;
        TFrame Expected;
    };
    // At 1x a frame keeps its left edge down to as narrow as the window can
    // be (a few hundred pixels), its top down to 360 high; shifted back, it
    // is 480 by 360.
    for (const TCase& c : {
             TCase{"past the right edge", {2600, 60, 780, 585}, {2600, 60, ScreenWidth - 2600, 585}},
             TCase{"past the right edge, little room", {2800, 60, 780, 585}, {2800, 60, 400, 585}},
             TCase{"past the right edge, no readable room", {3100, 60, 780, 585}, {ScreenWidth - 480, 60, 480, 585}},
             TCase{"over the task bar", {100, 1300, 400, 585}, {100, 1300, 400, workBottom - 1300}},
             TCase{"over the task bar, no usable room", {100, 1500, 400, 585}, {100, workBottom - 360, 400, 360}},
             TCase{"right of a maximized window",
                   {ScreenWidth, 0, 4096, workBottom},
                   {ScreenWidth - 480, 0, 480, workBottom}},
             TCase{"larger than the screen", {-50, -50, 9000, 9000}, {0, 0, ScreenWidth, workBottom}},
         }) {
        Request(Quoted(HelpFile) + Placement(c.Requested.Left, c.Requested.Top, c.Requested.Width, c.Requested.Height));
        ExpectFrame(HelpFrameBecomes(c.Expected), c.Expected, c.Name);
    }
}

TEST_F(X11Placement, BadNumbersStillGiveAWindowOnScreen)
{
    for (const std::string& placement :
         {Placement(INT_MIN, INT_MIN, INT_MIN, INT_MIN), Placement(INT_MAX, INT_MAX, INT_MAX, INT_MAX),
          Placement(10, 10, 0, 0), Placement(10, 10, -300, 1), Placement(-2147483647, 5, 1, 1)}) {
        Request(Quoted(HelpFile) + " 1001" + placement);
        const auto frame = Desktop->WaitForFrame(
            HelpTitle,
            [](const TFrame& f) {
                return f.Left >= 0 && f.Top >= 0 && f.Right() <= ScreenWidth && f.Top + f.Height <= ScreenHeight &&
                       f.Width >= 150 && f.Height >= 150;
            },
            Patience);
        ASSERT_TRUE(frame) << placement << ": no help window";
        EXPECT_TRUE(frame->Left >= 0 && frame->Top >= 0 && frame->Right() <= ScreenWidth &&
                    frame->Top + frame->Height <= ScreenHeight && frame->Width >= 150 && frame->Height >= 150)
            << placement << ": " << Testing::ToString(*frame);
    }
}

TEST_F(X11Placement, TwoFilesOfOneTitleOpenATitleBarApart)
{
    // Both windows return to where the reader left the last one.
    const TFrame placed{200, 150, 700, 500};
    Request(Quoted(HelpFile) + Placement(placed.Left, placed.Top, placed.Width, placed.Height));
    ExpectFrame(HelpFrameBecomes(placed), placed, "placed");
    const auto window = Desktop->WindowOf(HelpTitle);
    ASSERT_TRUE(window);
    TChild resize("/usr/bin/xdotool", {"windowsize", std::to_string(*window), "650", "450"}, Environment(1));
    ASSERT_EQ(resize.Wait(Patience), 0);
    const auto left = Desktop->WaitForFrame(
        HelpTitle, [&](const TFrame& f) { return f.Width != placed.Width; }, Patience);
    ASSERT_TRUE(left && left->Width != placed.Width) << "the window was not resized";
    const TFrame last = *left;
    Request(Quoted(HelpFile) + " close");
    ASSERT_TRUE(FInstance->Wait(Patience)) << "the instance did not end after the close request";
    FInstance.reset();

    Request(Quoted(HelpFile));
    ExpectFrame(HelpFrameBecomes(last), last, "returned");
    const fs::path twin = *Directory / "twin.varnel";
    fs::copy_file(HelpFile, twin, fs::copy_options::overwrite_existing);
    Request(Quoted(twin.string()));
    // The later one a step down and to the right, the first one's title bar showing.
    const auto cascaded = [&](const std::vector<TFrame>& frames) {
        return frames.size() == 2 && std::ranges::count(frames, last) == 1 &&
               std::ranges::any_of(frames, [&](const TFrame& f) {
                   return f.Left > last.Left && f.Left - last.Left == f.Top - last.Top && f.Width == last.Width &&
                          f.Height == last.Height;
               });
    };
    std::vector<TFrame> frames;
    const bool apart = TestSupport::Eventually(
        [&] {
            frames = Desktop->FramesOf(HelpTitle);
            return cascaded(frames);
        },
        Patience);
    Request(Quoted(twin.string()) + " close");
    std::string seen;
    for (const TFrame& frame : frames)
        seen += Testing::ToString(frame) + " ";
    EXPECT_TRUE(apart) << seen;
}

TEST_F(X11Placement, ARequestFromAnotherDisplayShowsThereUnderTheSamePresence)
{
    Request(Quoted(HelpFile) + " 1001" + Placement(100, 100, 600, 400));
    ExpectFrame(HelpFrameBecomes({100, 100, 600, 400}), {100, 100, 600, 400}, "first display");

    // The same display by another name is this one.
    auto sameScreen = Environment(1);
    sameScreen.Environment.push_back("DISPLAY=" + Desktop->Display() + ".0");
    TChild same(Program, {Quoted(HelpFile) + " 1000" + Placement(700, 100, 600, 400)}, sameScreen);
    EXPECT_EQ(same.Wait(Patience), 0);
    ExpectFrame(HelpFrameBecomes({700, 100, 600, 400}), {700, 100, 600, 400}, "same display");

    const TX11Desktop second(1280, 800, 0);
    auto there = Environment(1);
    there.Environment.push_back("DISPLAY=" + second.Display());
    TChild secondInstance(Program, {Quoted(HelpFile) + " 1000" + Placement(200, 50, 640, 480)}, there);
    const auto frame = second.WaitForFrame(
        HelpTitle,
        [](const TFrame& f) {
            return f == TFrame{200, 50, 640, 480};
        },
        Patience);
    ExpectFrame(frame, {200, 50, 640, 480}, "second display");
    ExpectFrame(Desktop->FrameOf(HelpTitle), {700, 100, 600, 400}, "first display, untouched");

    // The presence object lasts while either display shows help.
    TChild closeHere(Program, {Quoted(HelpFile) + " close"}, Environment(1));
    EXPECT_EQ(closeHere.Wait(Patience), 0);
    EXPECT_TRUE(FInstance->Wait(Patience)) << "the first display's instance did not end";
    EXPECT_TRUE(System::Presence::Exists(u"Brivex.exe"));
    TChild closeThere(Program, {Quoted(HelpFile) + " close"}, there);
    EXPECT_EQ(closeThere.Wait(Patience), 0);
    EXPECT_TRUE(secondInstance.Wait(Patience)) << "the second display's instance did not end";
    EXPECT_FALSE(System::Presence::Exists(u"Brivex.exe"));
}

// On a 1600x1000 screen at 2x (800x500 logical pixels, less a task bar), a
// viewer that no request places: its first window, 760x560 logical pixels
// as it comes, fits the screen frame and all, where the window manager puts
// it. A frame a request chose is the requester's, not a default for later
// starts, which return to the reader's own; a frame the reader changed
// after the request put it there is the reader's.
TEST_F(X11Placement, AtTwiceTheScaleTheFirstWindowFitsAndOnlyTheReadersFrameIsKept)
{
    const Testing::TX11Desktop small(1600, 1000, 40);
    auto options = Environment(2);
    options.Environment.push_back("DISPLAY=" + small.Display());
    options.Environment.push_back("XDG_CONFIG_HOME=" + (*Directory / "small-screen").string());
    const auto frameBecomes = [&](const std::function<bool(const TFrame&)>& done) {
        return small.WaitForFrame(HelpTitle, done, Patience);
    };
    // Shows what `parameters` ask for, then, once `check` has looked, closes it.
    const auto shown = [&](const std::string& parameters, const std::function<void(TChild&)>& check) {
        TChild instance(Program, {Quoted(HelpFile) + parameters}, options);
        check(instance);
        TChild close(Program, {Quoted(HelpFile) + " close"}, options);
        EXPECT_EQ(close.Wait(Patience), 0);
        EXPECT_TRUE(instance.Wait(Patience)) << "the instance did not end after the close request";
    };

    std::optional<TFrame> first;
    shown("", [&](TChild&) {
        first = frameBecomes([](const TFrame&) { return true; });
        ASSERT_TRUE(first) << small.Describe();
        EXPECT_TRUE(first->Left >= 0 && first->Top >= 0 && first->Right() <= 1600 && first->Top + first->Height <= 960)
            << Testing::ToString(*first);
    });
    ASSERT_TRUE(first);

    const TFrame requested{100, 100, 900, 600};
    shown(Placement(requested.Left, requested.Top, requested.Width, requested.Height), [&](TChild&) {
        ExpectFrame(frameBecomes([&](const TFrame& f) { return f == requested; }), requested, "requested");
    });
    shown("", [&](TChild&) {
        ExpectFrame(frameBecomes([&](const TFrame& f) { return f == *first; }), *first, "unplaced");
    });

    std::optional<TFrame> changed;
    shown(Placement(requested.Left, requested.Top, requested.Width, requested.Height), [&](TChild&) {
        ASSERT_TRUE(frameBecomes([&](const TFrame& f) { return f == requested; }));
        const auto window = small.WindowOf(HelpTitle);
        ASSERT_TRUE(window);
        TChild resize("/usr/bin/xdotool", {"windowsize", std::to_string(*window), "1000", "700"}, options);
        EXPECT_EQ(resize.Wait(Patience), 0);
        changed = frameBecomes([&](const TFrame& f) { return f.Width != requested.Width; });
        ASSERT_TRUE(changed && changed->Width != requested.Width) << "the window was not resized";
    });
    ASSERT_TRUE(changed);
    shown("", [&](TChild&) {
        ExpectFrame(frameBecomes([&](const TFrame& f) { return f == *changed; }), *changed, "changed");
    });
}

// Pellbrook's "Position help window next to this window": Pellbrook started
// at `scale`, its frame's right edge moved to `right`, then asked for the
// help window beside it. Returns Pellbrook's frame.
class X11BesidePellbrook : public X11Placement {
protected:
    std::optional<TFrame> AskBesidePellbrook(double scale, int right)
    {
        FPellbrook.emplace(Pellbrook, std::vector<std::string>{}, Environment(scale));
        const auto before = Desktop->WaitForFrame(
            PellbrookTitle, [](const TFrame&) { return true; }, Patience);
        const auto window = Desktop->WindowOf(PellbrookTitle);
        if (!before || !window) {
            ADD_FAILURE() << "Pellbrook's window did not appear";
            return std::nullopt;
        }
        // xdotool moves the window inside the frame: once to learn the
        // frame's offset, once to put the frame where it should be.
        const int left = right - before->Width, top = 30;
        const auto moveTo = [&](int x, int y, const std::function<bool(const TFrame&)>& done) {
            TChild move("/usr/bin/xdotool",
                        {"windowmove", std::to_string(*window), std::to_string(x), std::to_string(y)}, Environment(1));
            EXPECT_EQ(move.Wait(Patience), 0);
            return Desktop->WaitForFrame(PellbrookTitle, done, Patience);
        };
        const auto first = moveTo(left, top, [&](const TFrame& f) { return f.Left != before->Left; });
        if (!first)
            return std::nullopt;
        const auto moved = moveTo(left - (first->Left - left), top - (first->Top - top),
                                  [&](const TFrame& f) { return f.Left == left && f.Top == top; });
        EXPECT_TRUE(moved && moved->Left == left && moved->Top == top)
            << "Pellbrook did not move: " << (moved ? Testing::ToString(*moved) : "");
        // Check "Position help window next to this window", then "Show
        // HelpContext (manual)": client coordinates as designed, times
        // Pellbrook's scale. The X server hands Pellbrook the clicks in the
        // order they were made, so the box is checked before the button
        // is pressed.
        const auto click = [&](int x, int y) {
            TChild tool("/usr/bin/xdotool",
                        {"mousemove", "--window", std::to_string(*window), std::to_string(std::lround(x * scale)),
                         std::to_string(std::lround(y * scale)), "click", "1"},
                        Environment(1));
            EXPECT_EQ(tool.Wait(Patience), 0);
        };
        click(30, 224);
        click(300, 154);
        return Desktop->FrameOf(PellbrookTitle);
    }

    std::optional<TChild> FPellbrook;
};

// With Pellbrook and the running viewer at different scale factors: the
// frames meet without a gap or an overlap, as tall, and 1.6 times as wide.
class X11ScaleFactors : public X11BesidePellbrook, public testing::WithParamInterface<std::pair<double, double>> {};

TEST_P(X11ScaleFactors, HelpLiesFlushAgainstPellbrook)
{
    const auto [pellbrookScale, viewerScale] = GetParam();
    // The viewer runs first, at its own scale, out of Pellbrook's way.
    const TFrame parked{ScreenWidth - 700, ScreenHeight - 600, 600, 500};
    Request(Quoted(HelpFile) + Placement(parked.Left, parked.Top, parked.Width, parked.Height), viewerScale);
    ExpectFrame(HelpFrameBecomes(parked), parked, "the viewer's first window");

    // Near the left edge, so that the help window fits beside it.
    const auto pellbrookFrame = AskBesidePellbrook(pellbrookScale, 1000);
    ASSERT_TRUE(pellbrookFrame);
    const TFrame expected{pellbrookFrame->Right(), pellbrookFrame->Top,
                          static_cast<int>(std::lround(pellbrookFrame->Width * 1.6)), pellbrookFrame->Height};
    ExpectFrame(HelpFrameBecomes(expected), expected,
                "Pellbrook " + Testing::ToString(*pellbrookFrame) + " at " + std::to_string(pellbrookScale) +
                    "x, viewer at " + std::to_string(viewerScale) + "x");
}

INSTANTIATE_TEST_SUITE_P(PellbrookAndViewer, X11ScaleFactors,
                         testing::Values(std::pair{1.0, 1.0}, std::pair{2.0, 1.0}, std::pair{1.0, 2.0},
                                         std::pair{1.25, 1.5}, std::pair{1.5, 1.25}),
                         [](const testing::TestParamInfo<std::pair<double, double>>& row) {
                             const auto name = [](double scale) {
                                 return std::to_string(static_cast<int>(std::lround(scale * 100)));
                             };
                             return "Pellbrook" + name(row.param.first) + "Viewer" + name(row.param.second);
                         });

// Both at 2x: the help window asked for, 1.6 times Pellbrook's width, does
// not fit beside Pellbrook, so it is shrunk rather than laid over Pellbrook:
// with room for a usable one (480 logical pixels, 960 here), and with less,
// 795 device pixels as a 2560-wide screen left beside Pellbrook in the middle.
class X11BesidePellbrookAt2x : public X11BesidePellbrook, public testing::WithParamInterface<int> {};

TEST_P(X11BesidePellbrookAt2x, HelpThatDoesNotFitBesidePellbrookIsShrunkNotLaidOverIt)
{
    const int room = GetParam();
    const TFrame parked{100, 1000, 1000, 700};
    Request(Quoted(HelpFile) + Placement(parked.Left, parked.Top, parked.Width, parked.Height), 2);
    ExpectFrame(HelpFrameBecomes(parked), parked, "the viewer's first window");

    const auto pellbrookFrame = AskBesidePellbrook(2, ScreenWidth - room);
    ASSERT_TRUE(pellbrookFrame);
    ASSERT_EQ(ScreenWidth - pellbrookFrame->Right(), room);
    ASSERT_GT(std::lround(pellbrookFrame->Width * 1.6), room) << "the case needs a window that does not fit";
    const TFrame expected{pellbrookFrame->Right(), pellbrookFrame->Top, room, pellbrookFrame->Height};
    ExpectFrame(HelpFrameBecomes(expected), expected, "Pellbrook " + Testing::ToString(*pellbrookFrame));
}

INSTANTIATE_TEST_SUITE_P(Room, X11BesidePellbrookAt2x, testing::Values(1115, 795),
                         [](const testing::TestParamInfo<int>& row) {
                             return (row.param >= 960 ? "Usable" : "LessThanUsable") + std::to_string(row.param);
                         });

}  // namespace
}  // namespace Brivex
