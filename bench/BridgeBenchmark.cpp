// What a help request costs the application: starting the viewer program
// through the bridge against a bare posix_spawn of the same program, in a small
// process and in one that has touched 1 GiB of heap; and the presence probe.
#include "System.Presence.hpp"
#include "Vcl.VarnelHelpViewer.hpp"

#include "ScopedEnv.hpp"
#include "TempDir.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using Vcl::VarnelHelpViewer::HelpViewer;

const std::string Program = EXIT_AT_ONCE_PATH;

void TouchLargeHeap()
{
    static std::vector<char>* heap = nullptr;
    if (heap)
        return;
    heap = new std::vector<char>(std::size_t{1} << 30);
    // Every page written, so that the process really owns 1 GiB.
    for (std::size_t i = 0; i < heap->size(); i += 4096)
        (*heap)[i] = 1;
    benchmark::DoNotOptimize(heap->data());
}

void ReapAll(std::vector<pid_t>& pids)
{
    for (const pid_t pid : pids)
        ::waitpid(pid, nullptr, 0);
    pids.clear();
}

void BareSpawn(benchmark::State& state)
{
    if (state.range(0))
        TouchLargeHeap();
    std::string program = Program, argument = "\"/srv/help/x.varnel\" 1001";
    char* argv[] = {program.data(), argument.data(), nullptr};
    std::vector<pid_t> pids;
    for (auto _ : state) {
        pid_t pid = 0;
        if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
            state.SkipWithError("posix_spawn failed");
        pids.push_back(pid);
        if (pids.size() == 64) {
            state.PauseTiming();
            ReapAll(pids);
            state.ResumeTiming();
        }
    }
    ReapAll(pids);
}

void BridgeLaunch(benchmark::State& state)
{
    if (state.range(0))
        TouchLargeHeap();
    HelpViewer->SetViewerApp(System::SysUtils::Utf16(Program));
    for (auto _ : state)
        HelpViewer->CallVarnelHelp(u"/srv/help/x.varnel", u"", 1001, false);
}

void Probe(benchmark::State& state)
{
    std::unique_ptr<System::Presence::THold> hold;
    if (state.range(0))
        hold = System::Presence::THold::TryAcquire(u"Brivex.exe");
    HelpViewer->SetViewerApp(u"/opt/pellbrook/Redist/Brivex.exe");
    bool showing = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(showing = HelpViewer->IsShowingHelp(u"/srv/help/x.varnel"));
    if (showing != (state.range(0) != 0))
        state.SkipWithError("the probe gave the wrong answer");
}

// Small-process runs first: touching the heap cannot be undone.
BENCHMARK(BareSpawn)->ArgName("large_heap")->Arg(0)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BridgeLaunch)->ArgName("large_heap")->Arg(0)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Probe)->ArgName("holder")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareSpawn)->ArgName("large_heap")->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BridgeLaunch)->ArgName("large_heap")->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration so that the ratios can be printed.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            Times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Times;
};

}  // namespace

int main(int argc, char** argv)
{
    // The probe looks in a runtime directory of this run's own.
    const TestSupport::TTempDir runtime;
    const TestSupport::TScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().string());

    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* heap : {"0", "1"}) {
        const double bare = reporter.Times["BareSpawn/large_heap:" + std::string(heap) + "/real_time"];
        const double bridge = reporter.Times["BridgeLaunch/large_heap:" + std::string(heap) + "/real_time"];
        if (bare > 0 && bridge > 0)
            std::printf("bridge launch / bare spawn, %s: %.2f (goal: at most 1.50)\n",
                        *heap == '1' ? "after touching 1 GiB of heap" : "small process", bridge / bare);
    }
    benchmark::Shutdown();
    return 0;
}
