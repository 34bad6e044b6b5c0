// A test's own program run to its end on Windows, its standard output kept.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport {

struct TProgramRun {
    unsigned long Status;  // the exit code
    std::string Output;    // line ends as "\n"
};

// Runs `program` with `args`, each quoted, to its end (a minute at most),
// with its standard output into the file `output`, which is then read.
TProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::filesystem::path>& args,
                       const std::filesystem::path& output);

}  // namespace TestSupport
