// A program a test starts, with its standard streams where the test wants
// them, waited for with a deadline and never left running or unreaped. POSIX.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace TestSupport {

// Where one of the child's standard streams goes.
struct TStream {
    enum class TKind { Inherit, Null, Pipe, Descriptor, File };
    TKind Kind = TKind::Inherit;
    int Fd = -1;         // for Descriptor: ours, which the child gets as this stream
    std::string Path{};  // for File: read for input, made anew for output

    static TStream Null() { return {.Kind = TKind::Null}; }
    // A pipe to or from this process: output read with TChild's ReadLine and
    // ErrorOutput, input held open until CloseInput.
    static TStream Pipe() { return {.Kind = TKind::Pipe}; }
    static TStream Into(int fd) { return {.Kind = TKind::Descriptor, .Fd = fd}; }
    static TStream File(const std::string& path) { return {.Kind = TKind::File, .Path = path}; }
};

struct TChildOptions {
    // "NAME=value" entries that replace or add to this process's environment.
    std::vector<std::string> Environment{};
    TStream Input{}, Output{}, Error{};
    // Ours, which the child gets as its descriptor 3.
    int PassFd = -1;
    // The child's working directory; this process's when empty.
    std::string Directory{};
};

class TChild {
public:
    // Starts `program` (argv[0]) with `arguments`, without a shell or a search;
    // raises when it cannot be started.
    TChild(const std::string& program, const std::vector<std::string>& arguments, const TChildOptions& options = {});
    // Closes its input; then one still running gets SIGTERM, and SIGKILL
    // when that does not end it; it is reaped.
    ~TChild();
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    // The status, once it has ended within `patience`: the exit code, or 128
    // plus the signal that ended it.
    std::optional<int> Wait(std::chrono::milliseconds patience);
    void Kill(int signal);
    pid_t Pid() const { return FPid; }

    void CloseInput();
    // Its standard output up to and including a line end, its end, or what
    // came within `patience`.
    std::string ReadLine(std::chrono::milliseconds patience);
    // What it has written to its standard error pipe so far.
    std::string ErrorOutput();

private:
    pid_t FPid = -1;
    int FProcess = -1;  // a descriptor that becomes readable when it ends
    int FInput = -1, FOutput = -1, FError = -1;
    std::optional<int> FStatus;
};

struct TRun {
    int Status;
    std::string Out;
    std::string Err;
};

// Runs `program` to its end with no input, and returns its status and output.
TRun Run(const std::string& program, const std::vector<std::string>& arguments, const TChildOptions& options = {});

}  // namespace TestSupport
