// The same figures as pellbrook_varnel_bench's, of a ZIM file through libzim,
// for bench/help-format's side-by-side table; built where libzim-dev is
// installed, never needed by the build or the tests.
//
//   pellbrook_zim_peer open-query|time|top FILE.zim QUERY...
#include <zim/archive.h>
#include <zim/search.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Shown = 10;

// Reading the paths out of the result set is part of the work each timing covers, not just the
// search call.
std::vector<std::string> Top(zim::Searcher& searcher, const std::string& query)
{
    std::vector<std::string> paths;
    for (const auto& result : searcher.search(zim::Query(query)).getResults(0, Shown))
        paths.push_back(result.getPath());
    return paths;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s open-query|time|top FILE.zim QUERY...\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    zim::Archive archive(argv[2]);
    zim::Searcher searcher(archive);
    for (int q = 3; q < argc; ++q) {
        if (mode == "open-query") {
            // Returns in the first pass, so only the first query is run and later ones are
            // ignored.
            std::printf("%zu\n", Top(searcher, argv[q]).size());
            return 0;
        }
        if (mode == "top") {
            for (const std::string& path : Top(searcher, argv[q]))
                std::printf("%s ", path.c_str());
            std::printf("\n");
            continue;
        }
        std::vector<double> times;
        // One untimed run first, so that what the first search alone has to load does not count.
        Top(searcher, argv[q]);
        const auto began = Clock::now();
        // At least 20 samples, then more until two seconds have passed or there are 400. A query
        // of 1 ms stops at 400 samples after 0.4 s, one of 50 ms at about 40, and one of 500 ms at
        // 20 after 10 s.
        while (times.size() < 400 && (times.size() < 20 || Clock::now() - began < std::chrono::seconds(2))) {
            const auto start = Clock::now();
            Top(searcher, argv[q]);
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::sort(times.begin(), times.end());
        // For an even count this is the upper of the two middle values: index 200 of 400.
        std::printf("%.4f\n", times[times.size() / 2]);
    }
    return 0;
}
