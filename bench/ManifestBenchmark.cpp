// How reading and checking a manifest grow with the keys of one object:
// linearly, where a reader that searched each object from its start for every
// insertion took over 20 s for 250,000 contexts, and checks that looked for
// each fault's line anew took four minutes for 40,000 faults.
#include "Varnel.Checks.hpp"
#include "Varnel.Manifest.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::string ManifestWithContexts(std::int64_t keys, const char* page = "a.html")
{
    std::string json = "{\"title\": \"T\", \"start\": \"a.html\", \"contexts\": {";
    for (std::int64_t i = 0; i < keys; ++i)
        json += (i == 0 ? "\n\"" : ",\n\"") + std::to_string(i) + "\": \"" + page + "\"";
    return json + "}}";
}

void ReadContexts(benchmark::State& state)
{
    const std::string json = ManifestWithContexts(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Varnel::Manifest::Parse(json));
    state.SetComplexityN(state.range(0));
}

// What opening a help file reads of its manifest: the contexts passed over,
// to be read when one is first asked for.
void OpenPastTheContexts(benchmark::State& state)
{
    const std::string json = ManifestWithContexts(state.range(0), "index.html?pages/p00001.html#s1");
    for (auto _ : state) {
        std::string_view contexts;
        benchmark::DoNotOptimize(Varnel::Manifest::ParseEssentials(json, contexts));
    }
    state.SetComplexityN(state.range(0));
}

void FindEveryContextsLine(benchmark::State& state)
{
    const std::string json = ManifestWithContexts(state.range(0));
    for (auto _ : state) {
        Varnel::Manifest::TLineFinder lines(json);
        for (std::int64_t i = 0; i < state.range(0); ++i)
            benchmark::DoNotOptimize(lines.LineOf("contexts." + std::to_string(i)));
    }
    state.SetComplexityN(state.range(0));
}

// Every context leads to a page that is not there: one fault a key.
void CheckContextsLeadingNowhere(benchmark::State& state)
{
    const std::vector<Varnel::Checks::TEntry> entries = {
        {"varnel.json", ManifestWithContexts(state.range(0), "gone.html"), {}}, {"a.html", "<p>x</p>", {}}};
    for (auto _ : state)
        benchmark::DoNotOptimize(Varnel::Checks::Check(entries, Varnel::Checks::TMode::Sources));
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(ReadContexts)
    ->ArgName("keys")
    ->RangeMultiplier(4)
    ->Range(10000, 640000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OpenPastTheContexts)
    ->ArgName("keys")
    ->RangeMultiplier(4)
    ->Range(10000, 640000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FindEveryContextsLine)
    ->ArgName("keys")
    ->RangeMultiplier(4)
    ->Range(10000, 640000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CheckContextsLeadingNowhere)
    ->ArgName("keys")
    ->RangeMultiplier(4)
    ->Range(10000, 160000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
