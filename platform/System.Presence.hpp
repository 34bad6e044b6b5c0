// The named per-user object whose existence means "the viewer program is showing
// help". The viewer holds it; the bridge probes for it. Only the user's own
// holders count, and a holder stops counting the moment its process ends.
#pragma once

#include "System.SysUtils.hpp"

#include <memory>
#include <string>
#include <utility>

namespace System::Presence {

class EPresenceError : public System::SysUtils::Exception {
public:
    using Exception::Exception;
};

// True when a running process of this user holds the object `name`. Never
// raises: an unusable name or any failure answers false.
bool Exists(const String& name) noexcept;

// Holds the object `name` until destroyed (or until the process ends).
class THold {
public:
    // Takes the object, or returns none when another process already holds it.
    // Raises EPresenceError when the name or the user's directory is unusable.
    static std::unique_ptr<THold> TryAcquire(const String& name);
    // Takes over a handle that another holder of the object handed to this
    // process; the object then exists while either holds it.
    static std::unique_ptr<THold> Adopt(NativeInt handle) { return std::unique_ptr<THold>(new THold(handle)); }
    ~THold();
    THold(const THold&) = delete;
    THold& operator=(const THold&) = delete;

    // The system's handle, for handing the hold to another process of the user.
    NativeInt Handle() const { return FHandle; }

    // Leaves nothing of the object behind once this hold ends: its file, on
    // POSIX systems, is removed now, while held, so that a process that opened
    // it meanwhile makes a new one rather than holding a file nobody probes.
    // Only for a hold taken with TryAcquire and shared with no other process,
    // so that it is the object's last; for any other hold, nothing happens.
    void Remove() noexcept;

private:
    explicit THold(NativeInt handle, String name = {}) : FHandle(handle), FName(std::move(name)) {}
    // The system's handle to the held object: a descriptor on POSIX systems.
    NativeInt FHandle;
    // Set for a hold taken with TryAcquire.
    String FName;
};

// The user's private directory for such objects (and for a holder's other
// per-user files), created when missing and checked before it is trusted:
// on POSIX systems $XDG_RUNTIME_DIR, or a directory of the user's own under the
// system's temporary directory; on Windows the user's temporary directory.
// Raises EPresenceError when it cannot be trusted.
std::string UserRuntimeDirectory();

// True when `name` can name such an object: a file-name part, never a path.
bool IsUsableName(const String& name) noexcept;

}  // namespace System::Presence
