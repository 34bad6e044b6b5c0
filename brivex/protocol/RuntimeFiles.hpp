// The files the viewer's instances keep in the user's runtime directory
// (System::Presence::UserRuntimeDirectory), named here alone. Users and tests
// find them by these names:
//   <program>.<display>.socket  where the display's instance takes requests
//   <program>.<display>.lock    held by the display's instance for its life
//   <program>.closed            closes that found no instance, one record for
//                               all displays (StartOrder.hpp), and
//   <program>.closed.new        the record while it is written
//   <program>.presence          the presence object (System::Presence), which
//                               the instances of all displays hold together
// <display> is the display key (Desktop::WindowSystem::TDisplay::Key) with
// every character a file name should not hold replaced by '_'; a key too long
// for a socket's path is cut and ends in a digest of the whole key instead.
//
// Nothing stays behind once the last instance has ended: each removes its own
// display's files, and those of displays whose instance is gone (killed, or a
// start that gave up), each under that display's lock; the last holder of the
// presence object removes it and a record of closes too old to matter.
#pragma once

#include <string>
#include <vector>

namespace Brivex {

class TRuntimeFiles {
public:
    // For the program file `program` started on `display`; raises
    // ESocketError when the socket's path is too long for a socket.
    TRuntimeFiles(const std::string& directory, const std::string& program, const std::string& display);

    const std::string& Socket() const { return FSocket; }
    const std::string& ElectionLock() const { return FElectionLock; }
    const std::string& ClosesRecord() const { return FClosesRecord; }
    // The sockets of the program's instances on the other displays, as the
    // directory holds them now.
    std::vector<std::string> OtherDisplaySockets() const;

    // Removes this display's socket and election lock. Only while elected for
    // the display (TryElectInstance), just before letting the lock go.
    void RemoveOwn() const;
    // Removes the socket and election lock of every other display that has no
    // instance now: one no start is elected for.
    void RemoveAbandoned() const;

private:
    std::string FDirectory;
    std::string FProgram;
    std::string FSocket;
    std::string FElectionLock;
    std::string FClosesRecord;
};

}  // namespace Brivex
