// Presence objects for the tests: a holder in a process of its own, and
// objects of each test's own. The declarations are shared; each system's half
// starts the holder its way.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

// The program PresenceHolder in a process of its own: it holds the presence
// object it is named until its standard input closes.
class THolderProcess {
public:
    // Starts it and reads its first line. `options` follow the name on its
    // command line (on POSIX, "--as-nobody").
    explicit THolderProcess(const std::string& name, const std::vector<std::string>& options = {});
    // Stops it, and waits for its end.
    ~THolderProcess();
    THolderProcess(const THolderProcess&) = delete;
    THolderProcess& operator=(const THolderProcess&) = delete;

    // Its first line without the line break: "held", "busy", or the error.
    const std::string& Said() const;
    // Closes its standard input, after which it ends by itself.
    void Stop();
    // Waits for its end and returns its exit status.
    int Wait();
    // Ends it at once, as a crash would, and returns its exit status, which
    // is then KilledStatus.
    int Kill();
    static const int KilledStatus;

private:
    struct TProcess;
    std::unique_ptr<TProcess> F;
};

// The presence tests' fixture. On POSIX every test gets a runtime directory of
// its own; Windows names the objects in one namespace for the whole session,
// so its presence tests run one at a time.
class Presence : public ::testing::Test {
protected:
    Presence();
    ~Presence() override;

private:
    struct TNames;
    std::unique_ptr<TNames> FNames;
};

}  // namespace TestSupport
