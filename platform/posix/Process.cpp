// Starting a program on POSIX systems: posix_spawn, which glibc carries out
// with a vfork-style clone, so the cost does not grow with the caller's heap.
#include "System.Posix.hpp"
#include "System.Process.hpp"
#include "System.SysUtils.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace System::Process {

using System::Posix::TDescriptor;
using System::SysUtils::Utf16;
using System::SysUtils::Utf8Exact;

namespace {

String Reason(int error) { return Utf16(System::Posix::ErrorText(error)); }

// A command-line argument is a C string in UTF-8; refuse what it cannot carry
// rather than hand the program something else.
std::optional<String> NativeArgument(const String& text, const char16_t* what, std::string& native)
{
    auto converted = Utf8Exact(text);
    if (!converted)
        return String(what) + u" holds a lone surrogate, which UTF-8 cannot carry";
    if (converted->find('\0') != std::string::npos)
        return String(what) + u" holds a NUL character, which a command line cannot carry";
    native = std::move(*converted);
    return std::nullopt;
}

// Reaps the programs started here, so that none lingers as a zombie. One
// thread for the life of the process, made before the first start: once a
// child exists, nothing is left to do that could fail for want of a thread, a
// descriptor or memory. It waits only for its own children, never for others
// of the process, each through a process descriptor, or by looking again now
// and then where the system gives none.
class TReaper {
public:
    // The process's reaper, made on first use (again in a forked child, where
    // the thread is gone); raises std::system_error when no thread can be made.
    static TReaper& Get()
    {
        static std::mutex lock;
        static TReaper* reaper = nullptr;
        const std::lock_guard guard(lock);
        if (!reaper || reaper->FOwner != ::getpid())
            reaper = new TReaper;  // never destroyed: programs are also started during static destruction
        return *reaper;
    }

    // Room for one more child; call before starting it, so that Adopt cannot fail.
    void Reserve()
    {
        const std::lock_guard guard(FLock);
        FArrived.reserve(FArrived.size() + 1);
    }
    // `collected` is set once the child has ended and been reaped.
    void Adopt(pid_t pid, std::shared_ptr<std::atomic<bool>> collected) noexcept
    {
        {
            const std::lock_guard guard(FLock);
            FArrived.push_back({pid, std::move(collected)});
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = System::Posix::Write(FWake.Get(), &one, sizeof one);
    }

private:
    struct TArrival {
        pid_t Pid;
        std::shared_ptr<std::atomic<bool>> Collected;
    };
    struct TChild {
        pid_t Pid;
        TDescriptor Descriptor;  // none: looked at now and then
        std::shared_ptr<std::atomic<bool>> Collected;
    };

    TReaper() : FOwner(::getpid()), FWake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
    {
        if (!FWake)
            throw std::system_error(errno, std::generic_category());
        std::thread([this] { Run(); }).detach();
    }

    [[noreturn]] void Run()
    {
        std::vector<TChild> children;
        std::vector<pollfd> watched;
        auto pause = std::chrono::milliseconds(10);
        for (;;) {
            try {
                watched.assign(1, pollfd{FWake.Get(), POLLIN, 0});
                bool unwatched = false;
                for (const TChild& child : children) {
                    watched.push_back(pollfd{child.Descriptor.Get(), POLLIN, 0});
                    unwatched = unwatched || !child.Descriptor;
                }
                pause = unwatched ? std::min(pause * 2, std::chrono::milliseconds(1000))
                                  : std::chrono::milliseconds(10);
                System::Posix::WaitUntil(watched, unwatched ? std::chrono::steady_clock::now() + pause
                                                            : std::chrono::steady_clock::time_point::max());
                std::uint64_t count = 0;
                [[maybe_unused]] const auto drained = System::Posix::Read(FWake.Get(), &count, sizeof count);
                {
                    const std::lock_guard guard(FLock);
                    // A process descriptor is close-on-exec whatever the flags.
                    for (const TArrival& arrival : FArrived)
                        children.push_back(TChild{
                            arrival.Pid, TDescriptor(static_cast<int>(::syscall(SYS_pidfd_open, arrival.Pid, 0))),
                            arrival.Collected});
                    FArrived.clear();
                }
                // The descriptor of a child reaped goes with it.
                std::erase_if(children, [](const TChild& child) {
                    if (System::Posix::RetryInterrupted([&] { return ::waitpid(child.Pid, nullptr, WNOHANG); }) == 0)
                        return false;
                    child.Collected->store(true);
                    return true;
                });
            } catch (const std::bad_alloc&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
    }

    const pid_t FOwner;
    const TDescriptor FWake;
    std::mutex FLock;
    std::vector<TArrival> FArrived;
};

class TSpawnSettings {
public:
    TSpawnSettings()
    {
        ::posix_spawn_file_actions_init(&FActions);
        ::posix_spawnattr_init(&FAttributes);
        // Only 0, 1 and 2 reach the program, even descriptors that someone
        // else in this process opened without close-on-exec.
        ::posix_spawn_file_actions_addclosefrom_np(&FActions, 3);
        // The program starts with a clean signal state whatever the caller
        // blocked or ignored.
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        ::posix_spawnattr_setsigmask(&FAttributes, &none);
        ::posix_spawnattr_setsigdefault(&FAttributes, &all);
        ::posix_spawnattr_setflags(&FAttributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~TSpawnSettings()
    {
        ::posix_spawnattr_destroy(&FAttributes);
        ::posix_spawn_file_actions_destroy(&FActions);
    }
    TSpawnSettings(const TSpawnSettings&) = delete;
    TSpawnSettings& operator=(const TSpawnSettings&) = delete;

    const posix_spawn_file_actions_t* Actions() const { return &FActions; }
    const posix_spawnattr_t* Attributes() const { return &FAttributes; }

private:
    posix_spawn_file_actions_t FActions;
    posix_spawnattr_t FAttributes;
};

}  // namespace

std::optional<String> StartProgramOnSystem(const String& program, const String& parameters, TRunning& running)
{
    std::string path, argument;
    if (auto refused = NativeArgument(program, u"the program path", path))
        return refused;
    if (auto refused = NativeArgument(parameters, u"the parameter string", argument))
        return refused;
    if (path.empty())
        return Reason(ENOENT);

    // Never destroyed: programs are also started during static destruction.
    static const TSpawnSettings* const settings = new TSpawnSettings;
    char* argv[] = {path.data(), argument.data(), nullptr};
    TReaper* reaper = nullptr;
    std::shared_ptr<std::atomic<bool>> collected;
    try {
        reaper = &TReaper::Get();
        reaper->Reserve();
        collected = std::make_shared<std::atomic<bool>>(false);
        running = [collected] { return !collected->load(); };
    } catch (const std::system_error& e) {
        return Reason(e.code().value());
    } catch (const std::bad_alloc&) {
        return Reason(ENOMEM);
    }
    pid_t pid = 0;
    if (const int error = ::posix_spawn(&pid, path.c_str(), settings->Actions(), settings->Attributes(), argv, environ))
        return Reason(error);
    reaper->Adopt(pid, std::move(collected));
    return std::nullopt;
}

}  // namespace System::Process
