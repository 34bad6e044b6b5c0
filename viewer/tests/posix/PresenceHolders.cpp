/*
 * Runs the holder program as a child process and steers it through pipes: its first output line
 * tells the result, and closing its input lets it end. The constructor reads that line before it
 * returns, so a test can check the outcome before relying on the hold. The fixture points
 * XDG_RUNTIME_DIR at a new directory for as long as a test lasts.
 */
#include "PresenceHolders.hpp"

#include "Child.hpp"
#include "ScopedEnv.hpp"
#include "TempDir.hpp"

#include <csignal>

namespace TestSupport {

using namespace std::chrono_literals;

struct THolderProcess::TProcess {
    TChild Child;
    std::string Said;
};

const int THolderProcess::KilledStatus = 128 + SIGKILL;

namespace {

std::vector<std::string> Arguments(const std::string& name, const std::vector<std::string>& options)
{
    std::vector<std::string> arguments{name};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
}

}  // namespace

THolderProcess::THolderProcess(const std::string& name, const std::vector<std::string>& options)
    : F(new TProcess{
          TChild(PRESENCE_HOLDER_PATH, Arguments(name, options), {.Input = TStream::Pipe(), .Output = TStream::Pipe()}),
          {}})
{
    F->Said = F->Child.ReadLine(10s);
    if (!F->Said.empty() && F->Said.back() == '\n')
        F->Said.pop_back();
}

THolderProcess::~THolderProcess() = default;

const std::string& THolderProcess::Said() const { return F->Said; }

void THolderProcess::Stop() { F->Child.CloseInput(); }

// A wait that yields no status within 10 seconds becomes -1, which differs from 0 and from
// KilledStatus (128 + 9 = 137).
int THolderProcess::Wait() { return F->Child.Wait(10s).value_or(-1); }

int THolderProcess::Kill()
{
    F->Child.Kill(SIGKILL);
    return Wait();
}

struct Presence::TNames {
    TTempDir Runtime;
    // This initialiser reads Runtime's path, so Runtime must be declared first. Destruction runs
    // in reverse and restores the variable before the directory goes.
    TScopedEnv Env{"XDG_RUNTIME_DIR", Runtime.Path().string()};
};

Presence::Presence() : FNames(std::make_unique<TNames>()) {}

Presence::~Presence() = default;

}  // namespace TestSupport
