// How long a placed help request takes until the help window's outer frame is
// at its final place, as the X server reports it: on a private Xvfb with
// openbox, for a first start (against a first start without placement, which
// ends once the window is mapped anywhere) and for a running instance.
// Prints figures; not a test. Usage: PlacementLatency BRIVEX HELP_FILE [ROUNDS]
#include "Figures.hpp"
#include "X11Desktop.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bench::Report;
using Brivex::Testing::TFrame;
using Brivex::Testing::TX11Desktop;
using TClock = std::chrono::steady_clock;
using TestSupport::TChild;

const std::string HelpTitle = "Varnel Kodo Help";
// Bounds each single wait, not the whole run.
constexpr auto Patience = 10s;

// Builds the one argument a viewer gets: the file in quotes, context 1001 and the frame as left,
// top, width, height. The frame {545, 60, 778, 585} ends the argument with
// "/defpos:545,60,778,585".
std::string Placed(const std::string& helpFile, const TFrame& frame)
{
    return "\"" + helpFile + "\" 1001 /defpos:" + std::to_string(frame.Left) + "," + std::to_string(frame.Top) + "," +
           std::to_string(frame.Width) + "," + std::to_string(frame.Height);
}

double Milliseconds(TClock::duration elapsed) { return std::chrono::duration<double, std::milli>(elapsed).count(); }

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s BRIVEX HELP_FILE [ROUNDS]\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1], helpFile = argv[2];
    // atoi gives 0 for text that is no number, so "abc", "0" and "-3" all mean one round, and no
    // series stays empty.
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
    try {
        const TX11Desktop desktop(1600, 900, 0);
        const TestSupport::TTempDir runtime;
        // Each viewer below is started with this same environment. The runtime and configuration
        // directories lie in a temporary directory, apart from those of the user's session.
        const TestSupport::TChildOptions environment{
            .Environment = {"DISPLAY=" + desktop.Display(), "XDG_RUNTIME_DIR=" + runtime.Path().string(),
                            "XDG_CONFIG_HOME=" + runtime / "config", "QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY="},
            .Output = TestSupport::TStream::Null()};
        // The wait may hand back a last frame that `done` does not accept, so it is tested again
        // here. A miss throws and ends the whole run; Wait(0ms) only asks whether the viewer has
        // already ended, for the message.
        const auto until = [&](const char* step, TChild& viewer, const std::function<bool(const TFrame&)>& done) {
            const auto last = desktop.WaitForFrame(HelpTitle, done, Patience);
            if (!last || !done(*last)) {
                const auto status = viewer.Wait(0ms);
                throw std::runtime_error(std::string(step) + ": the help window did not get where it was asked to (" +
                                         (last ? Brivex::Testing::ToString(*last) : "no window") + "; the viewer " +
                                         (status ? "ended with " + std::to_string(*status) : "runs") + "; " +
                                         desktop.Describe() + ")");
            }
        };
        // A second process carries the close request; both it and the viewer must end before the
        // next round. Windows are found by title alone, so a frame left over from this round could
        // satisfy the next wait at once, above all the one that accepts any frame. After ten
        // seconds the loop gives up without an error.
        const auto close = [&](TChild& instance) {
            TChild(program, {"\"" + helpFile + "\" close"}, environment).Wait(Patience);
            instance.Wait(Patience);
            // The window manager forgets the window a moment later.
            for (auto deadline = TClock::now() + Patience; desktop.FrameOf(HelpTitle) && TClock::now() < deadline;)
                std::this_thread::sleep_for(1ms);
        };

        const TFrame first{545, 60, 778, 585};
        std::vector<double> unplaced, placed, running;
        for (int i = 0; i < rounds; ++i) {
            // The clock starts before the process does, so the figure includes starting the
            // program.
            auto began = TClock::now();
            TChild plain(program, {"\"" + helpFile + "\" 1001"}, environment);
            // Accepts whatever frame is found first, which makes this the baseline for the placed
            // start below.
            until("first start without placement", plain, [](const TFrame&) { return true; });
            unplaced.push_back(Milliseconds(TClock::now() - began));
            close(plain);

            began = TClock::now();
            TChild instance(program, {Placed(helpFile, first)}, environment);
            until("first start", instance, [&](const TFrame& frame) { return frame == first; });
            placed.push_back(Milliseconds(TClock::now() - began));
            close(instance);
        }
        // This viewer stays up for the whole loop below; its own start is not timed.
        TChild instance(program, {Placed(helpFile, first)}, environment);
        until("first start", instance, [&](const TFrame& frame) { return frame == first; });
        for (int i = 0; i < 3 * rounds; ++i) {
            // The left edge changes from each round to the next; with a repeated frame the wait
            // would be met before the request had done anything. Round 0 asks for 100,80,700,500,
            // round 1 for 110,85,702,501 and round 20 for 100,110,700,502.
            const TFrame next{100 + 10 * (i % 20), 80 + 5 * (i % 7), 700 + 2 * (i % 5), 500 + (i % 3)};
            const auto began = TClock::now();
            // The time covers starting this second process, passing the request on and moving the
            // window that is already open.
            TChild later(program, {Placed(helpFile, next)}, environment);
            until("running instance", later, [&](const TFrame& frame) { return frame == next; });
            running.push_back(Milliseconds(TClock::now() - began));
            // Waited for only after the time is noted, so the process's exit is not counted.
            later.Wait(Patience);
        }
        close(instance);

        // Printed after all rounds are done: a run that fails part way prints no figures, only the
        // error.
        Report("first start until mapped, no placement (X11, openbox)", unplaced);
        Report("first start until the frame is at its place (X11)", placed);
        Report("running instance until the frame is at its place (X11)", running);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
}
