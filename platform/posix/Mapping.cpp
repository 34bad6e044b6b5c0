// Mappings of files that another program may cut short under them: a
// truncate, or a copy written over the file in place, as documentation
// builds do. Reading a page of a mapping past the file's new end raises
// SIGBUS, which would end the process and every window in it. Each mapping
// is noted where the handler of that signal finds it without a lock; a fault
// inside one puts a page of zeros where the file's page was, and the read
// goes on with bytes that every reader of a help file takes for a damaged
// one. A fault anywhere else is left to whatever would have had it.
#include "System.Posix.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace System::Posix {

namespace {

struct TGuarded {
    std::atomic<bool> Taken = false;
    std::atomic<std::uintptr_t> Begin = 0, End = 0;  // Begin 0: none
};

// More than the help files one viewer shows at once; past it, a file is read
// instead of mapped.
constexpr std::size_t MaxGuarded = 256;
TGuarded Guarded[MaxGuarded];
struct sigaction Previous {};
std::uintptr_t PageSize = 4096;

void OnBusError(int signal, siginfo_t* info, void* context)
{
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (const TGuarded& mapping : Guarded) {
        const std::uintptr_t begin = mapping.Begin.load(std::memory_order_acquire);
        if (begin == 0 || at < begin || at >= mapping.End.load(std::memory_order_acquire))
            continue;
        const int error = errno;
        void* zeros = ::mmap(reinterpret_cast<void*>(at & ~(PageSize - 1)), PageSize, PROT_READ,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        errno = error;
        if (zeros != MAP_FAILED)
            return;  // the read is made again, of zeros
    }
    if (Previous.sa_flags & SA_SIGINFO) {
        Previous.sa_sigaction(signal, info, context);
    } else if (Previous.sa_handler != SIG_DFL && Previous.sa_handler != SIG_IGN) {
        Previous.sa_handler(signal);
    } else {
        // A fault comes again on return, and ends the process as it would
        // have; a signal sent is sent again, to come once this returns.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        ::sigaction(signal, &fallback, nullptr);
        if (info->si_code <= 0)
            ::raise(signal);
    }
}

bool InstallHandler()
{
    static std::once_flag once;
    static bool installed = false;
    std::call_once(once, [] {
        PageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        ::sigemptyset(&action.sa_mask);
        installed = ::sigaction(SIGBUS, &action, &Previous) == 0;
    });
    return installed;
}

TGuarded* Note(const void* bytes, std::size_t length)
{
    for (TGuarded& slot : Guarded) {
        bool free = false;
        if (!slot.Taken.compare_exchange_strong(free, true))
            continue;
        slot.End.store(reinterpret_cast<std::uintptr_t>(bytes) + length, std::memory_order_release);
        slot.Begin.store(reinterpret_cast<std::uintptr_t>(bytes), std::memory_order_release);
        return &slot;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<const void> MapReadOnly(int fd, std::size_t length)
{
    if (length == 0) {
        errno = EINVAL;
        return nullptr;
    }
    if (!InstallHandler()) {
        errno = ENOTSUP;
        return nullptr;
    }
    void* bytes = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
    if (bytes == MAP_FAILED)
        return nullptr;
    TGuarded* guarded = Note(bytes, length);
    if (!guarded) {
        ::munmap(bytes, length);
        errno = ENOMEM;
        return nullptr;
    }
    return std::shared_ptr<const void>(bytes, [length, guarded](const void* mapped) {
        // Forgotten before it goes: nothing reads it any more.
        guarded->Begin.store(0, std::memory_order_release);
        guarded->End.store(0, std::memory_order_release);
        guarded->Taken.store(false, std::memory_order_release);
        const int error = errno;
        ::munmap(const_cast<void*>(mapped), length);
        errno = error;
    });
}

}  // namespace System::Posix
