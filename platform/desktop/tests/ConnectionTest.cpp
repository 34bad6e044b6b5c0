/*
 * Runs Unreachable over displays that are absent, malformed, present or merely named, and compares
 * what it says. A listening Unix socket in a temporary directory plays the compositor, and
 * XDG_RUNTIME_DIR names that directory, so a bare socket name is looked up there and not in the
 * session running the test.
 */
#include "Desktop.Connection.hpp"

#include "System.Posix.hpp"

#include "ScopedEnv.hpp"
#include "TempDir.hpp"

#include <gtest/gtest.h>

#include <sys/socket.h>

namespace {

using namespace Desktop::WindowSystem;
using Desktop::Connection::Unreachable;

// A display that cannot be reached is named in the message; one that can
// gives none.
TEST(Connection, SaysWhichDisplayCannotBeReached)
{
    const TestSupport::TTempDir runtime;
    const TestSupport::TScopedEnv into("XDG_RUNTIME_DIR", runtime.Path().string());
    // Has to stay open until the loop ends: once it is closed nobody listens on wayland-7, though
    // its file remains.
    const System::Posix::TDescriptor compositor = System::Posix::LocalSocket();
    const auto address = System::Posix::LocalAddress(runtime / "wayland-7");
    // Binding creates the socket's file and listening lets clients connect; nothing here accepts,
    // so they wait in the queue of four.
    ASSERT_TRUE(address && System::Posix::Bind(compositor.Get(), *address) && ::listen(compositor.Get(), 4) == 0);

    const std::string longName = ":" + std::string(299, '9');
    const struct {
        const char* Name;
        TDisplay Display;
        std::string Said;  // empty: reachable
    } cases[] = {
        {"no X server there", {TWindowSystem::X11, ":65500"}, "Unable to reach the X display \":65500\""},
        {"an X display's name of 300 characters",
         {TWindowSystem::X11, longName},
         "Unable to reach the X display \"" + longName + "\""},
        {"an X display's name that is none", {TWindowSystem::X11, "::::"}, "Unable to reach the X display \"::::\""},
        {"no compositor there",
         {TWindowSystem::Wayland, "wayland-3"},
         "Unable to reach the Wayland display \"wayland-3\""},
        {"a compositor's socket by its path", {TWindowSystem::Wayland, runtime / "wayland-7"}, ""},
        {"a compositor's socket in the runtime directory", {TWindowSystem::Wayland, "wayland-7"}, ""},
        {"a platform chosen by name", {TWindowSystem::Other, "offscreen"}, ""},
        {"no display at all", {TWindowSystem::None, ""}, "There is no display"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string said = Unreachable(c.Display);
        // Only the start of a refusal is compared, which leaves room for a reason after it; a
        // reachable display must give exactly the empty text.
        if (c.Said.empty())
            EXPECT_EQ(said, "");
        else
            EXPECT_TRUE(said.starts_with(c.Said)) << said;
    }
}

}  // namespace
