// Holds a presence object until its standard input closes, for tests that need
// a real holder process. Usage: PresenceHolder NAME [--as-nobody]
// Prints "held" once it holds the object, "busy" when another holder has it,
// or the error.
#include "System.Presence.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    if (argc > 2 && std::strcmp(argv[2], "--as-nobody") == 0) {
        // Another local user: its own runtime directory, its own identity.
        ::unsetenv("XDG_RUNTIME_DIR");
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            std::printf("cannot become nobody\n");
            return 3;
        }
    }
    std::unique_ptr<System::Presence::THold> hold;
    try {
        hold = System::Presence::THold::TryAcquire(System::SysUtils::Utf16(argv[1]));
    } catch (const std::exception& e) {
        std::printf("error: %s\n", e.what());
        return 1;
    }
    std::printf(hold ? "held\n" : "busy\n");
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    return 0;
}
