// The help window's keys as a reader types them on a real X desktop under
// openbox, which keeps keys of its own (Ctrl+Alt and the arrows switch
// desktops): typed through the X server, as a keyboard types, each key the
// window has for reading on, going back and turning between tabs reaches it.
#include "X11Desktop.hpp"

#include "Eventually.hpp"

#include <gtest/gtest.h>

namespace Brivex {
namespace {

using namespace std::chrono_literals;
using TestSupport::TChild;

const std::string Program = BRIVEX_PROGRAM;
const std::string HelpFile = BRIVEX_SAMPLE_HELP;
constexpr auto Patience = 10s;

TEST(X11Keys, ReadingKeysReachTheWindowUnderOpenbox)
{
    const TestSupport::TTempDir folder;
    const Testing::TX11Desktop desktop(1280, 800, 0);
    const TestSupport::TChildOptions options{
        .Environment = {"DISPLAY=" + desktop.Display(), "XDG_RUNTIME_DIR=" + folder.Path().string(),
                        "XDG_CONFIG_HOME=" + (folder.Path() / "config").string(), "QT_QPA_PLATFORM=xcb",
                        "WAYLAND_DISPLAY=", "LANG=en_GB.UTF-8", "LC_ALL=", "LANGUAGE="},
        .Output = TestSupport::TStream::Null()};
    TChild viewer(Program, {"\"" + HelpFile + "\" \"topic1.html\""}, options);
    const auto shows = [&](const std::string& page) {
        return TestSupport::Eventually([&] { return desktop.WindowOf(page + " - ").has_value(); }, Patience);
    };
    ASSERT_TRUE(shows("Topic 1")) << desktop.Describe();
    const auto window = desktop.WindowOf("Topic 1 - ");
    ASSERT_TRUE(window);

    // In the contents, topic 2 follows topic 1.
    const struct {
        const char* Key;
        const char* Shows;
    } keys[] = {
        {"alt+Next", "Topic 2"},   // next page
        {"alt+Prior", "Topic 1"},  // previous page
        {"alt+Left", "Topic 2"},   // back
        {"alt+Right", "Topic 1"},  // forward
        // A second tab, on topic 2; the window's title is the tab's in front.
        {"ctrl+t", "Topic 1"},
        {"alt+Next", "Topic 2"},
        {"ctrl+Tab", "Topic 1"},
        {"ctrl+Next", "Topic 2"},
        {"ctrl+shift+Tab", "Topic 1"},
        {"ctrl+Prior", "Topic 2"},
        {"ctrl+w", "Topic 1"},     // closes the tab, not the window
        {"alt+Home", "Contents"},  // start page
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.Key);
        TChild type("/usr/bin/xdotool", {"windowactivate", "--sync", std::to_string(*window), "key", k.Key},
                    {.Environment = options.Environment});
        ASSERT_EQ(type.Wait(Patience), 0);
        EXPECT_TRUE(shows(k.Shows)) << desktop.Describe();
    }

    TChild close(Program, {"\"" + HelpFile + "\" close"}, options);
    EXPECT_EQ(close.Wait(Patience), 0);
    EXPECT_TRUE(viewer.Wait(Patience)) << "the viewer did not end after the close request";
}

}  // namespace
}  // namespace Brivex
