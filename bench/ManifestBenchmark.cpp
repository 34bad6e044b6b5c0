// How reading a manifest grows with the keys of one object: linearly, where
// a reader that searched each object from its start for every insertion took
// over 20 s for 250,000 contexts.
#include "Varnel.Manifest.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string ManifestWithContexts(std::int64_t keys)
{
    std::string json = "{\"title\": \"T\", \"start\": \"a.html\", \"contexts\": {";
    for (std::int64_t i = 0; i < keys; ++i)
        json += (i == 0 ? "\n\"" : ",\n\"") + std::to_string(i) + "\": \"a.html\"";
    return json + "}}";
}

void ReadContexts(benchmark::State& state)
{
    const std::string json = ManifestWithContexts(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(Varnel::Manifest::Parse(json));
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

}  // namespace

BENCHMARK(ReadContexts)->ArgName("keys")->RangeMultiplier(4)->Range(10000, 640000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(FindEveryContextsLine)->ArgName("keys")->RangeMultiplier(4)->Range(10000, 640000)->Complexity()->Unit(benchmark::kMillisecond);
