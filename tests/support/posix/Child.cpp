/*
 * Starts a child with posix_spawn, keeps this side's pipe ends and collects the exit status once.
 * The constructor turns each TStream into spawn file actions, which run in the child before the
 * program does. Wait is the one place that reaps; it stores the result in FStatus, which Kill and
 * the destructor look at before they signal the pid. Run builds on the class: it sends the output
 * to files in a temporary folder and reads them back after the child has ended.
 */
#include "Child.hpp"

#include "Files.hpp"
#include "TempDir.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace TestSupport {

namespace {

using namespace std::chrono_literals;

// Entries are keyed by the text before '=', so the last one wins: PATH=/a from this process and
// PATH=/b in `changes` leave PATH=/b alone.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes)
{
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        merged[text.substr(0, text.find('='))] = text;
    }
    for (const auto& text : changes)
        merged[text.substr(0, text.find('='))] = text;
    std::vector<std::string> out;
    for (auto& [name, text] : merged)
        out.push_back(std::move(text));
    return out;
}

// Owns the spawn's file actions and the descriptors made for them.
class TActions {
public:
    TActions() { ::posix_spawn_file_actions_init(&FActions); }
    ~TActions()
    {
        ::posix_spawn_file_actions_destroy(&FActions);
        // This process must let go of the child's ends: while it held a write end, reading the
        // child's output would never reach the end.
        for (const int fd : FChildEnds)
            ::close(fd);
    }
    TActions(const TActions&) = delete;
    TActions& operator=(const TActions&) = delete;
    const posix_spawn_file_actions_t* Get() const { return &FActions; }

    // Lays out `stream` as the child's `target`; returns our end of a pipe, or -1.
    int Add(const TStream& stream, int target)
    {
        const bool input = target == STDIN_FILENO;
        switch (stream.Kind) {
        case TStream::TKind::Inherit:
            return -1;
        case TStream::TKind::Null:
            ::posix_spawn_file_actions_addopen(&FActions, target, "/dev/null", input ? O_RDONLY : O_WRONLY, 0);
            return -1;
        case TStream::TKind::File:
            ::posix_spawn_file_actions_addopen(&FActions, target, stream.Path.c_str(),
                                               input ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC, 0600);
            return -1;
        case TStream::TKind::Descriptor:
            Dup(stream.Fd, target);
            return -1;
        case TStream::TKind::Pipe: {
            int ends[2];
            // Without close-on-exec the child would also inherit our end, and so hold its own
            // input open after CloseInput.
            if (::pipe2(ends, O_CLOEXEC) != 0)
                throw std::runtime_error(std::string("Unable to make a pipe: ") + std::strerror(errno));
            // ends[0] is the reading end: the child keeps it for input, we keep it for output.
            FChildEnds.push_back(ends[input ? 0 : 1]);
            Dup(ends[input ? 0 : 1], target);
            return ends[input ? 1 : 0];
        }
        }
        return -1;
    }
    // dup2 clears close-on-exec on the copy, and only on it.
    void Dup(int fd, int target) { ::posix_spawn_file_actions_adddup2(&FActions, fd, target); }
    void ChangeDirectory(const std::string& path) { ::posix_spawn_file_actions_addchdir_np(&FActions, path.c_str()); }

private:
    posix_spawn_file_actions_t FActions;
    std::vector<int> FChildEnds;
};

// An exit code of 3 gives 3; an end by SIGKILL, signal 9, gives 137.
int Status(int waitStatus) { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus); }

}  // namespace

TChild::TChild(const std::string& program, const std::vector<std::string>& arguments, const TChildOptions& options)
{
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env = MergedEnvironment(options.Environment);
    // These pointers reach into `args` and `env`, which must stay unchanged until the spawn.
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // Our pipe ends are closed when the start fails, the child's in any case.
    TActions actions;
    try {
        FInput = actions.Add(options.Input, STDIN_FILENO);
        FOutput = actions.Add(options.Output, STDOUT_FILENO);
        FError = actions.Add(options.Error, STDERR_FILENO);
        if (options.PassFd >= 0)
            actions.Dup(options.PassFd, 3);
        // Added last, so a relative TStream::File path is still opened from this process's
        // directory.
        if (!options.Directory.empty())
            actions.ChangeDirectory(options.Directory);
        // posix_spawn returns the error number instead of setting errno.
        if (const int error = ::posix_spawn(&FPid, program.c_str(), actions.Get(), nullptr, argv.data(), envp.data()))
            throw std::runtime_error("Unable to start \"" + program + "\": " + std::strerror(error));
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the pipe ends are
        // closed by hand.
        for (const int fd : {FInput, FOutput, FError})
            if (fd >= 0)
                ::close(fd);
        throw;
    }
    // A process descriptor lets a wait sleep until the child ends; kernels
    // without one are polled.
    FProcess = static_cast<int>(::syscall(SYS_pidfd_open, FPid, 0));
}

TChild::~TChild()
{
    CloseInput();
    if (FPid > 0 && !FStatus) {
        Kill(SIGTERM);
        // Each Wait also reaps. An exit code of 0 counts as ended, since the test is whether there
        // is a status at all.
        if (!Wait(3s)) {
            Kill(SIGKILL);
            Wait(30s);
        }
    }
    for (const int fd : {FProcess, FOutput, FError})
        if (fd >= 0)
            ::close(fd);
}

// Even with zero patience the child is looked at once. After its end the stored status is
// returned, as a second waitpid on a reaped pid would fail.
std::optional<int> TChild::Wait(std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!FStatus) {
        int status = 0;
        const pid_t done = ::waitpid(FPid, &status, WNOHANG);
        if (done == FPid) {
            FStatus = Status(status);
            break;
        }
        if (done < 0 && errno != EINTR)
            throw std::runtime_error(std::string("Unable to wait for a child: ") + std::strerror(errno));
        // The cast drops fractions: 0.4 ms left becomes 0, which is not below 0ms, and the 1 added
        // for poll makes it sleep instead of spin.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left < 0ms)
            break;
        if (FProcess >= 0) {
            pollfd ended{FProcess, POLLIN, 0};
            ::poll(&ended, 1, static_cast<int>(left.count()) + 1);
        } else {
            std::this_thread::sleep_for(2ms);
        }
    }
    return FStatus;
}

void TChild::Kill(int signal)
{
    // Once reaped, the pid may belong to another process.
    if (FPid > 0 && !FStatus)
        ::kill(FPid, signal);
}

void TChild::CloseInput()
{
    if (FInput >= 0)
        ::close(std::exchange(FInput, -1));
}

// Reads byte by byte so that nothing after the line end is taken from the pipe; the next call
// starts with the next line.
std::string TChild::ReadLine(std::chrono::milliseconds patience)
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    char c = 0;
    while (FOutput >= 0 && (line.empty() || line.back() != '\n')) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        pollfd ready{FOutput, POLLIN, 0};
        // A timeout, a failed poll or the end of the output stops the loop, and the result then
        // lacks its '\n'.
        if (left < 0ms || ::poll(&ready, 1, static_cast<int>(left.count()) + 1) != 1 || ::read(FOutput, &c, 1) != 1)
            break;
        line += c;
    }
    return line;
}

// Each call drains the pipe without waiting, so a later call returns what has come since.
std::string TChild::ErrorOutput()
{
    std::string text;
    char buffer[4096];
    pollfd ready{FError, POLLIN, 0};
    while (FError >= 0 && ::poll(&ready, 1, 0) > 0) {
        const ssize_t got = ::read(FError, buffer, sizeof buffer);
        // At the end of the stream poll keeps reporting the pipe as ready, so a read of 0 has to
        // end the loop.
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

TRun Run(const std::string& program, const std::vector<std::string>& arguments, const TChildOptions& options)
{
    // Files rather than pipes: a child that writes much never waits for us.
    const TTempDir capture;
    // The caller's environment, directory and PassFd are kept; its three streams are replaced.
    TChildOptions run = options;
    run.Input = TStream::Null();
    run.Output = TStream::File(capture / "out");
    run.Error = TStream::File(capture / "err");
    TChild child(program, arguments, run);
    std::optional<int> status;
    // There is no overall deadline: hour-long waits repeat until the child ends.
    while (!(status = child.Wait(std::chrono::hours(1)))) {
    }
    return {*status, ReadWhole(capture.Path() / "out"), ReadWhole(capture.Path() / "err")};
}

}  // namespace TestSupport
