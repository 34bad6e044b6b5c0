// How the benchmark programs print a series of timings.
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Bench {

// One line: the median, the least and the most of `samples`, in milliseconds.
inline void Report(const char* name, std::vector<double> samples)
{
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    std::printf("%-56s median %7.2f ms   min %7.2f   max %7.2f   (n=%zu)\n", name, samples[samples.size() / 2],
                samples.front(), samples.back(), samples.size());
}

}  // namespace Bench
