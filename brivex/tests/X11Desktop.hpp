// A private X desktop for tests: Xvfb on a display of its own (it picks a
// free one) with openbox as its window manager, both ended with it; and the
// window system's own answer to where a window's outer frame is.
#pragma once

#include "Child.hpp"
#include "TempDir.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace Brivex::Testing {

struct TFrame {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Right() const { return Left + Width; }
    friend bool operator==(const TFrame&, const TFrame&) = default;
};
std::string ToString(const TFrame& frame);

// Xvfb on a display of its own, which it picks among the free ones; ended
// with the object. Raises when it is missing or does not start.
class TXServer {
public:
    // `arguments` are the server's beyond the choice of display.
    explicit TXServer(const std::vector<std::string>& arguments = {});
    const std::string& Display() const { return FDisplay; }

private:
    std::optional<TestSupport::TChild> FServer;
    std::string FDisplay;
};

class TX11Desktop {
public:
    // One screen of width x height; a task bar of `taskBarHeight` pixels is
    // kept free at its foot (the window manager's margin, so the work area
    // excludes it). Raises when Xvfb or openbox is missing or does not start.
    TX11Desktop(int width, int height, int taskBarHeight);
    ~TX11Desktop();
    TX11Desktop(const TX11Desktop&) = delete;
    TX11Desktop& operator=(const TX11Desktop&) = delete;

    const std::string& Display() const { return FServer.Display(); }

    // The outer frame of the first mapped top-level window whose title starts
    // with `title` (or ends with " - " and `title`, as a help window's does);
    // none while there is none.
    std::optional<TFrame> FrameOf(const std::string& title) const;
    // That window's id, for tools that act on it; none while there is none.
    std::optional<std::uint32_t> WindowOf(const std::string& title) const;
    // The outer frames of all such windows, in the window manager's order.
    std::vector<TFrame> FramesOf(const std::string& title) const;
    // The managed windows, for a failure message: title, mapped or not, extents.
    std::string Describe() const;
    // Whether the window manager keeps that window above others.
    bool IsAbove(const std::string& title) const;
    // Waits until that frame satisfies `done`, and returns the last one seen.
    std::optional<TFrame> WaitForFrame(const std::string& title, const std::function<bool(const TFrame&)>& done,
                                       std::chrono::milliseconds patience) const;

private:
    std::vector<std::uint32_t> WindowsOf(const std::string& title) const;
    std::optional<TFrame> FrameOf(std::uint32_t window) const;

    TXServer FServer;
    TestSupport::TTempDir FConfigDirectory;
    std::optional<TestSupport::TChild> FWindowManager;
    xcb_connection_t* FConnection = nullptr;
};

}  // namespace Brivex::Testing
