// Starting a program on POSIX systems: posix_spawn, which glibc carries out
// with a vfork-style clone, so the cost does not grow with the caller's heap.
#include "System.Process.hpp"
#include "System.SysUtils.hpp"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>

extern char** environ;

namespace System::Process {

using System::SysUtils::Utf16;
using System::SysUtils::Utf8Exact;

namespace {

String Reason(int error) { return Utf16(std::error_code(error, std::generic_category()).message()); }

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

// Waits for the child off the caller's thread so that it never lingers as a zombie.
void ReapWhenDone(pid_t pid)
{
    const auto reap = [pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    };
    try {
        std::thread(reap).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the child is reaped by the process's end instead.
    }
}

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

std::optional<String> StartProgramOnSystem(const String& program, const String& parameters)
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
    pid_t pid = 0;
    if (const int error = ::posix_spawn(&pid, path.c_str(), settings->Actions(), settings->Attributes(), argv, environ))
        return Reason(error);
    ReapWhenDone(pid);
    return std::nullopt;
}

}  // namespace System::Process
