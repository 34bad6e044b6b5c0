// What a help request costs through the C interface's shared library against
// the same request through the C++ bridge, an application's help system
// route: context 1001 with a placement, each starting a program that ends at
// once. The two run in turns, round after round, so that the machine's load
// weighs on both alike; the figures are the medians of the rounds.
#include "varnel-help.h"

#include "System.HelpIntfs.hpp"
#include "Vcl.VarnelHelpViewer.hpp"

#include "ScopedEnv.hpp"
#include "TempDir.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Rounds = 41;
constexpr int RequestsPerRound = 100;

// Microseconds per request of `requests` in one round.
double Round(const std::function<void()>& request)
{
    const auto start = Clock::now();
    for (int i = 0; i < RequestsPerRound; ++i)
        request();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / RequestsPerRound;
}

double Median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

}  // namespace

int main()
{
    // The probe, had it to run, would look in a runtime directory of this run's own.
    const TestSupport::TTempDir runtime;
    const TestSupport::TScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().string());
    const char* const file = "/srv/help/x.varnel";

    varnel_help* help = nullptr;
    if (varnel_help_new(file, &help) != VARNEL_HELP_OK || varnel_help_set_viewer(help, EXIT_AT_ONCE_PATH) ||
        varnel_help_set_placement(help, 900, 120, 774, 598, 1)) {
        std::fprintf(stderr, "the C interface refused the set-up: %s\n", varnel_help_message(help));
        return 1;
    }
    auto* bridge = Vcl::VarnelHelpViewer::HelpViewer;
    bridge->SetViewerApp(System::SysUtils::Utf16(EXIT_AT_ONCE_PATH));
    System::Ref<System::HelpIntfs::IHelpSystem> helpSystem;
    System::HelpIntfs::GetHelpSystem(helpSystem);
    const System::String file16 = System::SysUtils::Utf16(file);

    const std::function<void()> fromC = [&] { varnel_help_show_context(help, 1001); };
    const std::function<void()> fromCpp = [&] {
        // As an application's help hook sets the placement before each request.
        bridge->SetDefWindowPos({900, 120});
        bridge->SetDefWindowSize({774, 598});
        bridge->SetDefStayOnTop(true);
        helpSystem->ShowContextHelp(1001, file16);
    };
    // A first round each, unmeasured: the reapers' threads, the first starts.
    Round(fromC);
    Round(fromCpp);
    std::vector<double> c, cpp;
    for (int i = 0; i < Rounds; ++i) {
        // Each goes first in every other round.
        if (i % 2) {
            c.push_back(Round(fromC));
            cpp.push_back(Round(fromCpp));
        } else {
            cpp.push_back(Round(fromCpp));
            c.push_back(Round(fromC));
        }
    }
    const double medianC = Median(c), medianCpp = Median(cpp);
    std::printf("request through the C++ bridge      median %8.1f us   (%d rounds of %d)\n", medianCpp, Rounds,
                RequestsPerRound);
    std::printf("request through the C interface     median %8.1f us\n", medianC);
    std::printf("C interface / C++ bridge: %.3f (goal: at most 1.05)\n", medianC / medianCpp);
    varnel_help_free(help);
    return 0;
}
