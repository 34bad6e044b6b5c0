// The recorder program, which tests put in place of the viewer program, and
// what it recorded: one record for each start, in the order they ran. POSIX.
#pragma once

#include "ScopedEnv.hpp"
#include "TempDir.hpp"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport {

// The recorder program as built.
std::string RecorderProgram();

struct TRecord {
    std::string Argument;  // argv[1], byte for byte
    std::string Info;      // "argc N\nargv0 PATH\nfds 0 1 2\n"
};

// Points the recorder program at a private folder for the scope (RECORDER_DIR,
// which the programs this process starts inherit) and reads its records.
class TRecorder {
public:
    TRecorder();
    TRecorder(const TRecorder&) = delete;
    TRecorder& operator=(const TRecorder&) = delete;

    // Puts the recorder program at `name` in a folder of its own, so that a
    // test can give it the name (and so the presence object) it needs.
    std::filesystem::path Install(const std::string& name) const;
    // The records there are, in the order the starts ran.
    std::vector<TRecord> Records() const;
    // Waits up to a few seconds for `count` records and returns those there are.
    std::vector<TRecord> WaitForRecords(std::size_t count,
                                        std::chrono::milliseconds patience = std::chrono::seconds(5)) const;
    // The arguments alone.
    static std::vector<std::string> Arguments(const std::vector<TRecord>& records);
    void Clear() const;

private:
    TTempDir FRecords, FPrograms;
    TScopedEnv FEnv;
};

}  // namespace TestSupport
